# Sourced by the scripts that run the real program on an X server of their own. Leaves:
#   $work          a temporary folder, removed on exit
#   $DISPLAY       a fresh Xvfb of 1280x900 on a free display, ended on exit
#   $DORVANE_HOME  $work/home, whose settings write the output into $work/out/
#   QT_QPA_PLATFORM=xcb, and no session D-Bus (the power guard and shut-down stay out of it)
# Set app_pid to the program's process id once it runs: it is ended on exit too.
# Exits 77 (skipped) when Xvfb is missing or cannot start.
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -p "$work/home" "$work/out"
printf '[Output Folder]\nValue=%s/out/\n' "$work" > "$work/home/Option.ini"
export DORVANE_HOME="$work/home" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS

# close_after_finish <finish message window>: Enter answers the finish message, then the main
# window's close button (785, 8; X and Y hold the window's place) ends the program, which must
# exit with 0. Uses the sourcing script's fail.
close_after_finish() {
  xdotool windowfocus --sync "$1" key Return
  for _ in $(seq 40); do xdotool search --name '^Successful$' >/dev/null 2>&1 || break; sleep 0.25; done
  xdotool search --name '^Successful$' >/dev/null 2>&1 && fail "Enter did not close the finish message"
  xdotool mousemove $((X + 794)) $((Y + 17)) click 1
  for _ in $(seq 40); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$app_pid" 2>/dev/null && fail "the close button did not end the program"
  wait "$app_pid"
  local status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "dorvane exited with $status"
}
