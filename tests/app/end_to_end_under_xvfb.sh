#!/usr/bin/env bash
# The real program on a real X server with real input: starts `dorvane <disc>` under Xvfb, clicks
# Start Converting with xdotool, waits for the finish message, checks that a playable MP4 of the
# right name was written, answers the message with Enter and closes the window with its close
# button. Exit 77 (skipped) only when Xvfb cannot start.
# usage: end_to_end_under_xvfb.sh <dorvane> <DVD folder>
set -u
program=$1
disc=$2

fail() { echo "FAIL: $*"; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/setup.sh installs it)"
[ -d "$disc/VIDEO_TS" ] || fail "no test disc at $disc"
source "$(dirname "$0")/xvfb_session.sh"

"$program" "$disc" >"$work/program.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Dorvane$' | head -n1)
[ -n "$window" ] || fail "the main window did not appear: $(cat "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 827 ] && [ "$HEIGHT" = 629 ] || fail "main window is ${WIDTH}x${HEIGHT}, not 827x629"

# Start Converting sits at (727, 547), 68 x 68 in the window. The disc given on the command line
# loads right after the window shows; a click before the rows exist does nothing, so click again.
finished=
for attempt in 1 2 3 4 5; do
  xdotool mousemove $((X + 761)) $((Y + 581)) click 1
  for i in $(seq 120); do
    finished=$(xdotool search --name '^Successful$' 2>/dev/null | head -n1)
    [ -n "$finished" ] && break 2
    busy=$(xdotool search --name '^Converting$' 2>/dev/null | head -n1)
    [ -z "$busy" ] && [ "$i" -gt 6 ] && break   # nothing running: try the click again
    sleep 0.5
  done
done
[ -n "$finished" ] || fail "no finish message appeared: $(tail -5 "$work/program.log")"

shopt -s nullglob
files=("$work"/out/*_Title01.01.mp4)
[ ${#files[@]} -eq 1 ] || fail "expected one <label>_Title01.01.mp4, found: $(ls "$work/out")"
file=${files[0]}
streams=$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$file" | sort | tr '\n' ' ')
[ "$streams" = "aac mpeg4 " ] || fail "$file holds '$streams', not MPEG-4 video and AAC audio"
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$file")
awk -v d="$duration" 'BEGIN { exit !(d > 11.5 && d < 12.5) }' || fail "$file lasts $duration s, not about 12 s"
errors=$(ffmpeg -v error -i "$file" -f null - 2>&1)
[ -z "$errors" ] || fail "$file does not decode cleanly: $errors"

close_after_finish "$finished"
echo "PASS: $(basename "$file") written and played; the program ended by its close button"
