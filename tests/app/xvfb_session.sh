# Sourced by the tests that run the real program under Xvfb with xdotool: `fail`, a work folder
# ($work) removed at exit together with the program ($app_pid) and the X server, and
# `start_xvfb`, which starts Xvfb on a free display and exports DISPLAY. A test is skipped
# (exit 77) only when Xvfb is missing or cannot start.
fail() { echo "FAIL: $*"; exit 1; }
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
