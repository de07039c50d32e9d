#!/usr/bin/env bash
# End to end: the real program in a real window under Xvfb, with no script, driven by xdotool as a
# person would: menu, the three forms, hub, the stories (list, player, play settings), the
# dictionary (search, detail), the puzzle (level selection, a level), and back out with Escape
# until the app ends itself. At 480 x 800 and at 720 x 1600: every screen is kept as a screenshot
# (BUILD/shots/window/WxH/), must be a real frame of the window's size, and must differ from the
# screen before it (the click did something); an Escape from a form must bring the menu back.
# Real time, measured from outside at 480 x 800: the 1 s fade into the hub lasts about 1 s of wall
# time; and a scripted window run (the real clock, the recording on SDL_mixer with the dummy
# audio driver) sees a story recording of about 10 s end after about its length of wall time.
set -euo pipefail
BUILD=${1:?usage: features_window_e2e.sh BUILD_DIR}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
APP="$BUILD/fablewick"
ASSETS="$SRC/build/assets"
SHOTS="$BUILD/shots/window"
WORK=$(mktemp -d)
XVFB_PID="" APP_PID=""
cleanup() {
  for pid in "$APP_PID" "$XVFB_PID"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

for cmd in Xvfb xdotool convert compare import jq; do
  command -v "$cmd" >/dev/null || { echo "e2e: $cmd is missing"; exit 1; }
done
source "$SRC/tests/e2e/xvfb.sh"
start_xvfb 720x1600

failed=0
fail() { echo "e2e: FAIL $*"; failed=1; }
now() { date +%s.%N; }
# RMSE between two images, 0 (same) to 1.
rmse() { { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p'; }
below() { awk -v a="${1:-1}" -v b="$2" 'BEGIN { exit !(a < b) }'; }

W=0 H=0 WIN="" PREV=""
# Window pixels from the layouts' percents (x from the left, y from the bottom).
px() { awk -v p="$1" -v s="$2" 'BEGIN { printf "%d", p * s / 100 }'; }
py() { awk -v p="$1" -v s="$2" 'BEGIN { printf "%d", s - p * s / 100 }'; }
tap() { xdotool mousemove --window "$WIN" "$(px "$1" $W)" "$(py "$2" $H)" click 1; }
drag() { # x1 y1 x2 y2: press, move in 10 steps over about 0.4 s, release
  xdotool mousemove --window "$WIN" "$(px "$1" $W)" "$(py "$2" $H)" mousedown 1
  for i in $(seq 1 10); do
    xdotool mousemove --window "$WIN" "$(px "$(awk -v a="$1" -v b="$3" -v i=$i 'BEGIN { print a + (b - a) * i / 10 }')" $W)" \
      "$(py "$(awk -v a="$2" -v b="$4" -v i=$i 'BEGIN { print a + (b - a) * i / 10 }')" $H)"
    sleep 0.04
  done
  xdotool mouseup 1
}
back() { xdotool key --window "$WIN" Escape; }
# snap NAME: keeps the window's frame as NAME.png; it must be a real frame of the window's size
# and (unless told "same") differ from the screen before it.
snap() {
  local name=$1 f="$SHOTS/${W}x${H}/$1.png"
  import -window "$WIN" "$f"
  local size spread
  size=$(convert "$f" -format '%wx%h' info:)
  spread=$(convert "$f" -colorspace Gray -format '%[fx:standard_deviation]' info:)
  [[ "$size" == "${W}x${H}" ]] || fail "$name.png has size $size"
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "$name.png is flat"
  if [[ -n "$PREV" && "${2:-}" != "same" ]]; then
    below "$(rmse "$f" "$PREV")" 0.005 && fail "$name looks the same as the screen before it"
  fi
  PREV=$f
  echo "e2e: ${W}x${H} $name"
}
# like NAME REF: the screen now looks like the kept screenshot REF (the menu's title and fireworks
# move, so the same screen differs by up to about 0.08; another screen by 0.3 and more).
like() {
  local f="$SHOTS/${W}x${H}/$1.png" r
  r=$(rmse "$f" "$SHOTS/${W}x${H}/$2.png")
  below "$r" 0.15 || fail "$1 is not $2 again (RMSE $r)"
}

# The screens of the walk as the headless program draws them at the window's size: what the walk
# waits for after each step before it keeps the window's frame.
REF_SCRIPT='wait 5
shot consent
tap 68 22
wait 1.3
shot menu
tap 91 52
wait 1.5
shot form_feedback
back
wait 1.5
shot menu_after_feedback
tap 91 40
wait 1.5
shot form_account_update
back
wait 1.5
shot menu_after_account_update
tap 91 46
wait 1.5
shot form_del_account
back
wait 1.5
shot menu_after_del_account
tap 50 23
wait 1.5
shot hub
tap 50 63
wait 1.5
shot story_list
tap 50 36
wait 2
shot story_player
tap 90 7
wait 1.5
shot play_settings
tap 73 10
wait 1.5
shot story_player_after_settings
tap 9 71
wait 1.5
shot story_list_again
back
wait 1.5
shot hub_after_stories
tap 50 34
wait 1.5
shot dictionary
tap 40 69
wait 0.3
erase 4
type 画
tap 78 69
wait 0.8
shot dictionary_results
tap 40 52
wait 1.5
shot idiom_detail
back
wait 1.5
shot dictionary_back
back
wait 1.5
shot hub_after_dictionary
drag 50 30 50 70 0.4
wait 1.5
shot hub_scrolled
tap 50 27
wait 1.5
shot level_selection
tap 12 80
wait 1.5
shot puzzle_level_1
back
wait 1.5
shot level_selection_back
back
wait 1.5
shot hub_after_puzzle
back
wait 1.5
shot menu_at_the_end'
references() { # WxH
  printf '%s\n' "$REF_SCRIPT" >"$WORK/ref.txt"
  "$APP" --headless --size "$1" --assets "$ASSETS" --writable "$WORK/wref$1" --script "$WORK/ref.txt" \
    --screenshots "$WORK/ref$1" >"$WORK/ref$1.log" 2>&1 || { fail "the headless references at $1"; cat "$WORK/ref$1.log"; }
}
# shows REF [LIMIT]: waits until the window looks like the headless reference REF (RMSE below
# LIMIT, 0.015 unless given: the screens that move or shuffle need more) and the transition into
# it has ended. When it never does, says so and goes on: the snap that follows judges the screen.
shows() {
  wait_for 20 window_settled_like "$WORK/ref${W}x${H}/$1.png" "${2:-0.015}" >/dev/null ||
    echo "e2e: ${W}x${H}: the window did not come to look like the headless $1 within 20 s"
}
# The menu's title and fireworks move and the puzzle's tiles are shuffled anew: a window and a
# headless run differ by up to about 0.08 there, another screen by 0.25 and more.
MOVING=0.12

walk() { # WxH
  W=${1%x*} H=${1#*x} PREV=""
  rm -rf "$SHOTS/$1" && mkdir -p "$SHOTS/$1"
  references "$1"
  "$APP" --window --size "$1" --assets "$ASSETS" --writable "$WORK/w$1" >"$WORK/app$1.log" 2>&1 &
  APP_PID=$!
  WIN=$(xdotool search --sync --name Fablewick | head -n1)
  shows consent 0.05 && snap consent # loading, then the first start's consent dialog
  tap 68 22 && shows menu $MOVING && snap menu # agree
  # The three forms behind the menu's buttons, each left with the back key.
  tap 91 52 && shows form_feedback 0.03 && snap form_feedback
  back && shows menu_after_feedback $MOVING && snap menu_after_feedback && like menu_after_feedback menu
  tap 91 40 && shows form_account_update && snap form_account_update
  back && shows menu_after_account_update $MOVING && snap menu_after_account_update && like menu_after_account_update menu
  tap 91 46 && shows form_del_account && snap form_del_account
  back && shows menu_after_del_account $MOVING && snap menu_after_del_account && like menu_after_del_account menu
  if [[ $W == 480 ]]; then
    # The fade into the hub, watched from outside: frames until it no longer changes.
    local start t frames=0
    start=$(now)
    tap 50 23
    mkdir -p "$WORK/fade"
    while below "$(awk -v a="$(now)" -v b="$start" 'BEGIN { print a - b }')" 2.5; do
      t=$(awk -v a="$(now)" -v b="$start" 'BEGIN { printf "%.3f", a - b }')
      import -window "$WIN" "$WORK/fade/$t.png" 2>/dev/null || true
      frames=$((frames + 1))
    done
    snap hub
    # The fade ends at the first frame that is the hub; before it, a frame that is neither the
    # menu nor the hub (the darkened screen) shows that it faded rather than cut.
    local ended="" dark=""
    for f in $(ls "$WORK/fade" | sort -n); do
      t=${f%.png}
      if below "$(rmse "$WORK/fade/$f" "$SHOTS/${W}x${H}/hub.png")" 0.03; then
        ended=$t
        break
      fi
      below "$(rmse "$WORK/fade/$f" "$SHOTS/${W}x${H}/menu.png")" 0.15 || dark=$t
    done
    echo "e2e: the fade into the hub: a dark frame at ${dark:-?} s, the hub at ${ended:-?} s after the click ($frames frames watched)"
    [[ -n "$dark" ]] || fail "no frame between the menu and the hub: no fade"
    if [[ -n "$ended" ]]; then
      awk -v e="$ended" 'BEGIN { exit !(e > 0.9 && e < 1.7) }' || fail "the 1 s fade took $ended s of wall time"
    else
      fail "the hub never showed"
    fi
  else
    tap 50 23 && shows hub && snap hub
  fi
  # Stories: the list, a story, its play settings, back to the list, back to the hub.
  tap 50 63 && shows story_list && snap story_list
  # The player's time label moves with its recording.
  tap 50 36 && shows story_player 0.04 && snap story_player
  tap 90 7 && shows play_settings && snap play_settings
  tap 73 10 && shows story_player_after_settings 0.04 && snap story_player_after_settings
  tap 9 71 && shows story_list_again && snap story_list_again
  back && shows hub_after_stories && snap hub_after_stories && like hub_after_stories hub
  # Dictionary: a search for 画, an idiom, back to the search, back to the hub.
  tap 50 34 && shows dictionary && snap dictionary
  # The box has focus once its caret shows.
  tap 40 69 && { wait_for 3 window_unlike "$WORK/ref${W}x${H}/dictionary.png" 0.003 >/dev/null || true; }
  xdotool key --delay 40 End BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 40 '画' && tap 78 69 && shows dictionary_results && snap dictionary_results
  tap 40 52 && shows idiom_detail && snap idiom_detail
  back && shows dictionary_back && snap dictionary_back && like dictionary_back dictionary_results
  back && shows hub_after_dictionary && snap hub_after_dictionary same
  # Puzzle: the hub's list up to its entry, the level selection, level 1, back twice.
  drag 50 30 50 70 && shows hub_scrolled && snap hub_scrolled
  tap 50 27 && shows level_selection && snap level_selection
  tap 12 80 && shows puzzle_level_1 $MOVING && snap puzzle_level_1
  back && shows level_selection_back && snap level_selection_back && like level_selection_back level_selection
  back && shows hub_after_puzzle && snap hub_after_puzzle
  # Out: hub, then the menu's back key ends the app.
  back && shows menu_at_the_end $MOVING && snap menu_at_the_end same && like menu_at_the_end menu
  back
  local code=""
  if wait_for 5 process_ended "$APP_PID" >/dev/null; then
    wait "$APP_PID" && code=0 || code=$?
  fi
  [[ "$code" == 0 ]] || { fail "the app did not end with code 0 (${code:-still running})"; cat "$WORK/app$1.log"; kill "$APP_PID" 2>/dev/null || true; }
  APP_PID=""
}

walk 480x800
walk 720x1600

echo "e2e: real time: the last 10 s of a story recording on the mixer end after 10 s of wall time"
# The fifth story of the list; the headless program (virtual clock) tells its recording's length
# and where its slider is. A press on the bar seeks to 10 s before the end.
opening='wait 5
tap 68 22
wait 1.3
tap 50 23
wait 1.5
tap 50 63
wait 1.5
tap 50 36
wait 2
dump a'
printf '%s\n' "$opening" >"$WORK/rec.txt"
"$APP" --headless --assets "$ASSETS" --writable "$WORK/wrec" --script "$WORK/rec.txt" --screenshots "$WORK/rec" \
  >"$WORK/rec.log" 2>&1 || { fail "the headless run failed"; cat "$WORK/rec.log"; }
rec='.audio.recordings[0]'
duration=$(jq -r "$rec.duration // empty" "$WORK/rec/a.json" 2>/dev/null || true)
slider=$(jq -r '[.nodes | .. | objects | select(.kind? == "Slider") | .box][0] | "\(.[0]) \(.[1]) \(.[2]) \(.[3])"' "$WORK/rec/a.json" 2>/dev/null || true)
if [[ -z "$duration" || -z "$slider" ]]; then
  fail "no recording played, or no slider"
else
  read -r sx sy sw sh <<<"$slider"
  tapx=$(awk -v x="$sx" -v w="$sw" -v d="$duration" 'BEGIN { printf "%.2f", x + w * (d - 10) / d }')
  tapy=$(awk -v y="$sy" -v h="$sh" 'BEGIN { printf "%.2f", y + h / 2 }')
  printf '%s\ntap %s %s\nwait 0.2\ndump s\nwait 9\ndump b\nwait 2\ndump c\n' "$opening" "$tapx" "$tapy" >"$WORK/rec2.txt"
  start=$(now)
  timeout 120 "$APP" --window --assets "$ASSETS" --writable "$WORK/wrec2" --script "$WORK/rec2.txt" \
    --screenshots "$WORK/rec2" >"$WORK/rec2.log" 2>&1 || { fail "the scripted run failed"; cat "$WORK/rec2.log"; }
  wall=$(awk -v a="$(now)" -v b="$start" 'BEGIN { printf "%.2f", a - b }')
  file=$(jq -r "$rec.path" "$WORK/rec2/s.json")
  left=$(jq -r "$rec | .duration - .position" "$WORK/rec2/s.json")
  b_state=$(jq -r "$rec.state" "$WORK/rec2/b.json") b_left=$(jq -r "$rec | .duration - .position" "$WORK/rec2/b.json")
  c_state=$(jq -r "[.audio.recordings[] | select(.path == \"$file\") | .state][0] // \"gone\"" "$WORK/rec2/c.json")
  printf 'e2e: %s (%.2f s) seeked to %.2f s before its end; 9 s later %s with %.2f s left; 2 s later %s (the run: %s s of wall time)\n' \
    "$file" "$duration" "$left" "$b_state" "$b_left" "$c_state" "$wall"
  awk -v l="$left" 'BEGIN { exit !(l > 9.3 && l < 10.7) }' || fail "the press on the bar left $left s, not 10 s"
  awk -v l="$left" -v b="$b_left" 'BEGIN { g = l - b; exit !(g > 8.5 && g < 9.5) }' ||
    fail "the recording moved $(awk -v l="$left" -v b="$b_left" 'BEGIN { print l - b }') s in 9 s of wall time"
  [[ "$b_state" == playing ]] || fail "a second before its end the recording is $b_state"
  [[ "$c_state" != playing ]] || fail "a second after its end the recording still plays"
fi

[[ $failed == 0 ]] && echo "e2e: every feature in the window at both sizes passed" || { echo "e2e: failures above"; exit 1; }
