#!/usr/bin/env bash
# Runs every benchmark once, in one go, after the program and the content are built: the Google
# Benchmark programs in build/bench/ (each reports its own ratios against a baseline measured in
# the same run), then the headless tour's time and peak memory. Output: build/bench-results/.
# Pass CORES=2 to pin everything to two cores, as the CI machine has.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=build/bench-results
mkdir -p "$OUT"
PIN=()
if [[ -n "${CORES:-}" ]]; then PIN=(taskset -c "0-$((CORES - 1))"); fi

for b in bench_dictionary bench_list_view bench_frame bench_launch bench_screens bench_stories bench_puzzle bench_memory; do
  if [[ -x build/bench/$b ]]; then
    echo "== $b"
    (cd build/bench && "${PIN[@]}" ./$b --benchmark_min_time=0.3 | tee "../../$OUT/$b.txt")
  else
    echo "== $b: not built (Google Benchmark missing?)" >&2
  fi
done

echo "== headless tour (3 runs: wall time and peak memory)"
for i in 1 2 3; do
  dir=$(mktemp -d)
  mkdir -p "$dir/w" "$dir/s"
  "${PIN[@]}" /usr/bin/time -f "tour run $i: %e s, peak %M KB" build/fablewick --headless --assets build/assets \
    --writable "$dir/w" --script scripts/tour.txt --screenshots "$dir/s" >/dev/null 2>"$dir/time.txt" || true
  tail -1 "$dir/time.txt" | tee -a "$OUT/tour.txt"
  rm -rf "$dir"
done
