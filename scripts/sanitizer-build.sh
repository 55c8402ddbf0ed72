# Sourced by sanitize.sh and fuzz.sh: the one clang build, in build-sanitize/, with
# AddressSanitizer, UndefinedBehaviorSanitizer (float-to-integer overflow included) and the
# coverage the fuzz targets need. Any report stops the process that made it.
root=$(pwd)
# The build runs its own tools (the artwork and sound generators) under the sanitizers too.
# Leaks inside fontconfig and the display libraries are theirs, kept for the whole process.
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizer-leaks.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
jobs=${JOBS:-$(nproc)}

configure_sanitizer_build() {
  local flags="-fsanitize=address,undefined,float-cast-overflow,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DBRIMBLE_BENCHMARKS=OFF -DBRIMBLE_FUZZ=ON >/dev/null
}
