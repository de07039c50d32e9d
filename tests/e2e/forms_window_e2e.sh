#!/usr/bin/env bash
# End to end: the feedback form in a real window under Xvfb, against a local server.
# xdotool clicks through the consent dialog into the form, types text with "&", "=", "+", "%" and
# Chinese characters through the keyboard map, a line break with Return, and pastes a second line
# from the clipboard (xclip) with Ctrl+V; then it submits. The server's own record must hold that
# text exactly, with the package id and a user id, and Escape twice must end the app with code 0.
# Xvfb has no input method, so composition (an IME's preedit text) is not exercised here.
set -euo pipefail
BUILD=${1:?usage: forms_window_e2e.sh BUILD_DIR}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
APP="$BUILD/fablewick"
SERVER="$BUILD/tests/http_echo_server"
ASSETS="$SRC/build/assets"
WORK=$(mktemp -d)
XVFB_PID="" SERVER_PID="" APP_PID="" CLIP_PID=""
cleanup() {
  for pid in "$CLIP_PID" "$APP_PID" "$SERVER_PID" "$XVFB_PID"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

for cmd in Xvfb xdotool xclip; do
  command -v "$cmd" >/dev/null || { echo "e2e: $cmd is missing"; exit 1; }
done
source "$SRC/tests/e2e/xvfb.sh"
start_xvfb

"$SERVER" "$WORK/server.log" >"$WORK/port.txt" 2>"$WORK/server.err" &
SERVER_PID=$!
for _ in $(seq 1 50); do [[ -s "$WORK/port.txt" ]] && break; sleep 0.1; done
PORT=$(head -n1 "$WORK/port.txt")
[[ -n "$PORT" ]] || { echo "e2e: the local server did not start"; cat "$WORK/server.err"; exit 1; }

echo "e2e: the feedback form on $DISPLAY against 127.0.0.1:$PORT"
"$APP" --window --assets "$ASSETS" --writable "$WORK/w" --server-base "http://127.0.0.1:$PORT" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WIN=$(xdotool search --sync --name Fablewick | head -n1)
# Window pixels from the top left; the layouts' percents are of 480 x 800 from the bottom.
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }
sleep 5           # loading, then the menu with the first start's consent dialog
click 326 624     # agree (68 %, 22 %)
sleep 0.8
click 437 384     # feedback (91 %, 52 %), then a 1 s fade
sleep 2
click 240 360     # the text box (50 %, 55 %)
sleep 0.5
xdotool type --delay 40 'a&b=c+d% 成语'
xdotool key Return
printf '粘贴：画龙点睛' >"$WORK/clip.txt"
xclip -quiet -selection clipboard -i "$WORK/clip.txt" >/dev/null 2>&1 &
CLIP_PID=$!
sleep 0.3
xdotool key ctrl+v
sleep 0.5
click 144 504     # submit (30 %, 37 %)
for _ in $(seq 1 50); do [[ -s "$WORK/server.log" ]] && break; sleep 0.1; done

failed=0
echo "e2e: the server got: $(cat "$WORK/server.log" 2>/dev/null || echo nothing)"
[[ $(wc -l <"$WORK/server.log") == 1 ]] || { echo "e2e: not exactly one request"; failed=1; }
grep -qF '"path":"/app/addComment.php"' "$WORK/server.log" || { echo "e2e: wrong path"; failed=1; }
grep -qF '"fields":[["packge","com.brenmoor.fablewick"],["comment","a&b=c+d% 成语\n粘贴：画龙点睛"],["userid","' \
  "$WORK/server.log" || { echo "e2e: the typed and pasted text did not arrive intact"; failed=1; }

xdotool key Escape  # the form's back key: to the menu
sleep 1.8
xdotool key Escape  # the menu's back key ends the app
code=""
for _ in $(seq 1 50); do
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" && code=0 || code=$?
    break
  fi
  sleep 0.1
done
APP_PID=""
[[ "$code" == 0 ]] || { echo "e2e: the app did not end with code 0 (${code:-still running})"; cat "$WORK/app.log"; failed=1; }
[[ $failed == 0 ]] && echo "e2e: forms window passed" || { echo "e2e: failures above"; exit 1; }
