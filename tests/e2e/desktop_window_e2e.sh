#!/usr/bin/env bash
# End to end, the desktop in a real window under Xvfb (with a small window manager when one is
# installed, for fullscreen), driven by xdotool as a person would; every wait is for a state (the
# window's pixels against the headless tour's, or a dump), never a fixed sleep.
#  1. Backspace after a search stays on the story list; Escape goes back to the hub.
#  2. Resized, the picture keeps its aspect, centred with black bars, and a click lands on what
#     it shows; F11 makes it fullscreen the same way.
#  3. Quitting from the menu with nothing in flight ends the process within 0.3 s; a window
#     destroyed from outside ends it cleanly (exit 0, no X error).
#  4. With SDL's dummy audio driver and with no audio device, the player's time advances with the
#     wall clock.
set -euo pipefail
BUILD=${1:?usage: desktop_window_e2e.sh BUILD_DIR}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
APP="$BUILD/fablewick"
ASSETS="$SRC/build/assets"
WORK=$(mktemp -d)
echo "e2e: work in $WORK"
XVFB_PID="" WM_PID="" APP_PID=""
cleanup() {
  [[ -n "$APP_PID" ]] && kill "$APP_PID" 2>/dev/null || true
  [[ -n "$WM_PID" ]] && kill "$WM_PID" 2>/dev/null || true
  [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null || true
  [[ -n "${KEEP_E2E:-}" ]] || rm -rf "$WORK"
}
trap cleanup EXIT
for cmd in Xvfb xdotool convert compare import node; do
  command -v "$cmd" >/dev/null || { echo "e2e: $cmd is missing"; exit 1; }
done
source "$SRC/tests/e2e/xvfb.sh"
start_xvfb 1280x1024
if command -v evilwm >/dev/null; then
  evilwm -fn fixed >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
fi
failed=0
fail() { echo "e2e: $*"; failed=1; }

# The screens as the headless tour draws them. The consent is agreed in the writable folder first.
cat >"$WORK/ref.txt" <<'EOF'
wait 0.1
tap 68 22
wait 1.2
shot menu
tap 50 23
wait 1.5
shot hub
tap 50 63
wait 1.5
shot list
tap 32 84
type long
tap 79 84
wait 1.5
shot searched
EOF
"$APP" --headless --assets "$ASSETS" --writable "$WORK/wref" --script "$WORK/ref.txt" --screenshots "$WORK/ref" >/dev/null 2>&1
printf 'wait 0.1\ntap 68 22\nwait 1.2\n' >"$WORK/agree.txt"
"$APP" --headless --assets "$ASSETS" --writable "$WORK/w" --script "$WORK/agree.txt" >/dev/null 2>&1

# shows REF WITHIN [GEOMETRY]: the window's picture (the window cut to GEOMETRY and scaled to
# 480 x 800, or the whole window) comes to look like reference REF within WITHIN s. A picture
# scaled back to 480 x 800 is a little blurred: it is allowed more.
shows() {
  wait_for "$2" window_like "$WORK/ref/$1.png" "$([[ -n "${3:-}" ]] && echo 0.12 || echo 0.06)" "${3:-}" >/dev/null
}
# The mean brightness (0-1) of a region of the window.
mean_of() { import -window "$WIN" "$WORK/m.png" 2>/dev/null && convert "$WORK/m.png" -crop "$1" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# The picture's place in the window as it is now (480 x 800 fitted to its height).
picture_crop() {
  xdotool getwindowgeometry "$WIN" | awk '/Geometry/ { split($2, g, "x"); w = int(g[2] * 480 / 800);
    if (w > g[1]) { h = int(g[1] * 800 / 480); printf "%dx%d+0+%d", g[1], h, int((g[2] - h) / 2) }
    else printf "%dx%d+%d+0", w, g[2], int((g[1] - w) / 2) }'
}
click_at() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }

echo "e2e: 1. Backspace after a search, then Escape"
SDL_AUDIODRIVER=dummy "$APP" --window --assets "$ASSETS" --writable "$WORK/w" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WIN=$(xdotool search --sync --name Fablewick | head -n1)
shows menu 20 || fail "the menu never showed"
click_at 240 616 # start
shows hub 10 || fail "the hub never showed"
click_at 240 296 # stories
shows list 10 || fail "the story list never showed"
click_at 154 128 # the search box
xdotool type --window "$WIN" long
click_at 379 128 # search
shows searched 10 || fail "the search for long never showed"
xdotool key --window "$WIN" BackSpace
# Backspace must not start the 1 s fade to the hub: after 1.5 s the list must still show.
if shows hub 1.5; then fail "Backspace left the story list"; fi
shows searched 1 || fail "the story list did not stay after Backspace"
xdotool key --window "$WIN" Escape
shows hub 5 || fail "Escape did not go back to the hub"

echo "e2e: 2. resized to 1000 x 900 and fullscreen"
xdotool windowsize "$WIN" 1000 900
# 480 x 800 in 1000 x 900: 540 x 900 at x 230, bars of 230 px on either side.
shows hub 5 540x900+230+0 || fail "the resized window does not show the hub in its aspect"
bars=$(mean_of 220x900+0+0)
awk -v m="$bars" 'BEGIN { exit !(m < 0.02) }' || fail "the left bar is not plain black ($bars)"
click_at 500 333 # stories: 50 % across, 63 % up the picture
shows searched 5 540x900+230+0 || fail "a click in the resized window did not open the story list"
xdotool key --window "$WIN" Escape
shows hub 5 540x900+230+0 || fail "Escape in the resized window"
if [[ -n "$WM_PID" ]]; then
  xdotool key --window "$WIN" F11
  # 1280 x 1024: 614 x 1024 at x 333.
  shows hub 5 614x1024+333+0 || fail "F11 did not show the hub fullscreen in its aspect"
  xdotool key --window "$WIN" F11
else
  echo "e2e: no window manager here; fullscreen not checked"
fi

echo "e2e: 3. quitting"
xdotool key --window "$WIN" Escape # hub -> menu
shows menu 5 "$(picture_crop)" || fail "Escape on the hub did not show the menu"
t0=$(date +%s.%N)
xdotool key --window "$WIN" Escape
code=0
wait "$APP_PID" || code=$?
t1=$(date +%s.%N)
APP_PID=""
took=$(awk -v a="$t1" -v b="$t0" 'BEGIN { printf "%.3f", a - b }')
echo "e2e: the app ended ${took} s after Escape on the menu (code $code)"
[[ $code == 0 ]] || fail "exit code $code"
awk -v t="$took" 'BEGIN { exit !(t <= 0.3) }' || fail "quitting took ${took} s"
SDL_AUDIODRIVER=dummy "$APP" --window --assets "$ASSETS" --writable "$WORK/w" >"$WORK/app2.log" 2>&1 &
APP_PID=$!
WIN=$(xdotool search --sync --name Fablewick | head -n1)
shows menu 20 || fail "the menu never showed again"
xdotool windowclose "$WIN"
code=0
wait "$APP_PID" || code=$?
APP_PID=""
[[ $code == 0 ]] || fail "a window closed from outside: exit code $code"
if grep -q "X Error" "$WORK/app2.log"; then fail "a window closed from outside: X error"; cat "$WORK/app2.log"; fi

echo "e2e: 4. the player's time with the wall clock"
cat >"$WORK/play.txt" <<'EOF'
wait 2
tap 50 23
wait 1.5
tap 50 63
wait 1.5
tap 50 75
wait 2.5
dump a
wait 2
dump b
EOF
for driver in dummy none-here; do
  t0=$(date +%s.%N)
  SDL_AUDIODRIVER=$driver "$APP" --window --assets "$ASSETS" --writable "$WORK/w" --script "$WORK/play.txt" \
    --screenshots "$WORK/play-$driver" >"$WORK/play-$driver.log" 2>&1 || fail "$driver: the player run failed"
  result=$(node -e '
    const fs = require("fs");
    const rec = (n) => JSON.parse(fs.readFileSync(process.argv[1] + "/" + n + ".json")).audio.recordings[0] || {};
    const a = rec("a"), b = rec("b");
    const label = (n) => { let t = ""; const walk = (x) => { if (/^\d\d:\d\d \/ \d\d:\d\d$/.test(x.text || "")) t = x.text; (x.children || []).forEach(walk); };
      walk(JSON.parse(fs.readFileSync(process.argv[1] + "/" + n + ".json")).nodes); return t; };
    console.log(`${b.position - a.position} ${a.duration} ${label("a")}|${label("b")}`);' "$WORK/play-$driver")
  read -r moved duration labels <<<"$result"
  echo "e2e: $driver: the recording moved ${moved} s over a wait of 2 s (length ${duration} s; labels ${labels})"
  awk -v m="$moved" 'BEGIN { exit !(m > 1.7 && m < 2.3) }' || fail "$driver: the recording did not follow the clock"
  [[ "${labels%%|*}" != "${labels##*|}" && "$labels" != "|" ]] || fail "$driver: the time label did not change"
done

[[ $failed == 0 ]] && echo "e2e: desktop window passed" || { echo "e2e: failures above"; cat "$WORK/app.log"; exit 1; }
