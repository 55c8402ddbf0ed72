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
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --timeout 1200 | tee build-sanitize/ctest.log || status=$?
grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" build-sanitize/ctest.log | tail -n 1 || true
exit "$status"
