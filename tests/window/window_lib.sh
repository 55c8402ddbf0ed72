# Shared by the window tests (sourced, not run): the start they all make, tool checks, a
# settings file that keeps every address on a closed loopback port, and reading places from
# a headless state dump.

# Under the sanitizers, the display's GL driver leaks a few bytes and is unloaded before the
# leak check, leaving no module to suppress it by: a window run checks everything else.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"; fi

# Runs a command under a virtual X server of its own and returns the command's own exit
# status. Under load xvfb-run can fail to remove its temporary directory after the command
# has ended (its exit code 5), which says nothing about the game.
#   $1: the screen, as WIDTHxHEIGHTxDEPTH   the rest: the command
run_in_virtual_x() {
  local screen=$1
  shift
  local status_file xvfb_status=0 status
  status_file=$(mktemp)
  xvfb-run -a -s "-screen 0 $screen" bash -c 'out=$1; shift; set +e; "$@"; echo $? >"$out"' _ "$status_file" "$@" ||
    xvfb_status=$?
  status=$(cat "$status_file")
  rm -f "$status_file"
  if [ -z "$status" ]; then  # the command never ran: the server did not start
    return $((xvfb_status == 0 ? 1 : xvfb_status))
  fi
  return "$status"
}

# Exit code 77 tells CTest the test was skipped (SKIP_RETURN_CODE), so a machine without
# the tools never counts it as passed.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
}

# The start every window test makes: sets `binary` and `assets` (absolute paths) and `work`
# (a new directory, removed on exit once a game left running in it is stopped), gives the
# game its assets (BRIMBLE_ASSETS) and no sound card (SDL's dummy driver), and skips the
# test on a machine without one of the tools. A test with more to end at exit (a server of
# its own) defines end_test_extras, which runs first.
#   $1: the brimble binary   $2: the asset directory   the rest: the tools the test needs
begin_window_test() {
  binary=$(realpath "$1")
  assets=$(realpath "$2")
  shift 2
  export BRIMBLE_ASSETS="$assets"
  export SDL_AUDIODRIVER=dummy  # no sound card on a test machine
  require_tools "$@"
  work=$(mktemp -d)
  trap end_window_test EXIT
}

end_window_test() {
  if declare -F end_test_extras >/dev/null; then end_test_extras || true; fi
  stop_game_left "$work"
  rm -rf "$work"
}

# write_links FILE BASE: every address under BASE (a loopback server of the test).
write_links() {
  local base=$2
  cat >"$1" <<JSON
{"connectivityProbeUrl": "$base/probe", "connectivityTimeoutMs": 500,
 "spotAdFeedUrl": "$base/feed", "storePageUrl": "$base/store",
 "publisherPageUrl": "$base/publisher", "microblogShareUrl": "$base/share",
 "socialGraphUrl": "$base/graph", "storeRatingPageTemplate": "$base/rate?id={package}"}
JSON
}

# Every address on a closed loopback port: nothing leaves the machine.
write_closed_links() { write_links "$1" "http://127.0.0.1:9"; }

# stop_game_left WORK: ends the game whose id WORK/game.pid holds, if it still runs.
stop_game_left() {
  local pid
  [ -f "$1/game.pid" ] || return 0
  pid=$(cat "$1/game.pid")
  if kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
}

# "X Y W H" (content units) of the first object of a state dump showing IMAGE, skipping
# the first SKIP such objects; nothing when there is none.
image_place() {
  local state=$1 image=$2 skip=${3:-0}
  awk -v want="$image" -v skip="$skip" '
    /^    \{/ { image = ""; x = ""; y = ""; w = ""; h = "" }
    /"image":/ { v = $2; gsub(/[",]/, "", v); image = v }
    /"x":/ { v = $2; gsub(/,/, "", v); x = v }
    /"y":/ { v = $2; gsub(/,/, "", v); y = v }
    /"width":/ { v = $2; gsub(/,/, "", v); w = v }
    /"height":/ { v = $2; gsub(/,/, "", v); h = v }
    /^    \}/ { if (image == want && !done) { if (skip-- <= 0) { print x, y, w, h; done = 1 } } }
  ' "$state"
}

# menu_play_place: sets play_x and play_y to the menu's Play button (content units), from the
# menu's own state dump rather than a guess (needs $binary, $work and $work/links.json).
menu_play_place() {
  "$binary" --headless --data-dir "$work/probe-data" --temp-dir "$work/probe-tmp" --settings "$work/links.json" \
    --script - <<SCRIPT
wait 1000
state $work/menu.json
SCRIPT
  read -r play_x play_y _ < <(image_place "$work/menu.json" play.png) || true
  if [ -z "${play_x:-}" ]; then
    echo "FAIL: the menu's state dump shows no play.png"
    cat "$work/menu.json"
    exit 1
  fi
}

# find_game_window: prints the id of the game's window once it shows and stays (fails after
# 20 s). Making its renderer, SDL may replace the first window it opened with a new one, so an
# id counts only once the newest window has kept it for a second.
find_game_window() {
  local id="" seen="" since=0 _
  for _ in $(seq 1 200); do
    id=$(xdotool search --name '^Brimble$' 2>/dev/null | tail -n 1 || true)
    if [ -n "$id" ] && [ "$id" = "$seen" ] && xdotool getwindowname "$id" >/dev/null 2>&1; then
      since=$((since + 1))
      if [ "$since" -ge 10 ]; then echo "$id"; return 0; fi
    else
      seen=$id; since=0
    fi
    sleep 0.1
  done
  echo "FAIL: no window titled Brimble" >&2
  return 1
}

# wait_for_text FILE TEXT: waits up to 10 s for TEXT to show in FILE (a trace, a settings file).
wait_for_text() {
  local _
  for _ in $(seq 1 100); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# close_game PID: the window system's quit (SIGTERM); fails unless the game exits cleanly.
close_game() {
  local status=0
  kill -TERM "$1"
  wait "$1" || status=$?
  echo "game exit status $status"
  [ "$status" = 0 ]
}

# Fails unless each pattern matches a line of the recording.
#   $1: the recording   the rest: grep patterns
expect_recording_lines() {
  local recording=$1 line
  shift
  for line in "$@"; do
    if ! grep -q "$line" "$recording"; then
      echo "FAIL: the recording has no line matching '$line'"
      cut -c1-160 "$recording"
      exit 1
    fi
  done
}

# Replays a recording headless, as fast as it can, in a data directory of its own, and dumps
# the final state after it; fails, with the game's words, unless it reaches the recorded digest.
#   $1: the brimble binary   $2: the recording   $3: the work directory   $4: the state file
replay_headless() {
  local binary=$1 recording=$2 work=$3 final=$4 status=0
  # A replay writes its files only into the --output-dir it is given.
  { cat "$recording"; echo "state $(basename "$final")"; } >"$work/check.replay"
  "$binary" --headless --script "$work/check.replay" --temp-dir "$work/tmp" --output-dir "$(dirname "$final")" \
    2>"$work/replay.err" || status=$?
  if [ "$status" != 0 ]; then
    echo "FAIL: the replay exited $status"
    cat "$work/replay.err"
    cut -c1-160 "$recording"
    exit 1
  fi
}
