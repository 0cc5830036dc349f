#!/usr/bin/env bash
# The real program on a real X server with real input: opens the ntsc_4x3 test disc, unticks the
# title, opens it on its chapters and ticks chapter 2 with the list's keys, drags the range
# slider's left thumb 30 pixels to the right with the mouse (from 4.004 s to about 5.3 s),
# converts, and checks with ffprobe and ffmpeg that the file covers exactly the chosen range: its
# first picture is the grey of the second it starts in (not the white flash that opens the
# chapter), the next second's flash comes at the picture the new start puts it, and the file
# lasts from the new start to the chapter's end.
# Exit 77 (skipped) only when Xvfb cannot start.
# usage: range_drag_under_xvfb.sh <dorvane> <dorvane-cli> <ntsc_4x3 DVD folder>
set -u
program=$1
cli=$2
disc=$3

fail() { echo "FAIL: $*"; exit 1; }
command -v xdotool >/dev/null || fail "xdotool is not installed (scripts/setup.sh installs it)"
[ -d "$disc/VIDEO_TS" ] || fail "no test disc at $disc"
source "$(dirname "$0")/xvfb_session.sh"

# Where the chapter lies on the title, as the list and the slider get it from the disc.
read -r title_seconds chapter_start chapter_end < <("$cli" titles "$disc" --json | python3 -c '
import json, sys
title = json.load(sys.stdin)["title_sets"][0]["titles"][0]
chapter = title["chapters"][1]
print(title["duration"], chapter["start"], chapter["end"])') || fail "dorvane-cli could not list $disc"

# Output at the disc's own 29.97 frames a second, so output picture i is the disc's frame first + i.
printf '[Frame Rate]\nValue=3\n' >> "$work/home/Option.ini"
"$program" "$disc" >"$work/program.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Dorvane$' | head -n1)
[ -n "$window" ] || fail "the main window did not appear: $(cat "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT
sleep 3  # the disc given on the command line loads right after the window shows

# The list (34, 350; 745 x 153): a click on the first row's "Scene Spot" cell selects the title;
# space unticks it, keypad + shows its chapters, two Downs select chapter 2 and space ticks it.
xdotool mousemove $((X + 419)) $((Y + 378)) click 1
sleep 0.3
for key in space KP_Add Down Down space; do xdotool key "$key"; sleep 0.15; done

# The range slider (47, 315; 305 x 17) now spans the title with the chapter's thumbs. Its values
# map onto 305 - 26 pixels; the left thumb is 13 pixels wide from its value's pixel, and a drag
# moves the value by the pixels the mouse moves.
length=279
read -r press_x expected_start < <(awk -v d="$title_seconds" -v s="$chapter_start" -v L=$length 'BEGIN {
  p = int(L * s / d + 0.5); printf "%d %.6f\n", 47 + p + 6, (p + 30) * d / L }')
xdotool mousemove $((X + press_x)) $((Y + 323)) mousedown 1
sleep 0.2
for dx in 5 10 15 20 25 30; do xdotool mousemove $((X + press_x + dx)) $((Y + 323)); sleep 0.1; done
xdotool mouseup 1
# SHOT=<png> keeps a picture of the window after the drag, to look at when the test fails.
[ -n "${SHOT:-}" ] && ffmpeg -loglevel error -y -f x11grab -video_size 827x629 -i "$DISPLAY+$X,$Y" -frames:v 1 "$SHOT"
sleep 0.3

# Start Converting (727, 547; 68 x 68), then wait for the finish message.
xdotool mousemove $((X + 761)) $((Y + 581)) click 1
finished=
for _ in $(seq 240); do
  finished=$(xdotool search --name '^Successful$' 2>/dev/null | head -n1)
  [ -n "$finished" ] && break
  sleep 0.5
done
[ -n "$finished" ] || fail "no finish message appeared: $(tail -5 "$work/program.log"; ls "$work/out")"

shopt -s nullglob
files=("$work"/out/*_Title01.01_Chapter02.mp4)
[ ${#files[@]} -eq 1 ] || fail "expected one <label>_Title01.01_Chapter02.mp4, found: $(ls "$work/out")"
file=${files[0]}
[ "$(ls "$work/out" | wc -l)" -eq 1 ] || fail "the unticked title was converted too: $(ls "$work/out")"

# Luma at the centre of the first 30 pictures (2 x 2 pixels of YUV 4:2:0 = 6 bytes a picture).
lumas=$(ffmpeg -v error -i "$file" -frames:v 30 -vf "crop=2:2" -f rawvideo -pix_fmt yuv420p - |
        od -An -v -tu1 -w6 | awk '{ print $1 }' | tr '\n' ' ')
[ -n "$lumas" ] || fail "no pictures could be read from $file"
video_seconds=$(ffprobe -v error -select_streams v:0 -show_entries stream=duration -of csv=p=0 "$file")

python3 - "$expected_start" "$chapter_end" "$video_seconds" $lumas <<'EOF' || exit 1
import math, sys
start, end, video = (float(v) for v in sys.argv[1:4])
lumas = [int(v) for v in sys.argv[4:]]
frame = 1001 / 30000
# The first picture is the first one no more than half a frame before the start. The disc's
# frame n shows second floor(n * frame) in grey (luma 16 + 6 s), the first frame of each second
# a white flash.
first = math.ceil(start / frame - 0.5)
second = math.floor(first * frame)
next_flash = math.ceil((second + 1) / frame)
expected_first = 235 if first == math.ceil(second / frame) else 16 + 6 * second
problems = []
if abs(lumas[0] - expected_first) > 6:
    problems.append(f"first picture (frame {first}) has luma {lumas[0]}, not {expected_first}")
flash = next((i for i, y in enumerate(lumas) if i > 0 and y > 200), None)
if flash != next_flash - first:
    problems.append(f"the flash of second {second + 1} is picture {flash}, not {next_flash - first} (first frame {first}, lumas {lumas})")
if abs(video - (end - start)) > 2 * frame:
    problems.append(f"video lasts {video:.3f} s, not {end - start:.3f} s ({start:.3f} to {end:.3f})")
if problems:
    print("FAIL: " + "; ".join(problems))
    sys.exit(1)
print(f"range {start:.3f} to {end:.3f} s: first frame {first}, flash at picture {flash}, {video:.3f} s of video")
EOF

close_after_finish "$finished"
echo "PASS: $(basename "$file") covers the dragged range"
