#!/usr/bin/env bash
# The editor's try proves a level in the window as it does headless: in the window the won
# try's inputs are replayed on a thread of their own while the results show. A session made
# headless (open the editor, lower the target line, try, win, back to the editor, which then
# says the level is proven) is played with --replay in a real window and must reach the same
# digest.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth
export XDG_DATA_HOME="$work/player"
mkdir -p "$XDG_DATA_HOME"
write_closed_links "$work/links.json"

{
  printf 'wait 1500\ntap 118 160\nwait 1500\ntap 160 462\nwait 1500\n'  # the menu, the packs, the editor
  for _ in $(seq 22); do printf 'tap 306 176\nwait 50\n'; done         # the target line down to 370
  printf 'tap 220 456\nwait 1550\ndrag 160 60 160 330 300\nwait 9000\n'  # a try: one piece wins it
  printf 'tap 105 338\nwait 1500\nstate -\n'                            # MENU: back to the editor
} >"$work/script"
"$binary" --headless --data-dir "$work/data" --settings "$work/links.json" --seed 4 \
  --record "$work/try.replay" --script "$work/script" >"$work/state.json"
grep -q '"Proven: a won try is kept with it"' "$work/state.json" \
  || { echo "FAIL: the headless try did not prove the level"; exit 1; }

status=0
run_in_virtual_x 1024x768x24 "$binary" --replay "$work/try.replay" 2>"$work/err" || status=$?
if [ "$status" != 0 ]; then echo "FAIL: the try replayed in the window exited $status"; cat "$work/err"; exit 1; fi
echo "PASS"
