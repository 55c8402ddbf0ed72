#!/usr/bin/env bash
# Watching a level's best run in a real window under a virtual X server: level 1 won
# headless keeps its run; the window game opens the level grid, a click on the tile's play
# mark plays the run in the same window under its banner, in a game of its own (the
# player's trace never enters its level), Escape stops it, the grid answers again, and the
# player's data directory is byte for byte as it was.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth xdotool awk import
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

write_closed_links "$work/links.json"
# The inputs of the corpus's level 1 win, played as an ordinary script: a win of its own.
grep -v -E '^(#|version|seed|scene|settings|connectivity|answer|digest|file|record)' \
  "$source_dir/tests/recordings/corpus/level-01-won.replay" >"$work/win.txt"
"$binary" --headless --script "$work/win.txt" --data-dir "$work/data" --temp-dir "$work/tmp" \
  --settings "$work/links.json" --seed 1
[ -f "$work/data/runs/level-1.run" ] || { echo "FAIL: the win kept no run"; exit 1; }

snapshot() { (cd "$work/data" && find . -type f ! -name brimble.lock ! -name '*-session.replay' -print0 |
  sort -z | xargs -0 sha256sum); }
snapshot >"$work/before.sums"

cat >"$work/in-x.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
binary=$1; work=$2; support=$3
source "$support"
"$binary" --data-dir "$work/data" --temp-dir "$work/tmp" --settings "$work/links.json" \
  --scene balance_levelSelection --trace "$work/trace.jsonl" >"$work/game.out" 2>"$work/game.err" &
game=$!
echo "$game" >"$work/game.pid"
window=$(find_game_window)
wait_for_text "$work/trace.jsonl" '"name":"balance_levelSelection"' || { echo "FAIL: the grid never showed"; exit 1; }
sleep 1  # its fade
eval "$(xdotool getwindowgeometry --shell "$window")"
px() { awk -v x="$1" -v w="$WIDTH" 'BEGIN { printf "%d", x * w / 320 }'; }
py() { awk -v y="$1" -v h="$HEIGHT" 'BEGIN { printf "%d", y * h / 480 }'; }
xdotool mousemove --window "$window" "$(px 84)" "$(py 68)"; sleep 0.1
xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
sleep 4  # the watched run's level plays
import -window "$window" "$work/watching.png"
xdotool key --window "$window" Escape
sleep 1
# The player's game answers again: its tile of level 1 opens the level.
xdotool mousemove --window "$window" "$(px 60)" "$(py 85)"; sleep 0.1
xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
wait_for_text "$work/trace.jsonl" '"name":"balance_level1"' || { echo "FAIL: the grid did not answer after the watch"; exit 1; }
close_game "$game"
INNER
run_in_virtual_x 1024x768x24 bash "$work/in-x.sh" "$binary" "$work" "$(dirname "$0")/window_lib.sh"

# The watched game drew in the window: the banner's ribbon shows near the top.
colours=$(convert "$work/watching.png" -crop 60%x8%+20%+10% -colors 8 -format %k info:)
[ "$colours" -ge 2 ] || { echo "FAIL: the window showed nothing while watching"; exit 1; }
# It was a game of its own: the player's game entered level 1 once, at the click after the watch.
entered=$(grep -c '"event":"scene".*"name":"balance_level1"' "$work/trace.jsonl" || true)
[ "$entered" = 1 ] || { echo "FAIL: the player's game entered level 1 $entered times"; exit 1; }
if grep -q "the best run" "$work/game.err"; then echo "FAIL: the run was refused"; cat "$work/game.err"; exit 1; fi
snapshot >"$work/after.sums"
if ! diff "$work/before.sums" "$work/after.sums"; then echo "FAIL: watching changed the saves"; exit 1; fi
[ -n "${WATCH_SHOT:-}" ] && cp "$work/watching.png" "$WATCH_SHOT"
echo "PASS"
