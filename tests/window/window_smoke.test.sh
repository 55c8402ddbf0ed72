#!/usr/bin/env bash
# The real window under a virtual X server: the game opens its window, a mouse click on
# the menu's Play button reaches the game as a touch (the trace shows the change of
# scene), and screenshots of the window itself show a real picture, not a blank.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth xdotool import identify awk

write_closed_links "$work/links.json"

menu_play_place
echo "play button at ($play_x, $play_y) content units"

cat >"$work/in-x.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
binary=$1; work=$2; play_x=$3; play_y=$4
"$binary" --data-dir "$work/data" --temp-dir "$work/tmp" --settings "$work/links.json" \
  --trace "$work/trace.jsonl" >"$work/game.out" 2>"$work/game.err" &
game=$!
echo "$game" >"$work/game.pid"
window=$(timeout 20 xdotool search --sync --name '^Brimble$' | head -n 1)
if [ -z "$window" ]; then echo "FAIL: no window titled Brimble"; exit 1; fi

# Wait for the menu (the first scene, after start-up and its fade).
for _ in $(seq 1 100); do
  grep -q '"name":"balance_menu"' "$work/trace.jsonl" 2>/dev/null && break
  sleep 0.1
done
sleep 1

eval "$(xdotool getwindowgeometry --shell "$window")"
click_x=$(awk -v x="$play_x" -v w="$WIDTH" 'BEGIN { printf "%d", x * w / 320 }')
click_y=$(awk -v y="$play_y" -v h="$HEIGHT" 'BEGIN { printf "%d", y * h / 480 }')
echo "window ${WIDTH}x${HEIGHT}, clicking at ($click_x, $click_y)"
import -window "$window" "$work/before.png"
xdotool mousemove --window "$window" "$click_x" "$click_y"
sleep 0.2
xdotool mousedown 1
sleep 0.15
xdotool mouseup 1

reached=0
for _ in $(seq 1 100); do
  if grep -q '"name":"balance_levelSelection"' "$work/trace.jsonl"; then reached=1; break; fi
  sleep 0.1
done
if [ "$reached" != 1 ]; then
  echo "FAIL: the click did not reach the game as a touch on Play"
  cat "$work/trace.jsonl"; cat "$work/game.err"
  exit 1
fi
sleep 1
import -window "$window" "$work/after.png"

kill -TERM "$game"  # the window system's quit: the game exits cleanly
status=0
wait "$game" || status=$?
echo "game exit status $status"
if [ "$status" != 0 ]; then cat "$work/game.err"; exit 1; fi
INNER

run_in_virtual_x 1024x768x24 bash "$work/in-x.sh" "$binary" "$work" "$play_x" "$play_y"

for shot in before after; do
  colours=$(identify -format '%k' "$work/$shot.png")
  echo "$shot: $colours distinct colours"
  if [ "$colours" -le 16 ]; then
    echo "FAIL: the $shot screenshot is blank"
    exit 1
  fi
done
echo "PASS"
