#!/usr/bin/env bash
# End to end: the story player in the real program, in a real window under Xvfb, with its
# recordings on the SDL_mixer engine (the dummy audio driver: mixed in real time, heard nowhere).
# A tour script opens the first story; its dumps must show the recording playing and advancing,
# holding still while paused, and moved to half its length by a release on the slider's middle;
# the slider's thumb and the time label must move with it, and the screenshot must be a real frame.
set -euo pipefail
BUILD=${1:?usage: stories_window_e2e.sh BUILD_DIR}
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

for cmd in Xvfb jq convert; do
  command -v "$cmd" >/dev/null || { echo "e2e: $cmd is missing"; exit 1; }
done

# shellcheck source=xvfb.sh
source "$(dirname "$0")/xvfb.sh"
start_xvfb

echo "e2e: story player on $DISPLAY"
timeout 120 "$APP" --window --assets "$ASSETS" --writable "$WORK/w" \
  --script "$SRC/tests/e2e/stories_window_tour.txt" --screenshots "$WORK/shots" >"$WORK/app.log" 2>&1 ||
  { echo "e2e: the program failed"; cat "$WORK/app.log"; exit 1; }

failed=0
check() { # description, jq filter over the dumps (as $a, $b, ...), expected "true"
  local what=$1 filter=$2
  shift 2
  local result
  result=$(jq -n "$@" "$filter" 2>&1 || true)
  if [[ "$result" == "true" ]]; then echo "e2e: ok   $what"; else echo "e2e: FAIL $what ($result)"; failed=1; fi
}
d() { echo "--slurpfile $1 $WORK/shots/$2.json"; }
# The one recording of a dump, and the player's time label.
rec='.[0].audio.recordings[0]'
thumb='[.[0].nodes | .. | objects | select(.kind? == "Slider") | .children[] | select(.image? == "game629_sliderThumb.png" and .visible) | .position[0]][0]'
label='[.[0].nodes | .. | objects | select(.kind? == "Label") | .text? // "" | select(test("^[0-9]{2}:[0-9]{2} / "))][0]'

# shellcheck disable=SC2046
{
  check "the player is shown" '$a[0].scene == "Game629DetailSence"' $(d a playing_1)
  check "the recording plays on the mixer" "\$a | $rec | .state == \"playing\" and .duration > 10" $(d a playing_1)
  check "its position advances with the real clock" \
    "((\$b | $rec.position) - (\$a | $rec.position)) as \$gone | \$gone > 1.5 and \$gone < 3.5" \
    $(d a playing_1) $(d b playing_2)
  check "the time label moves" "(\$a | $label) != (\$b | $label) and (\$b | $label) != null" \
    $(d a playing_1) $(d b playing_2)
  check "the slider's thumb moves" "(\$b | $thumb) > (\$a | $thumb)" $(d a playing_1) $(d b playing_2)
  check "pause holds the position" \
    "(\$a | $rec.state) == \"paused\" and ((\$b | $rec.position) - (\$a | $rec.position) | fabs) < 0.05" \
    $(d a paused_1) $(d b paused_2)
  check "a release on the slider's middle seeks to half the recording" \
    "\$a | $rec | .state == \"playing\" and ((.position - .duration / 2) | fabs) < 1.0" $(d a seeked)
}

f="$WORK/shots/player.png"
if [[ -s "$f" ]]; then
  size=$(convert "$f" -format '%wx%h' info:)
  spread=$(convert "$f" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  echo "e2e: player.png $size spread $spread"
  [[ "$size" == "480x800" ]] || { echo "e2e: player.png has size $size"; failed=1; }
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "e2e: player.png is flat"; failed=1; }
else
  echo "e2e: no player.png"; failed=1
fi
[[ $failed == 0 ]] && echo "e2e: story player passed" || { echo "e2e: failures above"; cat "$WORK/app.log"; exit 1; }
