#!/usr/bin/env bash
# Runs the checks of .clang-tidy with clang-tidy 14 over every file the default build compiles in
# src/, tests/ and bench/ (its compile_commands.json), on all cores. Exits non-zero on any finding,
# so a new one cannot slip in. About 6 minutes of CPU in all: some 3 minutes on 2 cores.
# scripts/check-tidy.sh FILE... checks only those files (a quick look while working).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v run-clang-tidy-14 >/dev/null; then
  echo "clang-tidy 14 is missing: sudo apt-get install -y clang-tidy-14" >&2
  exit 1
fi
[[ -f build/compile_commands.json ]] || cmake --preset default >/dev/null
if [[ $# -gt 0 ]]; then
  files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
  pattern="^($(IFS='|'; echo "${files[*]}"))$"
  what="$*"
else
  pattern="$(pwd)/(src|tests|bench)/"
  what="src/, tests/ and bench/"
fi
out=$(run-clang-tidy-14 -p build -j "$(nproc 2>/dev/null || echo 2)" -quiet "$pattern" 2>&1 || true)
findings=$(printf '%s\n' "$out" | sed 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*(warning|error):' | sort -u || true)
if [[ -n "$findings" ]]; then
  printf '%s\n' "$findings"
  echo "clang-tidy: $(printf '%s\n' "$findings" | wc -l) finding(s)" >&2
  exit 1
fi
echo "clang-tidy: no findings in $what"
