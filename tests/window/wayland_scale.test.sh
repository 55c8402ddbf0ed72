#!/usr/bin/env bash
# The window on a Wayland output at scale 2 (a nested compositor, drawing into a virtual X
# server): the game's surface has twice its window's points each way, the renderer draws
# all of them with the image set for that density, and, in full screen, a click on the
# menu's Play button (at its place in the output's pixels) reaches the button. Skipped when
# the compositor is not installed.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth weston xdotool awk

write_closed_links "$work/links.json"

menu_play_place

cat >"$work/in-x.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
binary=$1; work=$2; play_x=$3; play_y=$4
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=brimble-test
# A 640 x 720 output at scale 2: a window of 1280 x 1440 pixels at the X screen's corner.
weston --backend=x11-backend.so --use-pixman --width=640 --height=720 --scale=2 --socket="$socket" \
  --idle-time=0 --no-config --log="$work/weston.log" &
compositor=$!
trap 'kill "$compositor" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then echo "FAIL: the compositor did not start"; cat "$work/weston.log"; exit 1; fi

# run_game NAME ARGS...: the game on the compositor, its reports in NAME.out.
run_game() {
  local name=$1
  shift
  env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$socket" BRIMBLE_REPORT_WINDOW_SIZE=1 \
    "$binary" --data-dir "$work/data-$name" --temp-dir "$work/tmp-$name" --settings "$work/links.json" \
    --trace "$work/$name.jsonl" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  game=$!
  echo "$game" >"$work/game.pid"
  for _ in $(seq 1 100); do
    grep -q '"name":"balance_menu"' "$work/$name.jsonl" 2>/dev/null && break
    sleep 0.1
  done
  sleep 1.5  # the menu's fade; the surface may learn its output's scale after it opened
}
end_game() {
  kill "$game"
  wait "$game" || true
}

run_game windowed --windowed
end_game

# In full screen the surface covers the output: the content is letterboxed in 1280 x 1440
# pixels, and the output's pixels are the X screen's.
run_game fullscreen --fullscreen
read -r click_x click_y < <(awk -v x="$play_x" -v y="$play_y" 'BEGIN {
  s = 1280 / 320; if (1440 / 480 < s) s = 1440 / 480
  printf "%d %d\n", (1280 - 320 * s) / 2 + x * s, (1440 - 480 * s) / 2 + y * s }')
echo "clicking Play at ($click_x, $click_y) of the output's pixels"
# Under load the menu may still be fading in, or the compositor may not have given the
# surface the pointer yet: a click that was missed is tried again.
for _ in 1 2 3 4 5 6 7 8; do
  # Into the compositor's window from outside it, so that the pointer enters the surface
  # afresh (a pointer already resting on the spot sends no motion).
  xdotool mousemove 1390 1490
  sleep 0.1
  xdotool mousemove $((click_x - 40)) $((click_y - 40))
  sleep 0.1
  xdotool mousemove "$click_x" "$click_y"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  for _ in $(seq 1 40); do
    grep -q '"name":"balance_levelSelection"' "$work/fullscreen.jsonl" && break 2
    sleep 0.1
  done
done
end_game
INNER
chmod +x "$work/in-x.sh"
run_in_virtual_x 1400x1500x24 "$work/in-x.sh" "$binary" "$work" "$play_x" "$play_y" || true

# check_scale NAME: the last size report of that run has twice the points in pixels, and
# the smallest image set at or above its pixels per content unit (the content: 320 x 480).
check_scale() {
  local name=$1 points pixels art
  if ! grep -q '^window-size' "$work/$name.out" 2>/dev/null; then
    echo "FAIL: the $name game reported no window size"
    tail -20 "$work/$name.err" "$work/weston.log" 2>/dev/null || true
    exit 1
  fi
  read -r _ _ points _ pixels _ art < <(grep '^window-size' "$work/$name.out" | tail -n 1)
  local points_w=${points%x*} points_h=${points#*x} pixels_w=${pixels%x*} pixels_h=${pixels#*x}
  if [ "$pixels_w" -ne $((points_w * 2)) ] || [ "$pixels_h" -ne $((points_h * 2)) ]; then
    echo "FAIL: $name, a window of ${points} points draws on ${pixels} pixels, not twice as many"
    exit 1
  fi
  local want_art
  want_art=$(awk -v w="$pixels_w" -v h="$pixels_h" 'BEGIN {
    s = w / 320; if (h / 480 < s) s = h / 480; a = int(s - 0.001); if (a < s - 0.001) a++
    if (a < 1) a = 1; if (a > 4) a = 4; print a }')
  if [ "$art" -ne "$want_art" ] || [ "$art" -lt 2 ]; then
    echo "FAIL: $name, ${pixels} pixels draw the @${art}x images, not the @${want_art}x ones"
    exit 1
  fi
  echo "$name: a window of ${points} points on ${pixels} pixels, images @${art}x"
}
check_scale windowed
check_scale fullscreen

if ! grep -q '"name":"balance_levelSelection"' "$work/fullscreen.jsonl"; then
  echo "FAIL: the click on Play at scale 2 did not reach the button"
  exit 1
fi
echo "the click on Play reached the button"
echo "PASS"
