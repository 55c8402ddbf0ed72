#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang and runs each for FUZZ_SECONDS (20) from its
# seed corpus in fuzz/corpus/<target>/; fails on any crash or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
source scripts/sanitizer-build.sh
configure_sanitizer_build
targets=(saved_files level_records spot_feed link_settings script level_pack)
cmake --build build-sanitize -j "$jobs" --target "${targets[@]/#/fuzz_}"

seconds=${FUZZ_SECONDS:-20}
work=build-sanitize/fuzz-work
status=0
for target in "${targets[@]}"; do
  # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
  rm -rf "$work/$target" && mkdir -p "$work/$target"
  log="$work/$target.log"
  if build-sanitize/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/$target-" "$work/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "fuzz $target: $(grep -Eo 'Done [0-9]+ runs' "$log" | tail -n 1 | cut -d' ' -f2) runs, no crash"
  else
    status=1
    echo "fuzz $target: FAILED"
    tail -n 40 "$log"
  fi
done
exit "$status"
