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

for cmd in Xvfb xdotool xclip convert compare import; do
  command -v "$cmd" >/dev/null || { echo "e2e: $cmd is missing"; exit 1; }
done
source "$SRC/tests/e2e/xvfb.sh"
start_xvfb

"$SERVER" "$WORK/server.log" >"$WORK/port.txt" 2>"$WORK/server.err" &
SERVER_PID=$!
wait_for 5 test -s "$WORK/port.txt" >/dev/null || true
PORT=$(head -n1 "$WORK/port.txt")
[[ -n "$PORT" ]] || { echo "e2e: the local server did not start"; cat "$WORK/server.err"; exit 1; }

echo "e2e: the feedback form on $DISPLAY against 127.0.0.1:$PORT"
# The screens as the headless program draws them, to know when the window shows each.
printf 'wait 5\nshot consent\ntap 68 22\nwait 1.3\nshot menu\ntap 91 52\nwait 1.5\nshot form\n' >"$WORK/ref.txt"
"$APP" --headless --assets "$ASSETS" --writable "$WORK/wref" --script "$WORK/ref.txt" --screenshots "$WORK/ref" \
  >/dev/null 2>&1
"$APP" --window --assets "$ASSETS" --writable "$WORK/w" --server-base "http://127.0.0.1:$PORT" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WIN=$(xdotool search --sync --name Fablewick | head -n1)
# Window pixels from the top left; the layouts' percents are of 480 x 800 from the bottom.
click() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }
# await WHAT SECONDS CONDITION...: waits for the condition; says what never came, and goes on.
await() {
  local what=$1 within=$2
  shift 2
  wait_for "$within" "$@" >/dev/null || echo "e2e: $what did not come within $within s"
}
clipboard_holds() { [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$1" ]]; }
await "the consent dialog" 20 window_like "$WORK/ref/consent.png" 0.05 # loading, then the first start's dialog
click 326 624     # agree (68 %, 22 %)
await "the menu" 10 window_like "$WORK/ref/menu.png" 0.2
click 437 384     # feedback (91 %, 52 %), then a 1 s fade
await "the form" 10 window_settled_like "$WORK/ref/form.png" 0.03
click 240 360     # the text box (50 %, 55 %): its caret shows once it has focus
await "the caret" 3 window_unlike "$WORK/ref/form.png" 0.003
xdotool type --delay 40 'a&b=c+d% 成语'
await "the typed text" 5 window_unlike "$WORK/ref/form.png" 0.03
xdotool key Return
printf '粘贴：画龙点睛' >"$WORK/clip.txt"
xclip -quiet -selection clipboard -i "$WORK/clip.txt" >/dev/null 2>&1 &
CLIP_PID=$!
await "the clipboard" 5 clipboard_holds '粘贴：画龙点睛'
import -window "$WIN" "$WORK/typed.png"
xdotool key ctrl+v
await "the pasted line" 5 window_unlike "$WORK/typed.png" 0.03
click 144 504     # submit (30 %, 37 %)
await "the request" 5 test -s "$WORK/server.log"

failed=0
echo "e2e: the server got: $(cat "$WORK/server.log" 2>/dev/null || echo nothing)"
[[ $(wc -l <"$WORK/server.log") == 1 ]] || { echo "e2e: not exactly one request"; failed=1; }
grep -qF '"path":"/app/addComment.php"' "$WORK/server.log" || { echo "e2e: wrong path"; failed=1; }
grep -qF '"fields":[["packge","com.brenmoor.fablewick"],["comment","a&b=c+d% 成语\n粘贴：画龙点睛"],["userid","' \
  "$WORK/server.log" || { echo "e2e: the typed and pasted text did not arrive intact"; failed=1; }

xdotool key Escape  # the form's back key: to the menu
await "the menu again" 10 window_settled_like "$WORK/ref/menu.png" 0.2
xdotool key Escape  # the menu's back key ends the app
code=""
if wait_for 5 process_ended "$APP_PID" >/dev/null; then
  wait "$APP_PID" && code=0 || code=$?
fi
APP_PID=""
[[ "$code" == 0 ]] || { echo "e2e: the app did not end with code 0 (${code:-still running})"; cat "$WORK/app.log"; failed=1; }
[[ $failed == 0 ]] && echo "e2e: forms window passed" || { echo "e2e: failures above"; exit 1; }
