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
wait_for 2 test -s "$WORK/opened.txt" >/dev/null || true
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
"$APP" --window --assets "$ASSETS" --writable "$WORK/w3" >"$WORK/app3.log" 2>&1 &
APP3_PID=$!
WIN=$(xdotool search --sync --name Fablewick | head -n1)
seen=$(wait_for 20 window_like "$WORK/ref/consent.png" 0.05) || { echo "e2e: the consent dialog never showed"; failed=1; }
xdotool mousemove --window "$WIN" 326 624 click 1 # agree: 68 % across, 22 % up
seen=$(wait_for 10 window_like "$WORK/ref/menu.png" 0.2) || { echo "e2e: the menu never showed after agree"; failed=1; }
xdotool mousemove --window "$WIN" 240 616 click 1 # start: 50 % across, 23 % up
if seen=$(wait_for 3 window_like "$WORK/ref/hub.png" 0.01); then
  echo "e2e: the hub showed ${seen} s after the click on start"
else
  echo "e2e: the hub did not show within 3 s of the click on start"; failed=1
fi
kill "$APP3_PID" 2>/dev/null || true
wait "$APP3_PID" 2>/dev/null || true

echo "e2e: Escape through xdotool"
"$APP" --window --assets "$ASSETS" --writable "$WORK/w2" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WIN=$(xdotool search --sync --name Fablewick | head -n1)
# A first start: the menu shows the consent dialog, and the back key ends the app from there.
wait_for 20 window_like "$WORK/ref/consent.png" 0.05 >/dev/null || echo "e2e: the consent dialog never showed"
xdotool key --window "$WIN" Escape
code=""
if wait_for 5 process_ended "$APP_PID" >/dev/null; then
  wait "$APP_PID" && code=0 || code=$?
fi
if [[ -z "$code" ]]; then
  echo "e2e: the app did not end on Escape"; kill "$APP_PID" 2>/dev/null || true; cat "$WORK/app.log"; exit 1
fi
[[ "$code" == 0 ]] || { echo "e2e: exit code $code"; cat "$WORK/app.log"; failed=1; }
[[ $failed == 0 ]] && echo "e2e: 4 passed, 0 failed" || { echo "e2e: failures above"; exit 1; }
