#!/usr/bin/env bash
# Records the corpus of recordings (tests/recordings/corpus) again from the game as it is
# now, for a change that is meant to make the game behave otherwise: builds the game and
# the generator in build/, plays every session again, and writes each file over the old
# one once the game has replayed it to its digest. Then see `git diff --stat
# tests/recordings/corpus` and commit. Arguments go to the generator:
#   scripts/record_corpus.sh --gtest_filter='*/level_07_won'    records one session
#   scripts/record_corpus.sh --out /tmp/corpus                  writes elsewhere
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target brimble record_corpus
./build/tests/record_corpus "$@"
git status --short -- tests/recordings/corpus
