# Shared by the window tests (sourced, not run): tool checks, a settings file that keeps
# every address on a closed loopback port, and reading places from a headless state dump.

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

# Every address on a closed loopback port: nothing leaves the machine.
write_closed_links() {
  local port=9
  cat >"$1" <<JSON
{"connectivityProbeUrl": "http://127.0.0.1:$port/probe", "connectivityTimeoutMs": 500,
 "spotAdFeedUrl": "http://127.0.0.1:$port/feed", "storePageUrl": "http://127.0.0.1:$port/store",
 "publisherPageUrl": "http://127.0.0.1:$port/publisher", "microblogShareUrl": "http://127.0.0.1:$port/share",
 "socialGraphUrl": "http://127.0.0.1:$port/graph", "storeRatingPageTemplate": "http://127.0.0.1:$port/rate?id={package}"}
JSON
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
