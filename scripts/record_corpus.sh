#!/usr/bin/env bash
# Records the corpus of recordings (tests/recordings/corpus) again from the game as it is
# now, for a change that is meant to make the game behave otherwise: builds the game and
# the generator in build/, plays every session again, and writes each file over the old
# one once the game has replayed it to its digest; then stores the SHA-256s of the dumps a
# bot reads along each recording (tests/recordings/written_dumps.sh). Then see `git diff
# --stat tests/recordings` and commit. Arguments go to the generator:
#   scripts/record_corpus.sh --gtest_filter='*/level_07_won'    records one session
#   scripts/record_corpus.sh --out /tmp/corpus                  writes elsewhere
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target brimble record_corpus
./build/tests/record_corpus "$@"
for recording in tests/recordings/corpus/*.replay; do
  BRIMBLE_ASSETS=build/assets bash tests/recordings/written_dumps.sh build/brimble "$recording" --write
done
git status --short -- tests/recordings/corpus tests/recordings/written_dumps
