#!/usr/bin/env bash
# The corpus test fails on a recording that no longer fits the game: replay_recording.sh,
# given a copy of a corpus recording with one thing changed, says so and exits with 1.
# The changes (each fits whatever the corpus was recorded as): a wait made longer, a
# touch never let go, the pad's A presses left out, the start-up's network answer left
# out, the last event of the stored trace left out, the digest line gone.
#   $1: the brimble binary   $2: the asset directory
set -uo pipefail
binary=$(realpath "$1")
export BRIMBLE_ASSETS=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
corpus=$here/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# tampered NAME RECORDING EXPECTED AWK-PROGRAM [trace]: a copy of RECORDING (or, with
# "trace", of its trace) rewritten by AWK-PROGRAM must fail with EXPECTED in what it says.
tampered() {
  local name=$1 recording=$2 expected=$3 edit=$4 part=${5:-replay}
  mkdir -p "$work/$name"
  local copy=$work/$name/$recording.replay
  cp "$corpus/$recording.replay" "$copy"
  cp "$corpus/$recording.trace.jsonl" "$work/$name/$recording.trace.jsonl"
  local edited=$copy
  [ "$part" = trace ] && edited=$work/$name/$recording.trace.jsonl
  awk "$edit" "$edited" >"$edited.new" && mv "$edited.new" "$edited"
  if cmp -s "$edited" "$corpus/$(basename "$edited")"; then
    echo "FAIL $name: the edit changed nothing"
    status=1
    return
  fi
  local said code
  said=$(bash "$here/replay_recording.sh" "$binary" "$copy" 2>&1)
  code=$?
  if [ "$code" -ne 1 ] || [[ "$said" != *"$expected"* ]]; then
    echo "FAIL $name: exit code $code, expected 1 saying \"$expected\"; it said:"
    echo "$said"
    status=1
  else
    echo "ok   $name"
  fi
}

diverged="diverged from the recording"
tampered wait level-07-won "$diverged" '/^wait / && ++waits == 5 { $2 += 50 } { print }'
tampered touch menus-and-help "$diverged" '/^up / && !ups++ { next } { print }'
tampered pad keys-and-gamepad "$diverged" '$0 != "pad a" { print }'
tampered answer level-07-won "$diverged" '!/^answer 1 / { print }'
tampered trace network-answers "its trace is not the recorded one" 'NR > 1 { print last } { last = $0 }' trace
tampered digest hints "not the digest of the final state" '!/^digest / { print }'

# The untouched copy passes, so the failures above are the edits'.
mkdir -p "$work/untouched"
cp "$corpus/level-07-won.replay" "$corpus/level-07-won.trace.jsonl" "$work/untouched/"
if ! bash "$here/replay_recording.sh" "$binary" "$work/untouched/level-07-won.replay"; then
  echo "FAIL untouched: the copy of level-07-won does not replay"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
