#!/usr/bin/env bash
# A real window session under a virtual X server, played with the mouse: level 1, its
# start gate, a few drags of pieces and the pause button, then the window closed the
# normal way. Its "last-session.replay" in the data directory then replays headless to the
# digest it recorded, and a second session keeps the first as "previous-session.replay".
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth xdotool awk

write_closed_links "$work/links.json"

cat >"$work/in-x.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
binary=$1; work=$2; session=$3; support=$4
source "$support"
"$binary" --data-dir "$work/data" --temp-dir "$work/tmp" --settings "$work/links.json" --scene balance_level1 \
  --trace "$work/trace-$session.jsonl" >"$work/game.out" 2>"$work/game.err" &
game=$!
echo "$game" >"$work/game.pid"
window=$(find_game_window)
wait_for_text "$work/trace-$session.jsonl" '"name":"balance_level1"' || { echo "FAIL: level 1 never showed"; exit 1; }
sleep 1  # its fade

eval "$(xdotool getwindowgeometry --shell "$window")"
# Content units (320 by 480) to window pixels.
px() { awk -v x="$1" -v w="$WIDTH" 'BEGIN { printf "%d", x * w / 320 }'; }
py() { awk -v y="$1" -v h="$HEIGHT" 'BEGIN { printf "%d", y * h / 480 }'; }
click() {
  xdotool mousemove --window "$window" "$(px "$1")" "$(py "$2")"; sleep 0.1
  xdotool mousedown 1; sleep 0.1; xdotool mouseup 1; sleep 0.3
}
drag() {  # x1 y1 x2 y2: down, a few moves, up
  xdotool mousemove --window "$window" "$(px "$1")" "$(py "$2")"; sleep 0.1
  xdotool mousedown 1; sleep 0.1
  for t in 1 2 3 4 5 6; do
    x=$(awk -v a="$1" -v b="$3" -v t="$t" 'BEGIN { print a + (b - a) * t / 6 }')
    y=$(awk -v a="$2" -v b="$4" -v t="$t" 'BEGIN { print a + (b - a) * t / 6 }')
    xdotool mousemove --window "$window" "$(px "$x")" "$(py "$y")"; sleep 0.05
  done
  xdotool mouseup 1; sleep 2
}
click 160 395            # the start gate
sleep 0.5
drag 160 60 120 300      # a piece to the left of the base
drag 160 60 200 290      # and one to the right
click 300 16             # the pause button
sleep 1

close_game "$game" || { cat "$work/game.err"; exit 1; }
INNER

run_in_virtual_x 1024x768x24 bash "$work/in-x.sh" "$binary" "$work" first "$(dirname "$0")/window_lib.sh"

recording="$work/data/last-session.replay"
if [ ! -s "$recording" ]; then echo "FAIL: the window left no $recording"; ls -la "$work/data"; exit 1; fi
expect_recording_lines "$recording" "scene balance_level1" "^down " "^move " "^up " "^exit$" "^digest sha256 "

# Headless, as fast as it can, in its own data directory: the recorded digest. The final
# state is dumped after it, to show the session got where the mouse took it.
replay_headless "$binary" "$recording" "$work" "$work/final.json"

if ! grep -q '"state": "paused"' "$work/final.json"; then
  echo "FAIL: the replayed level is not paused at the end"
  grep -n '"state"' "$work/final.json"
  exit 1
fi

# The next session keeps this one as the previous.
cp "$recording" "$work/first.replay"
run_in_virtual_x 1024x768x24 bash "$work/in-x.sh" "$binary" "$work" second "$(dirname "$0")/window_lib.sh"
if ! cmp -s "$work/first.replay" "$work/data/previous-session.replay"; then
  echo "FAIL: the first session's recording is not kept as previous-session.replay"
  exit 1
fi
echo "PASS"
