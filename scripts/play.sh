#!/usr/bin/env bash
# Builds the game and its generated artwork and sounds (not the tests or the benchmarks:
# ./scripts/test.sh builds everything) and starts it in a window. Extra arguments go to
# the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target brimble brimble_assets
exec ./build/brimble "$@"
