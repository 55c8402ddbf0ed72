#!/usr/bin/env bash
# The endless bot of tools/bot climbs through the live mode, holds goals and then loses its
# three lives: the run is a game that ends, and the bot says how high it got.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail
binary=$(realpath "$1")
export BRIMBLE_ASSETS=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v python3 >/dev/null; then
  echo "SKIPPED: python3 is not installed"
  exit 77
fi
said=$(python3 "$here/../../tools/bot/endless_bot.py" --binary "$binary" --seed 2 --limit-minutes 10)
echo "$said"
# "balance_endless: lost at 14 m, 4 goals held, ..."
[[ "$said" =~ ^balance_endless:\ lost\ at\ ([0-9]+)\ m,\ ([0-9]+)\ goals ]]
(( BASH_REMATCH[2] >= 2 )) || { echo "FAIL: only ${BASH_REMATCH[2]} goals held"; exit 1; }
echo "PASS"
