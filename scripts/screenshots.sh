#!/usr/bin/env bash
# Starts Dorvane under Xvfb and saves PNG screenshots of the main window (idle; playing a
# preview; with a disc loaded; with the source list expanded; with a cell's chooser open; converting, with the progress window over it), of the
# about box and of a message box.
# usage: scripts/screenshots.sh [output folder (default: build/screenshots)]
# Needs a build (scripts/build.sh) and the generated test discs (ctest -R make_test_discs, or
# tests/data/make_test_discs.sh build/test-discs); uses Xvfb, xdotool and ffmpeg's x11grab.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DORVANE_BUILD:-build}
out=$(realpath -m "${1:-$build/screenshots}")
program=$build/tools/dorvane
discs=$(realpath "$build/test-discs")
[ -x "$program" ] || { echo "build first: $program is missing"; exit 1; }
[ -d "$discs/ntsc_4x3/VIDEO_TS" ] || bash tests/data/make_test_discs.sh "$discs" >/dev/null
mkdir -p "$out"

work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1100x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb
export DORVANE_HOME="$work/home"
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$DORVANE_HOME"
printf '[Output Folder]\nValue=%s/out/\n' "$work" > "$DORVANE_HOME/Option.ini"

# The window's rectangle on the screen, grown by a margin so its shape shows.
grab() {  # grab <file> <window id>
  eval "$(xdotool getwindowgeometry --shell "$2")"
  local m=16
  ffmpeg -loglevel error -y -f x11grab -video_size $((WIDTH + 2 * m))x$((HEIGHT + 2 * m)) \
    -i "$DISPLAY+$((X - m)),$((Y - m))" -frames:v 1 "$1"
  echo "wrote $1"
}
start() {  # start [disc]: runs the program and waits for its window
  "$program" "$@" >"$work/program.log" 2>&1 &
  pids+=($!)
  window=$(timeout 20 xdotool search --sync --name '^Dorvane$' | head -n1)
  xdotool mousemove 0 0
}
stop() { kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; unset 'pids[-1]'; }

start
sleep 6  # the start-up picture fades in over 5.2 s
grab "$out/main-idle.png" "$window"
# The about box, from the About button.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 120)) $((Y + 565)) click 1
about=$(timeout 10 xdotool search --sync --name '^About Dorvane$' | head -n1)
sleep 0.3
grab "$out/about.png" "$about"
stop

# A running preview: Play (355, 313; 21 x 21) plays the selected longest title into the pane over
# the start-up picture; the seek bar and the range slider sit under it. The test discs are dark
# greys, so the preview plays a colourful disc made once for the purpose. Its title is two
# minutes long, so that its conversion is still running when the progress window is shot.
colour_disc=$(realpath -m "$build/screenshot-disc-2min")
if [ ! -d "$colour_disc/VIDEO_TS" ]; then
  ffmpeg -loglevel error -y -f lavfi -i "testsrc2=size=720x480:rate=30000/1001" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000" -t 120 -target ntsc-dvd -aspect 4:3 "$work/colour.mpg"
  VIDEO_FORMAT=NTSC dvdauthor -o "$colour_disc" -t "$work/colour.mpg" >/dev/null 2>&1
  VIDEO_FORMAT=NTSC dvdauthor -o "$colour_disc" -T >/dev/null 2>&1
fi
start "$colour_disc"
sleep 2
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 365)) $((Y + 323)) click 1
xdotool mousemove 0 0
sleep 2.5
grab "$out/main-preview.png" "$window"
xdotool mousemove $((X + 390)) $((Y + 323)) click 1  # Stop
# Start Converting: the shot waits for the progress window and for its first reports (every half
# second); the two-minute title takes several seconds to convert, so the bar is seen moving.
xdotool mousemove $((X + 761)) $((Y + 581)) click 1
xdotool mousemove 0 0
for _ in $(seq 100); do xdotool search --name '^Converting$' >/dev/null 2>&1 && break; sleep 0.05; done
sleep 1.2
grab "$out/main-converting.png" "$window"
stop

start "$discs/two_sets"
sleep 2
grab "$out/main-disc-loaded.png" "$window"
# The source list with the first title opened on its chapters: a click on its name selects it and
# the keypad's + expands it.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 200)) $((Y + 378)) click 1
sleep 0.3
xdotool key KP_Add
xdotool mousemove 0 0
sleep 0.3
grab "$out/main-list-expanded.png" "$window"
# The first row's "Audio Track" chooser dropped down, then cancelled with Escape.
xdotool mousemove $((X + 579)) $((Y + 378)) click 1
xdotool mousemove 0 0
sleep 0.5
grab "$out/main-list-chooser.png" "$window"
xdotool key Escape
sleep 0.3
# Three titles converted: besides the longest title, already ticked, tick the first and the last
# (select each by its name, tick it with the space bar), then start; the finish message is shot.
eval "$(xdotool getwindowgeometry --shell "$window")"
for row_y in 378 418; do
  xdotool mousemove $((X + 200)) $((Y + row_y)) click 1
  sleep 0.2
  xdotool key space
done
xdotool mousemove $((X + 761)) $((Y + 581)) click 1
xdotool mousemove 0 0
for _ in $(seq 200); do box=$(xdotool search --name '^Successful$' 2>/dev/null | head -n1) && [ -n "$box" ] && break; sleep 0.1; done
grab "$out/message-box.png" "$box"
stop
