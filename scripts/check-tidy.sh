#!/usr/bin/env bash
# Runs the checks of .clang-tidy over src/ with clang-tidy 14, using the default build's
# compile_commands.json. Exits non-zero on any finding, so a new one cannot slip in.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v run-clang-tidy-14 >/dev/null; then
  echo "clang-tidy 14 is missing: sudo apt-get install -y clang-tidy-14" >&2
  exit 1
fi
[[ -f build/compile_commands.json ]] || cmake --preset default >/dev/null
out=$(run-clang-tidy-14 -p build -j "$(nproc 2>/dev/null || echo 2)" -quiet "$(pwd)/src/" 2>&1 || true)
findings=$(printf '%s\n' "$out" | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*(warning|error):' | sort -u || true)
if [[ -n "$findings" ]]; then
  printf '%s\n' "$findings"
  echo "clang-tidy: $(printf '%s\n' "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
echo "clang-tidy: no findings in src/"
