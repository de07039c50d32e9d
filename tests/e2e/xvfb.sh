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
