#!/usr/bin/env bash
# Typing in the real window under a virtual X server: the window takes typed text only while
# a text field edits, so letters typed on the level editor before the name edits, and after
# it is confirmed, type nothing; the name typed in between is recorded as `text` lines, and
# the recording replays to its digest with the typed name shown.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/window_lib.sh"

if [ "${3:-}" != "--inside-x" ]; then
  begin_window_test "$1" "$2" xvfb-run xauth xdotool python3
  write_closed_links "$work/links.json"
  # How many Tabs bring the focus ring to the name's field, from headless runs of the same
  # screen rather than a guess at its layout.
  tabs=""
  for n in $(seq 1 30); do
    keys=$(for _ in $(seq 1 "$n"); do echo "key Tab"; done)
    "$binary" --headless --data-dir "$work/probe$n" --settings "$work/links.json" --scene balance_levelEditor \
      --script - >"$work/probe.json" <<SCRIPT
wait 1000
$keys
key Return
wait 50
state -
SCRIPT
    if python3 -c 'import json, sys; e = json.load(open(sys.argv[1])).get("textEntry"); sys.exit(0 if e and e["editing"] else 1)' \
      "$work/probe.json"; then
      tabs=$n
      break
    fi
  done
  if [ -z "$tabs" ]; then echo "FAIL: no number of Tabs brings the focus to the name's field"; exit 1; fi
  echo "$tabs" >"$work/tabs.txt"
  run_in_virtual_x 1024x768x24 bash "$here/window_typing.test.sh" "$binary" "$assets" --inside-x "$work"
  exit $?
fi

# --- inside the X server ---
binary=$1
work=$4
game=""
trap 'if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi' EXIT
fail() { echo "FAIL: $*"; cat "$work/game.err" 2>/dev/null; exit 1; }

"$binary" --data-dir "$work/data" --temp-dir "$work/tmp" --settings "$work/links.json" --windowed \
  --scene balance_levelEditor --trace "$work/trace.jsonl" >"$work/game.out" 2>"$work/game.err" &
game=$!
echo "$game" >"$work/game.pid"
window=$(find_game_window) || fail "no window titled Brimble"
wait_for_text "$work/trace.jsonl" '"name":"balance_levelEditor"' || fail "the editor never showed"
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

xdotool type --window "$window" --delay 40 "ab"  # no field edits: no text
sleep 0.3
for _ in $(seq 1 "$(cat "$work/tabs.txt")"); do xdotool key --window "$window" Tab; sleep 0.1; done
xdotool key --window "$window" Return
sleep 0.5
for _ in $(seq 1 11); do xdotool key --window "$window" BackSpace; sleep 0.05; done
xdotool type --window "$window" --delay 60 "Tower 9"
sleep 0.3
xdotool key --window "$window" Return
sleep 0.5
xdotool type --window "$window" --delay 40 "cd"  # confirmed: no text again
sleep 0.5
close_game "$game" || fail "the game did not close cleanly"
game=""

recording="$work/data/last-session.replay"
typed=$(python3 - "$recording" <<'PY'
import json, sys
typed = ""
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    if line.startswith("queue "):
        line = line[len("queue "):]
    if line.startswith("text "):
        words = line[len("text "):]
        typed += json.loads(words) if words.startswith('"') else words
print(typed)
PY
)
[ "$typed" = "Tower 9" ] || fail "the recording types '$typed', not 'Tower 9'"
replay_headless "$binary" "$recording" "$work" "$work/final.json"
grep -q '"text": "1 / 1: Tower 9"' "$work/final.json" || fail "the replay does not show the typed name"
echo "PASS"
