#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each one for a bounded time,
# starting from its corpus in tests/fuzz/corpus/<target>/. New inputs go to a scratch folder, so
# the corpora in the repository stay as they are; a crash leaves its input in build-fuzz/findings/.
#   scripts/fuzz.sh                 every target, FABLEWICK_FUZZ_SECONDS (default 20) seconds each
#   scripts/fuzz.sh utf8_fuzz 600   one target for ten minutes
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${2:-${FABLEWICK_FUZZ_SECONDS:-20}}
TARGETS=(plist_fuzz script_fuzz utf8_fuzz form_encode_fuzz mp3_info_fuzz)
if [[ $# -ge 1 ]]; then TARGETS=("$1"); fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc 2>/dev/null || echo 2)" >/dev/null

mkdir -p build-fuzz/findings
failed=0
for t in "${TARGETS[@]}"; do
  scratch=$(mktemp -d)
  log=build-fuzz/findings/$t.log
  if UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 build-fuzz/fuzz/"$t" -max_total_time="$SECONDS_EACH" \
      -print_final_stats=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix=build-fuzz/findings/"$t"- "$scratch" tests/fuzz/corpus/"$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    printf '%-18s %10s executions in %ss, no finding\n' "$t" "${runs:-?}" "$SECONDS_EACH"
  else
    printf '%-18s FINDING (see %s)\n' "$t" "$log"
    grep -m3 -E 'ERROR|runtime error|SUMMARY|Test unit written' "$log" || true
    failed=1
  fi
  rm -rf "$scratch"
done
exit $failed
