#!/usr/bin/env bash
# End to end: the real program in a real window under Xvfb.
#  1. A tour script drives it through launch, consent, menu and hub; its screenshots must be real
#     frames (the window's size, not one flat colour).
#     Its tap on the privacy link must start the desktop's page opener (a stand-in xdg-open first
#     on PATH records its arguments) with the policy address.
#  2. Real time, measured from outside: without a script, xdotool clicks agree and start as a
#     person would, and the window must show the hub (as the headless tour draws it) within 3 s of
#     wall time after the click on start (the 1 s fade).
#  3. Without a script, xdotool presses Escape in the window until the app ends itself (the back
#     key ends it from the menu); it must exit with code 0.
set -euo pipefail
BUILD=${1:?usage: window_e2e.sh BUILD_DIR}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
APP="$BUILD/fablewick"
ASSETS="$SRC/build/assets"
WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

for cmd in Xvfb xdotool convert; do
  command -v "$cmd" >/dev/null || { echo "e2e: $cmd is missing"; exit 1; }
done

source "$SRC/tests/e2e/xvfb.sh"
start_xvfb

# Stands in for the desktop's page opener: writes its arguments, opens nothing.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened.txt"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"

echo "e2e: scripted tour on $DISPLAY"
PATH="$WORK/bin:$PATH" timeout 120 "$APP" --window --assets "$ASSETS" --writable "$WORK/w1" \
  --policy-base https://policies.test --script "$SRC/tests/e2e/window_tour.txt" --screenshots "$WORK/shots"
failed=0
for _ in $(seq 1 20); do [[ -s "$WORK/opened.txt" ]] && break; sleep 0.1; done
opened=$(cat "$WORK/opened.txt" 2>/dev/null || true)
echo "e2e: the page opener got: ${opened:-nothing}"
[[ "$opened" == "https://policies.test/html/yszc/yszc_tallowmere_v10.html" ]] ||
  { echo "e2e: the privacy link did not open its page"; failed=1; }
for shot in launch menu hub; do
  f="$WORK/shots/$shot.png"
  if [[ ! -s "$f" ]]; then echo "e2e: no $shot.png"; failed=1; continue; fi
  size=$(convert "$f" -format '%wx%h' info:)
  spread=$(convert "$f" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  echo "e2e: $shot.png $size spread $spread"
  [[ "$size" == "480x800" ]] || { echo "e2e: $shot.png has size $size"; failed=1; }
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "e2e: $shot.png is flat"; failed=1; }
done

echo "e2e: real time: xdotool clicks agree, then start; the hub must show within 3 s"
# The screens as the headless tour draws them, to recognise them in the window.
printf 'wait 0.5\nshot consent\ntap 68 22\nwait 1.2\nshot menu\ntap 50 23\nwait 1.5\nshot hub\n' >"$WORK/ref.txt"
"$APP" --headless --assets "$ASSETS" --writable "$WORK/wref" --script "$WORK/ref.txt" --screenshots "$WORK/ref" \
  >/dev/null 2>&1
# Seconds until the window looks like the reference REF (RMSE below LIMIT); empty when it never does.
wait_for() {
  local ref=$1 limit=$2 within=$3 start now
  start=$(date +%s.%N)
  while :; do
    now=$(date +%s.%N)
    awk -v a="$now" -v b="$start" -v w="$within" 'BEGIN { exit !(a - b > w) }' && return 0
    import -window "$WIN" "$WORK/now.png" 2>/dev/null || true
    rmse=$(compare -metric RMSE "$WORK/now.png" "$WORK/ref/$ref.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
    if awk -v r="${rmse:-1}" -v l="$limit" 'BEGIN { exit !(r < l) }'; then
      awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { printf "%.2f", a - b }'
      return 0
    fi
    sleep 0.1
  done
}
"$APP" --window --assets "$ASSETS" --writable "$WORK/w3" >"$WORK/app3.log" 2>&1 &
APP3_PID=$!
WIN=$(xdotool search --sync --name Fablewick | head -n1)
seen=$(wait_for consent 0.05 20)
[[ -n "$seen" ]] || { echo "e2e: the consent dialog never showed"; failed=1; }
xdotool mousemove --window "$WIN" 326 624 click 1 # agree: 68 % across, 22 % up
seen=$(wait_for menu 0.2 10)
[[ -n "$seen" ]] || { echo "e2e: the menu never showed after agree"; failed=1; }
xdotool mousemove --window "$WIN" 240 616 click 1 # start: 50 % across, 23 % up
seen=$(wait_for hub 0.01 3)
if [[ -n "$seen" ]]; then
  echo "e2e: the hub showed ${seen} s after the click on start"
else
  echo "e2e: the hub did not show within 3 s of the click on start"; failed=1
fi
kill "$APP3_PID" 2>/dev/null || true
wait "$APP3_PID" 2>/dev/null || true

echo "e2e: Escape through xdotool"
"$APP" --window --assets "$ASSETS" --writable "$WORK/w2" >"$WORK/app.log" 2>&1 &
APP_PID=$!
xdotool search --sync --name Fablewick >/dev/null
code=""
for _ in $(seq 1 120); do
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" && code=0 || code=$?
    break
  fi
  win=$(xdotool search --name Fablewick 2>/dev/null | head -n1 || true)
  [[ -n "$win" ]] && xdotool key --window "$win" Escape 2>/dev/null || true
  sleep 0.25
done
if [[ -z "$code" ]]; then
  echo "e2e: the app did not end on Escape"; kill "$APP_PID" 2>/dev/null || true; cat "$WORK/app.log"; exit 1
fi
[[ "$code" == 0 ]] || { echo "e2e: exit code $code"; cat "$WORK/app.log"; failed=1; }
[[ $failed == 0 ]] && echo "e2e: 4 passed, 0 failed" || { echo "e2e: failures above"; exit 1; }
