#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says. Formatting differs
# between clang-format versions, so only version 14 (Debian 12's) judges; with `--fix` the files
# are formatted in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

tool=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q 'version 14\.'; then
    tool=$candidate
    break
  fi
done
if [[ -z "$tool" ]]; then
  echo "format check: needs clang-format 14 (apt-get install clang-format-14)" >&2
  exit 1
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! "$tool" --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -E '^[^ ].*: (error|warning):' "$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  echo "format check: the files above differ from .clang-format; run scripts/check-format.sh --fix" >&2
  exit 1
fi
echo "format check: ${#files[@]} files formatted"
