#!/usr/bin/env bash
# Builds everything and runs the whole test suite; ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 | tee build/ctest.log || status=$?
# CTest lists skipped and failed tests after its summary; the summary comes last again.
grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" build/ctest.log | tail -n 1 || true
exit "$status"
