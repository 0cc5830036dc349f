# Sourced by the tests that run the real program under Xvfb with xdotool: `fail` (unless the test
# has its own), a work folder ($work) removed at exit together with the program ($app_pid) and
# the X server, `start_xvfb`, which starts Xvfb on a free display and exports DISPLAY, and
# `answer_and_close`, the end of a run. A test is skipped (exit 77) only when Xvfb is missing or
# cannot start.
declare -F fail >/dev/null || fail() { echo "FAIL: $*"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/setup.sh installs it)"

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {
  # Xvfb picks a free display and writes its number to the given descriptor.
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 77; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Enter answers the finish message (window id $1); then the main window's close button (785, 8;
# the window at $X, $Y) must end the program with status 0.
answer_and_close() {
  xdotool windowfocus --sync "$1" key Return
  for _ in $(seq 40); do xdotool search --name '^Successful$' >/dev/null 2>&1 || break; sleep 0.25; done
  xdotool search --name '^Successful$' >/dev/null 2>&1 && fail "Enter did not close the finish message"
  xdotool mousemove $((X + 794)) $((Y + 17)) click 1
  for _ in $(seq 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$app_pid" 2>/dev/null && fail "the close button did not end the program"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "dorvane exited with $status"
}
