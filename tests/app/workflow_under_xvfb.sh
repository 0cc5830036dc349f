#!/usr/bin/env bash
# The whole workflow by hand, in the real window on a real X server with real input (xdotool):
# `dorvane <disc>` loads a disc whose title has two audio tracks, a subtitle and a half-second
# chapter 2; the user opens the title on its chapters with a click on its plus box, unticks the
# title, ticks "Chapter 01" and "Chapter 03", picks the second audio track in Chapter 01's "Audio
# Track" cell and the subtitle in Chapter 03's "Subtitle" cell from their choosers, and clicks
# Start Converting. Once the finish message shows, the files must carry the disc's own chapter
# numbers, the chosen sound (the second track beeps at 2000 Hz, the first at 1000 Hz) and the
# chosen subtitle burnt in (a white box in the lower part of the picture).
#
# Where to click comes from the list's layout: the columns' fixed widths and the row geometry
# (plus/minus box and check box by level, 16-pixel icons). The one thing that depends on the
# font, the row height, is measured on the screen from the selected row's current cell, which
# the list fills with RGB(192,0,0); the chooser's entries likewise from its highlighted entry.
#
# usage: workflow_under_xvfb.sh <dorvane> <short_chapter disc> [folder for screenshots]
# Exit 77 (skipped) only when Xvfb cannot start.
set -u
program=$1
disc=$2
shots=${3:-}

fail() {
  echo "FAIL: $*"
  [ -n "${xvfb_pid:-}" ] && [ -n "$shots" ] && shot failure
  [ -s "${work:-/nonexistent}/program.log" ] && { echo "--- program output"; tail -20 "$work/program.log"; }
  exit 1
}
for tool in xdotool ffmpeg ffprobe python3; do
  command -v $tool >/dev/null || fail "$tool is not installed (scripts/setup.sh installs it)"
done
[ -d "$disc/VIDEO_TS" ] || fail "no test disc at $disc"
source "$(dirname "$0")/xvfb_session.sh"

# grab <file> <x> <y> <width> <height>: screen pixels as raw RGB.
grab() {
  ffmpeg -loglevel error -y -f x11grab -video_size "$4x$5" -i "$DISPLAY+$2,$3" -frames:v 1 \
    -f rawvideo -pix_fmt rgb24 "$1"
}
# shot <name>: the whole screen as <shots>/workflow-<name>.png, when a folder was given.
shot() {
  [ -n "$shots" ] || return 0
  mkdir -p "$shots"
  ffmpeg -loglevel error -y -f x11grab -video_size 1280x900 -i "$DISPLAY+0,0" -frames:v 1 \
    "$shots/workflow-$1.png" || true
}
# box <file> <width> <height> <r> <g> <b> [first row]: the bounding box "left top right bottom"
# of the pixels of that colour (each channel within 8) from the given row down; nothing if none.
box() {
  python3 - "$@" <<'EOF'
import sys
path, w, h, r, g, b = sys.argv[1], *map(int, sys.argv[2:7])
first = int(sys.argv[7]) if len(sys.argv) > 7 else 0
data = open(path, 'rb').read()
xs, ys = [], []
for y in range(max(first, 0), h):
    row = data[y * w * 3:(y + 1) * w * 3]
    for x in range(w):
        p = row[3 * x:3 * x + 3]
        if abs(p[0] - r) <= 8 and abs(p[1] - g) <= 8 and abs(p[2] - b) <= 8:
            xs.append(x); ys.append(y)
if xs:
    print(min(xs), min(ys), max(xs), max(ys))
EOF
}

"$program" "$disc" >"$work/program.log" 2>&1 &
app_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Dorvane$' | head -n1)
[ -n "$window" ] || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"   # X, Y, WIDTH, HEIGHT
[ "$WIDTH" = 827 ] && [ "$HEIGHT" = 629 ] || fail "main window is ${WIDTH}x${HEIGHT}, not 827x629"
xdotool mousemove 0 0

# The source list sits at (34, 350), 745 x 153, in the window; its columns are 305, 160, 160 and
# 160 pixels wide.
list_x=$((X + 34)) list_y=$((Y + 350)) list_w=745 list_h=153
audio_left=465 subtitle_left=625 icon=16

# The loaded disc's only title is the longest: it ends selected, with its first column as the
# current cell. Its extent gives the row height; the header above the rows is two pixels taller.
current=
for _ in $(seq 100); do
  grab "$work/list.rgb" $list_x $list_y $list_w $list_h
  current=$(box "$work/list.rgb" $list_w $list_h 192 0 0)
  [ -n "$current" ] && break
  sleep 0.2
done
[ -n "$current" ] || fail "the disc did not load: no selected row in the list"
read -r _ top0 _ bottom0 <<<"$current"
row_h=$((bottom0 - top0 + 2))
[ "$top0" -eq $((row_h + 2)) ] || fail "first row at $top0 with rows $row_h high: not under a header of $((row_h + 2))"
# Screen y of the middle of a row's icon, plus/minus box and check box (the rows are not scrolled).
icon_y() { echo $((list_y + top0 + $1 * row_h + (row_h - icon) / 2 + icon / 2)); }
row_mid() { echo $((list_y + top0 + $1 * row_h + row_h / 2)); }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; }

# Row 0 is the title (level 1): its plus/minus box is centred at level x 16 - 8, its check box is
# the 16 pixels after its icon. A chapter (level 2) has them 16 pixels further right.
click $((list_x + icon - icon / 2)) "$(icon_y 0)"                     # plus box: show the chapters
xdotool mousemove 0 0
sleep 0.3
shot list-expanded
click $((list_x + 2 * icon + icon / 2)) "$(icon_y 0)"                 # untick the title
click $((list_x + 3 * icon + icon / 2)) "$(icon_y 1)"                 # tick Chapter 01
click $((list_x + 3 * icon + icon / 2)) "$(icon_y 2)"                 # tick Chapter 03

# choose <row> <column left> <shot name>: opens the chooser of that cell with a click, finds its
# highlighted entry (the cell's current text, the first choice) under the row and clicks the
# entry after it.
choose() {
  local row=$1 left=$2 name=$3 entry= below
  click $((list_x + left + 40)) "$(row_mid "$row")"
  below=$((top0 + (row + 1) * row_h))
  for _ in $(seq 25); do
    grab "$work/chooser.rgb" $list_x $list_y $list_w 300
    entry=$(box "$work/chooser.rgb" $list_w 300 49 106 197 $below)
    [ -n "$entry" ] && break
    sleep 0.2
  done
  [ -n "$entry" ] || fail "no chooser opened under row $row"
  shot "$name"
  local l t r b
  read -r l t r b <<<"$entry"
  click $((list_x + (l + r) / 2)) $((list_y + b + (b - t) / 2 + 2))
  for _ in $(seq 25); do
    grab "$work/chooser.rgb" $list_x $list_y $list_w 300
    [ -z "$(box "$work/chooser.rgb" $list_w 300 49 106 197 $below)" ] && return 0
    sleep 0.2
  done
  fail "the chooser under row $row did not close after a click on its second entry"
}
choose 1 $audio_left chooser-audio        # Chapter 01: the second audio track
choose 2 $subtitle_left chooser-subtitle  # Chapter 03: the subtitle after "Exclude Subtitle"
xdotool mousemove 0 0
sleep 0.3
shot chosen

# Start Converting sits at (727, 547), 68 x 68.
click $((X + 761)) $((Y + 581))
finished=
for _ in $(seq 240); do
  finished=$(xdotool search --name '^Successful$' 2>/dev/null | head -n1)
  [ -n "$finished" ] && break
  [ -n "$(xdotool search --name '^Information$' 2>/dev/null | head -n1)" ] &&
    fail "the queue ended with a message other than the finish: $(ls "$work/out")"
  sleep 0.25
done
[ -n "$finished" ] || fail "no finish message appeared"
shot finished

# The files: the disc's own chapter numbers, nothing else.
shopt -s nullglob
ch1=("$work"/out/*_Title01.01_Chapter01.mp4)
ch3=("$work"/out/*_Title01.01_Chapter03.mp4)
all=("$work"/out/*)
[ ${#ch1[@]} -eq 1 ] && [ ${#ch3[@]} -eq 1 ] && [ ${#all[@]} -eq 2 ] ||
  fail "expected <label>_Title01.01_Chapter01.mp4 and _Chapter03.mp4 only, found: $(ls "$work/out")"
ch1=${ch1[0]} ch3=${ch3[0]}

# duration_near <file> <seconds>: within 0.15 s (chapter 1 lasts 2.5 s, chapter 3 2 s).
duration_near() {
  local d
  d=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$1")
  awk -v d="$d" -v want="$2" 'BEGIN { exit !(d > want - 0.15 && d < want + 0.15) }' ||
    fail "$(basename "$1") lasts $d s, not $2 s"
}
duration_near "$ch1" 2.5
duration_near "$ch3" 2.0

# loudest_tone <file>: 1000 or 2000, whichever carries more of the sound.
loudest_tone() {
  ffmpeg -v error -i "$1" -map 0:a -ac 1 -ar 8000 -f s16le - 2>/dev/null | python3 -c '
import math, struct, sys
data = sys.stdin.buffer.read()
samples = struct.unpack("<%dh" % (len(data) // 2), data)
def power(freq):
    k = 2 * math.cos(2 * math.pi * freq / 8000)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    return s1 * s1 + s2 * s2 - k * s1 * s2
print(1000 if power(1000) > power(2000) else 2000)'
}
[ "$(loudest_tone "$ch1")" = 2000 ] || fail "$(basename "$ch1") does not carry the second audio track"
[ "$(loudest_tone "$ch3")" = 1000 ] || fail "$(basename "$ch3") does not carry the first audio track"

# box_luma <file> <second>: the mean luma where the subtitle box shows, in the middle of its
# extent (x 1/6..5/6, y 340..439 of 480 on the disc), at that time of the file.
box_luma() {
  ffmpeg -v error -ss "$2" -i "$1" -frames:v 1 \
    -vf "crop=iw*2/5:ih/10:iw*3/10:ih*3/4,format=gray" -f rawvideo - 2>/dev/null |
    python3 -c 'import sys; d = sys.stdin.buffer.read(); print(sum(d) // max(len(d), 1))'
}
# Half-way through a second, away from the flashes that start each one.
luma1=$(box_luma "$ch1" 1.5)   # 1.5 s into the title: a subtitle would show there
luma3=$(box_luma "$ch3" 1.5)   # 4.5 s into the title
[ "$luma3" -gt 180 ] || fail "$(basename "$ch3") shows no subtitle (mean luma $luma3 where the box is)"
[ "$luma1" -lt 100 ] || fail "$(basename "$ch1") shows a subtitle it was not given (mean luma $luma1)"

close_after_finish "$finished"
echo "PASS: $(basename "$ch1") (second audio track) and $(basename "$ch3") (subtitle burnt in) written"
