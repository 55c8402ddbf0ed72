#!/usr/bin/env bash
# The window on a Wayland output at scale 2 (a nested compositor, drawing into a virtual X
# server): the game's surface has twice its window's points each way, and the renderer
# draws all of them with the image set for that density. Skipped when the compositor is not
# installed.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth weston awk

write_closed_links "$work/links.json"

cat >"$work/in-x.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
binary=$1; work=$2
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=brimble-test
# A 640 x 720 output at scale 2: 1280 x 1440 pixels in the virtual X server.
weston --backend=x11-backend.so --use-pixman --width=640 --height=720 --scale=2 --socket="$socket" \
  --idle-time=0 --no-config --log="$work/weston.log" &
compositor=$!
trap 'kill "$compositor" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
if [ ! -S "$XDG_RUNTIME_DIR/$socket" ]; then echo "FAIL: the compositor did not start"; cat "$work/weston.log"; exit 1; fi

env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$socket" BRIMBLE_REPORT_WINDOW_SIZE=1 \
  "$binary" --data-dir "$work/data" --temp-dir "$work/tmp" --settings "$work/links.json" --windowed \
  >"$work/game.out" 2>"$work/game.err" &
game=$!
echo "$game" >"$work/game.pid"
# The last report stands: the surface may learn its output's scale after it opened.
for _ in $(seq 1 100); do grep -q '^window-size' "$work/game.out" 2>/dev/null && break; sleep 0.1; done
sleep 3
kill "$game"
wait "$game" || true
INNER
chmod +x "$work/in-x.sh"
run_in_virtual_x 1400x1500x24 "$work/in-x.sh" "$binary" "$work" || true

if ! grep -q '^window-size' "$work/game.out"; then
  echo "FAIL: the game reported no window size"
  cat "$work/game.err" "$work/weston.log" 2>/dev/null | tail -20
  exit 1
fi
echo "reports:"; cat "$work/game.out"
read -r _ _ points _ pixels _ art < <(grep '^window-size' "$work/game.out" | tail -n 1)
points_w=${points%x*}; points_h=${points#*x}; pixels_w=${pixels%x*}; pixels_h=${pixels#*x}
if [ "$pixels_w" -ne $((points_w * 2)) ] || [ "$pixels_h" -ne $((points_h * 2)) ]; then
  echo "FAIL: a window of ${points} points draws on ${pixels} pixels, not twice as many"
  exit 1
fi
# The smallest image set at or above the pixels per content unit (the content is 320 x 480).
want_art=$(awk -v w="$pixels_w" -v h="$pixels_h" 'BEGIN {
  s = w / 320; if (h / 480 < s) s = h / 480; a = int(s - 0.001); if (a < s - 0.001) a++; if (a < 1) a = 1; if (a > 4) a = 4; print a }')
if [ "$art" -ne "$want_art" ]; then
  echo "FAIL: ${pixels} pixels draw the @${art}x images, not the @${want_art}x ones"
  exit 1
fi
if [ "$art" -lt 2 ]; then
  echo "FAIL: at scale 2 the game still draws the 1x images"
  exit 1
fi
echo "window ${points} points on ${pixels} pixels, images @${art}x"
echo "PASS"
