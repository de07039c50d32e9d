#!/usr/bin/env bash
# Installs what is missing, builds everything, then runs the whole suite: unit, scene, integration
# and end-to-end tests, the content checks, and the same tests again under AddressSanitizer +
# UndefinedBehaviorSanitizer (the `asan` preset, which leaves out the window and content tests and,
# like the `dev` preset, treats warnings as errors), and each libFuzzer target for a bounded time
# (the `fuzz` preset; FABLEWICK_FUZZ_SECONDS, default 20). The browser build is built too and its
# end-to-end tests run in headless Chromium (scripts/test-web.sh).
# With --bench it runs the benchmarks instead (scripts/bench.sh), which CI leaves out for time.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
if [[ "${1:-}" == --bench ]]; then
  exec scripts/bench.sh
fi
JOBS=$(nproc 2>/dev/null || echo 2)

echo
echo "== Format"
scripts/check-format.sh

echo
echo "== Static checks (clang-tidy)"
scripts/check-tidy.sh

echo
echo "== Tests"
ctest --preset default -j"$JOBS"

echo
echo "== The browser build and its tests"
scripts/test-web.sh

echo
echo "== Tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$JOBS"
ctest --preset asan -j"$JOBS"

echo
echo "== Fuzzing (libFuzzer, ${FABLEWICK_FUZZ_SECONDS:-20} s a target)"
scripts/fuzz.sh
