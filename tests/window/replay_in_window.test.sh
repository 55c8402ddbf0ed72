#!/usr/bin/env bash
# --replay plays a recording in a real window under a virtual X server: a recording made
# headless plays to its digest (exit 0), an edited one that goes another way exits 4, and
# Escape stops a long one at once. None of them writes to the player's data directory.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth xdotool
export XDG_DATA_HOME="$work/player"  # the player's own saves, which a replay never touches
mkdir -p "$XDG_DATA_HOME"

write_closed_links "$work/links.json"

"$binary" --headless --data-dir "$work/data" --settings "$work/links.json" --seed 4 \
  --record "$work/menu.replay" --script - <<SCRIPT
wait 1500
tap 160 220
wait 1500
SCRIPT
sed 's/^down 160 220$/down 20 20/' "$work/menu.replay" >"$work/edited.replay"
{ grep -v '^digest' "$work/menu.replay"; echo "wait 60000"; } >"$work/long.replay"

play() {  # recording, expected exit code
  status=0
  run_in_virtual_x 1024x768x24 "$binary" --replay "$1" 2>"$work/err" || status=$?
  if [ "$status" != "$2" ]; then echo "FAIL: --replay $1 exited $status, not $2"; cat "$work/err"; exit 1; fi
}
play "$work/menu.replay" 0
play "$work/edited.replay" 4
grep -q "diverged" "$work/err" || { echo "FAIL: no word of the divergence"; cat "$work/err"; exit 1; }

cat >"$work/escape.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
binary=$1; work=$2; support=$3
source "$support"
"$binary" --replay "$work/long.replay" 2>"$work/err" &
game=$!
window=$(find_game_window)
sleep 2
xdotool key --window "$window" Escape
for _ in $(seq 1 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then kill "$game"; echo "FAIL: Escape did not stop the replay"; exit 1; fi
status=0
wait "$game" || status=$?
if [ "$status" != 6 ]; then echo "FAIL: the stopped replay exited $status, not 6"; cat "$work/err"; exit 1; fi
grep -q "stopped" "$work/err" || { echo "FAIL: no word that the replay stopped"; cat "$work/err"; exit 1; }
INNER
run_in_virtual_x 1024x768x24 bash "$work/escape.sh" "$binary" "$work" "$(dirname "$0")/window_lib.sh"

if [ -n "$(ls -A "$XDG_DATA_HOME")" ]; then
  echo "FAIL: a replay wrote into the player's data directory"
  find "$XDG_DATA_HOME"
  exit 1
fi
echo "PASS"
