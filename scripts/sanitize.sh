#!/usr/bin/env bash
# Builds the game and its tests with clang's AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize/ and runs the whole suite there; a report fails the test that made it.
# Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
source scripts/sanitizer-build.sh
configure_sanitizer_build
cmake --build build-sanitize -j "$jobs"

status=0
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 1200 -E '^window_' |
  tee build-sanitize/ctest.log || status=$?
# The real window loads display drivers that are unloaded again before the leak check runs,
# so their leaks have no library left to be named by; there, every other report still counts.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --test-dir build-sanitize --output-on-failure --timeout 1200 \
  -R '^window_' | tee build-sanitize/ctest-window.log || status=$?
grep -hE "tests passed, [0-9]+ tests? failed out of [0-9]+" build-sanitize/ctest-window.log | tail -n 1 || true
grep -hE "tests passed, [0-9]+ tests? failed out of [0-9]+" build-sanitize/ctest.log | tail -n 1 || true
exit "$status"
