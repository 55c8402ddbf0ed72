#!/usr/bin/env bash
# Replays one recording of the corpus headless with the real binary (BRIMBLE_ASSETS names
# the assets). It passes when the game reaches the recorded digest and does what it did
# when it was recorded: the replay's trace (sounds, scenes, addresses opened, requests,
# alerts) is the one beside the recording, NAME.trace.jsonl. Otherwise it says which
# recording it was and how the replay went: the game's stderr, or the trace's changes.
#   replay_recording.sh BINARY RECORDING
set -u
binary=$1
recording=$2
name=$(basename "$recording")
# A recording that stopped at its size limit has no digest, and would replay unchecked.
if ! tail -n 1 "$recording" | grep -Eq '^digest sha256 [0-9a-f]{64}$'; then
  echo "$name: its last line is not the digest of the final state"
  exit 1
fi
expected_trace=${recording%.replay}.trace.jsonl
if [ ! -f "$expected_trace" ]; then
  echo "$name: there is no $(basename "$expected_trace") beside it"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A temporary directory of the replay's own (its saves, the downloaded spot image):
# nothing another run left there, or writes there meanwhile, reaches it.
TMPDIR=$work "$binary" --headless --script "$recording" --trace "$work/trace.jsonl" >"$work/stdout" 2>"$work/stderr"
code=$?
if [ "$code" -ne 0 ]; then
  how="stopped"
  [ "$code" -eq 4 ] && how="diverged from the recording"
  echo "$name: the replay $how (exit code $code). The game's stderr:"
  cat "$work/stderr"
  exit 1
fi
if ! cmp -s "$expected_trace" "$work/trace.jsonl"; then
  echo "$name: the replay reached its digest, but its trace is not the recorded one:"
  diff -u "$expected_trace" "$work/trace.jsonl" | head -n 60
  exit 1
fi
cat "$work/stderr"
