#!/usr/bin/env bash
# A window session whose network answers: a loopback server answers the connectivity check
# (run beside play in a window), the spot advert's feed and its image. The session's
# "last-session.replay" carries the answers, and replays headless with the server gone to
# the digest it recorded, the advert shown.
#   $1: the brimble binary   $2: the asset directory
set -euo pipefail

source "$(dirname "$0")/window_lib.sh"
begin_window_test "$1" "$2" xvfb-run xauth xdotool python3
server=""
end_test_extras() {
  if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then kill "$server" 2>/dev/null || true; fi
}

# The server on 127.0.0.1, on a port of its choosing, written to a file once it listens.
mkdir -p "$work/site"
echo online >"$work/site/probe"
cp "$assets/hand.png" "$work/site/spot.png"
python3 - "$work/site" "$work/port" <<'PY' &
import functools, http.server, os, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.func.log_message = lambda *args: None
httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2] + ".part", "w") as f:
    f.write(str(httpd.server_port))
os.rename(sys.argv[2] + ".part", sys.argv[2])
httpd.serve_forever()
PY
server=$!
for _ in $(seq 1 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "FAIL: the loopback server did not start"; exit 1; }
base="http://127.0.0.1:$(cat "$work/port")"
echo "{\"data\":{\"app\":[{\"url\":\"$base/promoted\",\"icon\":\"$base/spot.png\"}]}}" >"$work/site/feed"
write_links "$work/links.json" "$base"

cat >"$work/in-x.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
binary=$1; work=$2; support=$3
source "$support"
"$binary" --data-dir "$work/data" --temp-dir "$work/tmp" --settings "$work/links.json" \
  --trace "$work/trace.jsonl" >"$work/game.out" 2>"$work/game.err" &
game=$!
echo "$game" >"$work/game.pid"
find_game_window >/dev/null
wait_for_text "$work/trace.jsonl" 'spot.png' || { echo "FAIL: the image was never asked for"; exit 1; }
sleep 2  # its answer, then a little play
close_game "$game" || { cat "$work/game.err"; exit 1; }
INNER

run_in_virtual_x 1024x768x24 bash "$work/in-x.sh" "$binary" "$work" "$(dirname "$0")/window_lib.sh"
kill "$server"
wait "$server" 2>/dev/null || true
server=""

recording="$work/data/last-session.replay"
expect_recording_lines "$recording" "^connectivity beside$" "^answer 1 ok 200 " "^answer 2 ok 200 " \
  "^answer 3 ok 200 " "^digest sha256 "
replay_headless "$binary" "$recording" "$work" "$work/final.json"
for field in '"internet": 1' '"adgenerated": 1' '"spotImage": true'; do
  if ! grep -q "$field" "$work/final.json"; then echo "FAIL: the replayed session has no $field"; exit 1; fi
done
echo "PASS"
