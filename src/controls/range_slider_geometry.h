// Arithmetic of the two-thumb range slider: where a value lies in pixels, how the thumbs are kept
// inside the limits, what a drag of each part and an arrow key do to the values, and where the
// pictures go. Plain numbers; x is measured from the left of the slider's client area.
//
// Every function that changes values also returns the notifications the slider sends, in order:
// the part that changed (0 left, 1 right, 2 both) and whether a drag ended.
#pragma once

#include <vector>

#include "controls/pixel_rect.h"

namespace controls {

inline constexpr int kRangeThumbWidth = 13;   // pixels; the thumbs' pictures are 13 × 17
inline constexpr int kRangeEndMargin = 26;    // client width minus pixel length (two thumbs)

enum RangePart : int { kRangeNoPart = -1, kRangeLeftThumb = 0, kRangeRightThumb = 1, kRangeBoth = 2 };

struct RangeValues {
  double min = 0.0;
  double max = 1.0;
  double left = 0.0;
  double right = 1.0;
  friend bool operator==(const RangeValues&, const RangeValues&) = default;
};

struct RangeNote {
  int part = 0;
  bool drag_ended = false;
  friend bool operator==(const RangeNote&, const RangeNote&) = default;
};

// The run of pixels the values map onto: client width − 26 (never below 0).
int range_pixel_length(int client_width);

// (int)(L × (v − min) / (max − min) + 0.5); 0 when the limits are equal.
int range_value_pixel(double value, double min, double max, int pixel_length);

// Thumbs pulled inside the limits: a left thumb below min moves to min (part 0), then a right
// thumb below it follows (part 1); a right thumb above max moves to max (part 1), then a left
// thumb above it follows (part 0).
std::vector<RangeNote> normalise_range(RangeValues& values);

// Where the pictures and hit areas lie for a client of `width` × `height`.
struct RangeLayout {
  PixelRect channel;      // bitmap 198, stretched over the width
  PixelRect left_thumb;   // bitmap 199, and the left thumb's hit area (full height)
  PixelRect right_thumb;  // bitmap 200, and the right thumb's hit area (full height)
  PixelRect bar;          // bitmap 201, stretched between the thumbs
  PixelRect gap;          // hit area of the range between the thumbs (may be empty)
  friend bool operator==(const RangeLayout&, const RangeLayout&) = default;
};
RangeLayout range_layout(const RangeValues& values, int width, int height);

// The part under (x, y): the left thumb, the right thumb, the gap between them, or none.
int range_hit_part(const RangeLayout& layout, int x, int y);

// The centre of a part's hit area (as a press measures its click offset from it).
PixelPoint range_part_centre(const RangeLayout& layout, int part);

// One mouse move while dragging `part`, with x = mouse x − click offset x. Left thumb: stays
// between min and the right thumb. Right thumb: stays between the left thumb and max. Both: the
// width is kept and the range is pushed back inside the limits. Nothing moves while the pixel
// length is 0.
std::vector<RangeNote> drag_range(RangeValues& values, int part, int x, int pixel_length);

// The note a release sends after dragging `part`: (1 or 2 as dragged, else 0, drag ended).
RangeNote range_release_note(int part);

// Left or Right arrow: both thumbs move one pixel's worth of value (the range slides), or with
// Shift only the right thumb. The values stay when a thumb would leave the pixel run. Nothing
// happens (no note) when a pixel is worth no value, e.g. with limits 0 and 0.
std::vector<RangeNote> range_arrow_key(RangeValues& values, bool right_arrow, bool shift, int pixel_length);

}  // namespace controls
