#!/usr/bin/env bash
# The program given a --script that is not a readable script file of sane size: each refusal is a
# clear message naming the file and exit code 2, at once (a device is not read without end, a
# FIFO is not waited on). A --size beyond what the renderer draws is refused with exit code 2 too.
set -uo pipefail
APP=${1:?usage: bad_scripts.sh FABLEWICK}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkfifo "$WORK/script.fifo"
head -c 1048577 /dev/zero | tr '\0' '#' >"$WORK/huge.txt"

failures=0
for script in "$WORK" /dev/zero "$WORK/script.fifo" "$WORK/huge.txt" "$WORK/missing.txt"; do
  timeout 20 "$APP" --headless --writable "$WORK/w" --script "$script" >"$WORK/out" 2>"$WORK/err"
  rc=$?
  if [[ $rc -ne 2 ]] || ! grep -q "script $script: " "$WORK/err"; then
    echo "bad_scripts: --script $script gave exit code $rc and: $(cat "$WORK/err")"
    failures=$((failures + 1))
  fi
done
# A size nothing can draw is refused the same way, before any buffer is made for it.
timeout 20 "$APP" --headless --writable "$WORK/w" --size 99999x99999 >"$WORK/out" 2>"$WORK/err"
rc=$?
if [[ $rc -ne 2 ]] || ! grep -q "larger than the renderer can draw" "$WORK/err"; then
  echo "bad_scripts: --size 99999x99999 gave exit code $rc and: $(cat "$WORK/err")"
  failures=$((failures + 1))
fi
exit $((failures > 0))
