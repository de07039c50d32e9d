# Sourced by the window tests. start_xvfb starts Xvfb on a free display (Xvfb writes the number
# to the pipe once it is ready, -displayfd), exports DISPLAY and a silent SDL audio driver, and
# leaves the server's process id in XVFB_PID for the caller's clean-up. Needs $WORK. The screen is
# 480x800 unless given (start_xvfb 720x1600): a window larger than the screen is cut to it.
start_xvfb() {
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 "${1:-480x800}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  read -r -t 20 DISPLAY_NUMBER <&3 || { echo "e2e: Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
  export DISPLAY=":$DISPLAY_NUMBER"
  export SDL_AUDIODRIVER=dummy
}

# The window tests wait for what they need (a picture in the window, a file, a process that
# ended), never for a fixed time. wait_for SECONDS COMMAND [ARG...] runs COMMAND until it succeeds,
# about 20 times a second; then it prints the seconds that took (two decimals) and succeeds. After
# SECONDS it fails, having printed nothing.
wait_for() {
  local within=$1 start
  shift
  start=$(date +%s.%N)
  until "$@"; do
    awk -v a="$(date +%s.%N)" -v b="$start" -v w="$within" 'BEGIN { exit !(a - b > w) }' && return 1
    sleep 0.05
  done
  awk -v a="$(date +%s.%N)" -v b="$start" 'BEGIN { printf "%.2f", a - b }'
}

# RMSE (0 the same, 1 the most apart) between two pictures of one size; 1 when one cannot be read.
picture_rmse() {
  local r
  r=$({ compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p')
  echo "${r:-1}"
}

# window_like REF LIMIT [GEOMETRY]: the window $WIN looks like the picture REF now (RMSE below
# LIMIT): the whole window, or the part GEOMETRY (WxH+X+Y) scaled to REF's size. The capture is
# left in $WORK/now.png.
window_like() {
  local ref=$1 limit=$2 crop=${3:-}
  import -window "$WIN" "$WORK/now.png" 2>/dev/null || return 1
  if [[ -n "$crop" ]]; then
    convert "$WORK/now.png" -crop "$crop" +repage -resize "$(identify -format '%wx%h!' "$ref")" "$WORK/now.png"
  fi
  awk -v r="$(picture_rmse "$WORK/now.png" "$ref")" -v l="$limit" 'BEGIN { exit !(r < l) }'
}

# window_unlike PICTURE LIMIT: the window $WIN differs from PICTURE now (RMSE above LIMIT).
window_unlike() {
  import -window "$WIN" "$WORK/now.png" 2>/dev/null || return 1
  awk -v r="$(picture_rmse "$WORK/now.png" "$1")" -v l="$2" 'BEGIN { exit !(r > l) }'
}

# window_settled_like REF LIMIT: the window looks like REF on two captures 0.2 s apart, so that a
# transition into the screen has ended (its last frames can already look like it).
window_settled_like() {
  window_like "$1" "$2" || return 1
  sleep 0.2
  window_like "$1" "$2"
}

# process_ended PID: the process is gone (its exit code is then `wait PID`'s).
process_ended() { ! kill -0 "$1" 2>/dev/null; }
