#!/usr/bin/env bash
# Quitting the real window under a virtual X server: Escape on the main menu asks "Quit?"
# and Enter says Yes, so the game ends with exit status 0 and its recording of the session
# replays to its digest; Ctrl+Q ends it without asking. A desktop.json that can be neither
# moved aside nor written is said once on stderr however often F11 switches, and the game
# plays on.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/window_lib.sh"

if [ "${3:-}" != "--inside-x" ]; then
  begin_window_test "$1" "$2" xvfb-run xauth xdotool
  write_closed_links "$work/links.json"
  run_in_virtual_x 1024x768x24 bash "$here/window_quit.test.sh" "$binary" "$assets" --inside-x "$work"
  exit $?
fi

# --- inside the X server ---
binary=$1
work=$4
game=""
trap 'if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi' EXIT
fail() { echo "FAIL: $*"; cat "$work/game.err" 2>/dev/null; cat "$work/trace.jsonl" 2>/dev/null; exit 1; }

# Starts the game on DATA and waits for its menu.
start_game() {
  : >"$work/trace.jsonl"
  "$binary" --data-dir "$1" --temp-dir "$work/tmp" --settings "$work/links.json" --windowed \
    --trace "$work/trace.jsonl" >"$work/game.out" 2>"$work/game.err" &
  game=$!
  echo "$game" >"$work/game.pid"
  window=$(find_game_window) || fail "no window titled Brimble"
  wait_for_text "$work/trace.jsonl" '"name":"balance_menu"' || fail "the menu never showed"
  sleep 1
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
}

# Waits up to 10 s for the game to end by itself; fails unless its status is 0.
expect_game_ends() {
  for _ in $(seq 1 100); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$game" 2>/dev/null && fail "the game did not end: $1"
  local status=0
  wait "$game" || status=$?
  game=""
  [ "$status" = 0 ] || fail "exit status $status after $1"
  grep -q '"event":"quit"' "$work/trace.jsonl" || fail "the trace does not say quit after $1"
}

# Escape asks, Enter says Yes.
start_game "$work/data"
xdotool key --window "$window" Escape
wait_for_text "$work/trace.jsonl" '"title":"Quit?"' || fail "Escape on the menu asked nothing"
sleep 0.3
xdotool key --window "$window" Return
expect_game_ends "Escape and Enter"
for line in "key Escape" "key Return"; do
  grep -qx "$line" "$work/data/last-session.replay" || fail "the recording lacks '$line'"
done
"$binary" --headless --script "$work/data/last-session.replay" >"$work/replay.out" 2>"$work/replay.err" ||
  fail "the quit session does not replay to its digest: $(cat "$work/replay.err")"

# Ctrl+Q, with nothing asked.
start_game "$work/data"
xdotool key --window "$window" ctrl+q
expect_game_ends "Ctrl+Q"
grep -q '"event":"alert"' "$work/trace.jsonl" && fail "Ctrl+Q asked first"

# desktop.json that can be neither moved aside nor written: F11 three times, told once.
mkdir -p "$work/closed/desktop.json" "$work/closed/desktop.json.damaged"
echo kept >"$work/closed/desktop.json.damaged/older.txt"
start_game "$work/closed"
for _ in 1 2 3; do
  xdotool key --window "$window" F11
  sleep 0.7
done
kill -0 "$game" 2>/dev/null || fail "the game stopped when desktop.json could not be saved"
told=$(grep -c "cannot save $work/closed/desktop.json" "$work/game.err" || true)
[ "$told" = 1 ] || fail "told $told times, not once"
xdotool key --window "$window" ctrl+q
expect_game_ends "Ctrl+Q after the switches"
echo "ok"
