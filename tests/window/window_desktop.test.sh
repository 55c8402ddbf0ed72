#!/usr/bin/env bash
# The desktop window under a virtual X server with a window manager. Resized to 1000 by
# 600, the picture keeps its shape (the round piece is drawn as wide as it is tall), the
# margins are drawn, not black, the window carries the game's icon, a click on a margin reaches nothing and a click on a
# button's letterboxed place presses it, and the window cannot shrink the content below
# 240 by 360. F11 fills the screen and Alt+Enter leaves it, the choice is remembered at
# the next start and --windowed overrides it; the window manager's close exits 0.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

here=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
source "$here/window_lib.sh"

screen_w=1280
screen_h=800

if [ "${3:-}" != "--inside-x" ]; then
  begin_window_test "$1" "$2" xvfb-run xauth xdotool import convert awk openbox wmctrl xprop
  end_test_extras() { if [ -n "${KEEP_SHOTS:-}" ]; then cp "$work"/*.png "$KEEP_SHOTS"/ 2>/dev/null; fi; }
  write_closed_links "$work/links.json"
  # Where things are, from headless state dumps of the same scenes: the menu's "rate us"
  # button, and in level 5 (seed 1), after the tap that starts it, the round piece waiting
  # at the top.
  "$binary" --headless --data-dir "$work/probe1" --settings "$work/links.json" --script - <<SCRIPT
wait 1000
state $work/menu.json
SCRIPT
  "$binary" --headless --data-dir "$work/probe2" --settings "$work/links.json" --seed 1 --scene balance_level5 \
    --script - <<SCRIPT
wait 1500
state $work/level-start.json
tap 160 325
wait 1500
state $work/level.json
SCRIPT
  image_place "$work/menu.json" rate-us.png >"$work/rate.txt"
  image_place "$work/level-start.json" tap-to-continue.png >"$work/start.txt"
  image_place "$work/level.json" 4.png 1 >"$work/circle.txt"  # the first 4.png is the small preview
  for f in rate start circle; do
    if [ ! -s "$work/$f.txt" ]; then echo "FAIL: no place found for $f"; exit 1; fi
  done
  run_in_virtual_x "${screen_w}x${screen_h}x24" bash "$here/window_desktop.test.sh" "$binary" "$assets" \
    --inside-x "$work"
  exit $?
fi

# --- inside the X server ---
binary=$1
work=$4
export SDL_AUDIODRIVER=dummy  # no sound card on a test machine
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
game=""
trap 'if [ -n "$game" ]; then kill "$game" 2>/dev/null || true; fi; kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL: $*"; [ -f "$work/game.err" ] && cat "$work/game.err"; exit 1; }
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND"; cat "$work/game.err" 2>/dev/null' ERR

# Starts the game (extra arguments follow), waits for its window and for SCENE in the trace.
start_game() {
  local scene=$1; shift
  : >"$work/trace.jsonl"
  "$binary" --data-dir "$work/data" --temp-dir "$work/tmp" --settings "$work/links.json" \
    --trace "$work/trace.jsonl" "$@" >"$work/game.out" 2>"$work/game.err" &
  game=$!
  window=$(find_game_window) || fail "no window titled Brimble"
  wait_for_text "$work/trace.jsonl" "\"name\":\"$scene\"" || fail "the game never showed $scene"
  sleep 1
}

# Waits until the desktop settings say full screen is $1.
wait_for_remembered() { wait_for_text "$work/data/desktop.json" "\"fullscreen\": $1"; }

geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; echo "${WIDTH}x${HEIGHT}"; }

# Waits until the window's size is $1 (the window manager takes its time).
wait_for_size() {
  for _ in $(seq 1 50); do
    [ "$(geometry)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# The letterbox of the window as it is now: "scale x y".
letterbox() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 320; if (h / 480 < s) s = h / 480
    cw = int(320 * s + 0.5); ch = int(480 * s + 0.5)
    printf "%.6f %d %d\n", s, int((w - cw) / 2), int((h - ch) / 2) }'
}

# Window pixel of content point ($1, $2).
to_window() {
  read -r s ox oy < <(letterbox)
  awk -v x="$1" -v y="$2" -v s="$s" -v ox="$ox" -v oy="$oy" 'BEGIN { printf "%d %d\n", ox + x * s, oy + y * s }'
}

click_at() {
  xdotool mousemove --window "$window" "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
}

# The drawn size "W H" in pixels of the green round piece in SHOT, searched in the square
# of half side $4 content units around content point ($2, $3).
green_extent() {
  local shot=$1
  read -r s ox oy < <(letterbox)
  read -r left top < <(to_window "$(awk -v c="$2" -v r="$4" 'BEGIN { print c - r }')" \
    "$(awk -v c="$3" -v r="$4" 'BEGIN { print c - r }')")
  local side
  side=$(awk -v r="$4" -v s="$s" 'BEGIN { printf "%d", 2 * r * s }')
  convert "$shot" -crop "${side}x${side}+${left}+${top}" +repage -depth 8 txt:- | awk '
    /^[0-9]/ {
      split($1, p, /[,:]/); x = p[1]; y = p[2]
      v = $2; gsub(/[()]/, "", v); split(v, c, ",")
      if (c[2] > c[1] + 40 && c[2] > c[3] + 20) {
        if (n++ == 0 || x < minx) minx = x; if (x > maxx) maxx = x
        if (n == 1 || y < miny) miny = y; if (y > maxy) maxy = y
      }
    }
    END { if (n) print maxx - minx + 1, maxy - miny + 1; else print 0, 0 }'
}

# Whether the round piece in a fresh screenshot is round and as large as the scale makes it.
round_now() {
  local label=$1 shot=$2
  import -window "$window" "$shot"
  read -r cx cy cw _ <"$work/circle.txt"
  read -r gw gh < <(green_extent "$shot" "$cx" "$cy" "$cw")
  read -r s _ _ < <(letterbox)
  local expected
  expected=$(awk -v w="$cw" -v s="$s" 'BEGIN { printf "%d", w * s }')
  measured="${gw}x${gh} px (its image ${expected} px at scale $s)"
  awk -v a="$gw" -v b="$gh" -v e="$expected" \
    'BEGIN { d = a - b; exit !(d <= 2 && d >= -2 && a >= e * 0.85 && a <= e * 1.05) }'
}

# The window manager and the game may take a few frames to settle after a change of
# size: the check passes on the first screenshot that shows the settled picture.
check_round() {
  local label=$1 shot=$2 measured=""
  for _ in $(seq 1 20); do
    if round_now "$label" "$shot"; then
      echo "$label: the round piece is drawn $measured"
      return 0
    fi
    sleep 0.25
  done
  fail "$label: the round piece is drawn $measured: not round, or not at the window's scale"
}

close_and_expect_zero() {
  wmctrl -i -c "$window"  # the window manager's close button
  local status=0
  wait "$game" || status=$?
  game=""
  [ "$status" = 0 ] || fail "closing the window exited $status"
}

# 1. The menu at 1000 by 600: margins, a click on a margin, a click on "rate us".
start_game balance_menu --windowed
xprop -id "$window" _NET_WM_ICON >"$work/icon.txt"
grep -q "Icon (64 x 64)" "$work/icon.txt" || fail "the window has no icon"
xdotool windowsize "$window" 1000 600
wait_for_size 1000x600 || fail "the window did not take 1000x600 (it is $(geometry))"
sleep 0.5
import -window "$window" "$work/menu-wide.png"
read -r _ ox _ < <(letterbox)
[ "$ox" -gt 100 ] || fail "a 1000x600 window should have side margins, the content starts at x=$ox"
margin=$(convert "$work/menu-wide.png" -crop "$((ox - 20))x600+0+0" -resize 1x1! -depth 8 -format '%[fx:int(255*mean)]' info:)
echo "left margin's mean brightness: $margin of 255"
[ "$margin" -gt 40 ] || fail "the margins are black"
read -r rx ry _ <"$work/rate.txt"
read -r rate_x rate_y < <(to_window "$rx" "$ry")
# Stretched to the window, the content would have put "rate us" here, in the margin.
stretched_x=$(awk -v x="$rx" 'BEGIN { printf "%d", x * 1000 / 320 }')
[ "$stretched_x" -lt "$ox" ] || fail "the margin click would not land on a margin"
click_at "$stretched_x" "$rate_y"
sleep 1
if grep -q 'button_click' "$work/trace.jsonl"; then fail "a click on the margin pressed a button"; fi
click_at "$rate_x" "$rate_y"
wait_for_text "$work/trace.jsonl" 'button_click' || fail "a click on the letterboxed rate-us button did not press it"
echo "the margin click reached nothing; the click at ($rate_x, $rate_y) pressed rate us"
# However small the window is made, the content keeps at least 240 by 360 pixels.
xdotool windowsize "$window" 100 100
sleep 1
read -r s _ _ < <(letterbox)
awk -v s="$s" 'BEGIN { exit !(s >= 0.75) }' || fail "shrunk to $(geometry), the content is below 240x360"
echo "shrunk to 100x100, the window is $(geometry)"
close_and_expect_zero

# 2. A level at 1000 by 600: the round piece stays round; F11 fills the screen.
start_game balance_level5 --windowed --seed 1 --scene balance_level5
xdotool windowsize "$window" 1000 600
wait_for_size 1000x600 || fail "the window did not take 1000x600"
sleep 0.5
read -r tx ty _ <"$work/start.txt"
read -r tap_x tap_y < <(to_window "$tx" "$ty")
click_at "$tap_x" "$tap_y"  # "tap to continue": the round piece comes to wait at the top
sleep 2
check_round "1000x600 window" "$work/level-wide.png"
xdotool key --window "$window" F11
wait_for_size "${screen_w}x${screen_h}" || fail "F11 did not fill the ${screen_w}x${screen_h} screen ($(geometry))"
check_round "full screen" "$work/level-full.png"
wait_for_remembered true || fail "full screen was not remembered"
xdotool key --window "$window" alt+Return
for _ in $(seq 1 50); do [ "$(geometry)" != "${screen_w}x${screen_h}" ] && break; sleep 0.1; done
[ "$(geometry)" != "${screen_w}x${screen_h}" ] || fail "Alt+Enter did not leave full screen"
wait_for_remembered false || fail "leaving full screen was not remembered"
xdotool key --window "$window" alt+KP_Enter
wait_for_size "${screen_w}x${screen_h}" || fail "Alt+Enter (keypad) did not fill the screen"
wait_for_remembered true || fail "full screen was not remembered the second time"
close_and_expect_zero

# 3. The next start remembers full screen; --windowed overrides it for that run.
start_game balance_menu
wait_for_size "${screen_w}x${screen_h}" || fail "the remembered full screen was not restored ($(geometry))"
close_and_expect_zero
start_game balance_menu --windowed
sleep 0.5
[ "$(geometry)" != "${screen_w}x${screen_h}" ] || fail "--windowed still started in full screen"
close_and_expect_zero
grep -q '"fullscreen": true' "$work/data/desktop.json" || fail "--windowed changed the remembered choice"
echo "PASS"
