#!/usr/bin/env bash
# Builds the game and its tests with clang's AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ and runs the whole suite there. Any report stops the test that made it,
# so the run fails; ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

root=$PWD
# The build runs its own tools (the artwork and sound generators) under the sanitizers too.
# Leaks inside fontconfig and the display libraries are theirs, kept for the whole process.
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizer-leaks.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DBRIMBLE_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "${JOBS:-$(nproc)}"

status=0
ctest --test-dir build-sanitize --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 1200 | tee build-sanitize/ctest.log || status=$?
grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" build-sanitize/ctest.log | tail -n 1 || true
exit "$status"
