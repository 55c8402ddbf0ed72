#!/usr/bin/env bash
# The example bot of tools/bot plays level 1 through the live mode and wins it; the
# session it played, recorded with --record, replays headless to its digest.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail
binary=$(realpath "$1")
export BRIMBLE_ASSETS=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v python3 >/dev/null; then
  echo "SKIPPED: python3 is not installed"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/../window/window_lib.sh"
write_closed_links "$work/links.json"
python3 "$here/../../tools/bot/stacker_bot.py" --binary "$binary" --level 1 --seed 7 --settings "$work/links.json" \
  --record "$work/bot.replay"
"$binary" --headless --script "$work/bot.replay" --temp-dir "$work/tmp"
grep -q '^digest sha256 ' "$work/bot.replay"
echo "PASS"
