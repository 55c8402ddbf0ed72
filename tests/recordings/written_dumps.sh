#!/usr/bin/env bash
# The dump a bot reads (`state -`, with the fields for bots, which no digest covers) at many
# points of one corpus recording: a copy of the recording asks for it after every second
# `wait`, and the SHA-256 of each dump is compared with the list stored beside the corpus
# (written_dumps/NAME.sha256). With --write it stores the list instead (scripts/
# record_corpus.sh does, for every recording it writes). Whether the replay reaches the
# recording's digest is the recording.* test's to say: a diverged replay's dumps still
# count here, as the game wrote them.
#   written_dumps.sh BINARY RECORDING [--write]
set -u
binary=$1
recording=$2
mode=${3:-check}
name=$(basename "$recording" .replay)
stored=$(dirname "$0")/written_dumps/$name.sha256
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk '/^wait / { print; if (++n % 2 == 0) print "state -"; next } { print }' "$recording" >"$work/asking.replay"
TMPDIR=$work "$binary" --headless --script "$work/asking.replay" >"$work/stdout" 2>"$work/stderr"
code=$?
if [ "$code" -ne 0 ] && [ "$code" -ne 4 ]; then
  echo "$name: the replay stopped (exit code $code). The game's stderr:"
  cat "$work/stderr"
  exit 1
fi
# Each pretty-printed dump ends with a closing brace alone on its line. A file the game
# downloaded is named in the replay's own temporary directory, which differs every run.
sed "s|$work|TMPDIR|g" "$work/stdout" |
  awk -v dir="$work" '{ print > (dir "/dump." n) } /^}$/ { close(dir "/dump." n); n++ }' n=0
: >"$work/digests"
for dump in $(ls "$work"/dump.* 2>/dev/null | sort -t. -k2 -n); do
  sha256sum <"$dump" | cut -d' ' -f1 >>"$work/digests"
done
if [ ! -s "$work/digests" ]; then
  echo "$name: the replay wrote no dump"
  exit 1
fi
if [ "$mode" = "--write" ]; then
  cp "$work/digests" "$stored"
  exit 0
fi
if ! cmp -s "$stored" "$work/digests"; then
  first=$(cmp "$stored" "$work/digests" 2>&1 | head -n 1)
  line=$(diff <(cat -n "$stored") <(cat -n "$work/digests") | grep -m1 '^[<>]' | awk '{print $2}')
  echo "$name: the written dumps are not the stored ones (first at dump ${line:-?}: $first); that dump:"
  [ -n "${line:-}" ] && head -c 3000 "$work/dump.$((line - 1))"
  exit 1
fi
echo "$name: $(wc -l <"$work/digests") dumps as stored"
