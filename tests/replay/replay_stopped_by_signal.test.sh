#!/usr/bin/env bash
# A replay stopped by SIGTERM or SIGINT cleans up after itself: its temporary data
# directory (brimble-replay-XXXXXX) is removed, and the process ends by the signal, so that
# its parent sees the usual status (143, 130).
#   $1: the brimble binary   $2: the asset directory
set -uo pipefail
set -m  # the replays run as jobs of their own, which hear SIGINT
binary=$(realpath "$1")
export BRIMBLE_ASSETS=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/home"
export HOME=$work/home XDG_DATA_HOME=$work/home/data
cat >"$work/links.json" <<'JSON'
{"connectivityProbeUrl": "http://127.0.0.1:9/probe", "spotAdFeedUrl": "http://127.0.0.1:9/feed"}
JSON
"$binary" --headless --data-dir "$work/data" --settings "$work/links.json" --seed 3 \
  --record "$work/session.replay" --script - <<<"wait 500" || { echo "FAIL: the recording was not made"; exit 1; }
# A replay of a thousand days of game time (minutes of steps): it runs until it is stopped.
{ grep -v '^digest' "$work/session.replay"; for _ in $(seq 1 1000); do echo "wait 86400000"; done; } >"$work/long.replay"
replays_left() { find "$work/tmp" -maxdepth 1 -name 'brimble-replay-*' | head -n 1; }

status=0
for signal in TERM INT; do
  TMPDIR=$work/tmp "$binary" --headless --script "$work/long.replay" 2>"$work/err" &
  game=$!
  for _ in $(seq 1 100); do
    [ -n "$(replays_left)" ] && break
    sleep 0.1
  done
  if [ -z "$(replays_left)" ]; then
    echo "FAIL SIG$signal: the replay made no temporary data directory"
    status=1
  fi
  sleep 0.3
  kill -s "$signal" "$game"
  code=0
  wait "$game" || code=$?
  expected=$((128 + $(kill -l "$signal")))
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL SIG$signal: the replay ended with status $code, not $expected"
    cat "$work/err"
    status=1
  fi
  if [ -n "$(replays_left)" ]; then
    echo "FAIL SIG$signal: the replay left its temporary data directory behind:"
    ls -la "$work/tmp"
    rm -rf "$work"/tmp/brimble-replay-*
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
