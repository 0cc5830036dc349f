/*
 * Converts between the range slider's values and pixels. Values become pixel offsets for layout
 * and hit testing, and drags and arrow keys turn pixel positions back into values. The x that
 * drag_range takes is measured from the pressed part's centre as range_part_centre gives it. Each
 * changing function edits RangeValues in place and returns its notes.
 */
#include "controls/range_slider_geometry.h"

#include <algorithm>

namespace controls {

int range_pixel_length(int client_width) { return std::max(0, client_width - kRangeEndMargin); }

int range_value_pixel(double value, double min, double max, int pixel_length) {
  if (max == min) return 0;
  // Adding 0.5 rounds to the nearest pixel: with L 100, limits 0 and 10 and value 2.47, this gives
  // 24.7 + 0.5, so pixel 25.
  return static_cast<int>(pixel_length * (value - min) / (max - min) + 0.5);
}

// Example: limits 0 and 10 with left −2 and right −5 give left 0 (note 0), then right 0 (note 1).
std::vector<RangeNote> normalise_range(RangeValues& v) {
  std::vector<RangeNote> notes;
  if (v.left < v.min) {
    v.left = v.min;
    notes.push_back({kRangeLeftThumb, false});
    if (v.right < v.left) {
      v.right = v.left;
      notes.push_back({kRangeRightThumb, false});
    }
  }
  if (v.right > v.max) {
    v.right = v.max;
    notes.push_back({kRangeRightThumb, false});
    if (v.left > v.right) {
      v.left = v.right;
      notes.push_back({kRangeLeftThumb, false});
    }
  }
  return notes;
}

RangeLayout range_layout(const RangeValues& v, int width, int height) {
  const int length = range_pixel_length(width);
  const int w = kRangeThumbWidth;
  const int pl = range_value_pixel(v.left, v.min, v.max, length);
  const int pr = range_value_pixel(v.right, v.min, v.max, length);
  RangeLayout layout;
  layout.channel = {0, 3, width, 3 + 11};
  layout.left_thumb = {pl, 0, pl + w, height};
  // The right thumb is offset by one thumb width, so at equal values the two thumbs touch rather
  // than overlap.
  layout.right_thumb = {pr + w, 0, pr + 2 * w, height};
  layout.bar = {pl + 12, 5, pl + 12 + (pr - pl + 2), 5 + 7};
  // With equal values the gap's left edge lies two pixels right of its right edge.
  layout.gap = {layout.left_thumb.right + 1, 0, layout.right_thumb.left - 1, height};
  return layout;
}

int range_hit_part(const RangeLayout& layout, int x, int y) {
  if (layout.left_thumb.contains(x, y)) return kRangeLeftThumb;
  if (layout.right_thumb.contains(x, y)) return kRangeRightThumb;
  if (layout.gap.contains(x, y)) return kRangeBoth;
  return kRangeNoPart;
}

PixelPoint range_part_centre(const RangeLayout& layout, int part) {
  const PixelRect& r = part == kRangeLeftThumb ? layout.left_thumb : part == kRangeRightThumb ? layout.right_thumb
                                                                                              : layout.gap;
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::vector<RangeNote> drag_range(RangeValues& v, int part, int x, int pixel_length) {
  if (pixel_length <= 0) return {};
  const double span = v.max - v.min;
  const double length = pixel_length;
  const int w = kRangeThumbWidth;
  switch (part) {
    case kRangeLeftThumb: {
      // Half a thumb (6) is taken off because x stands for the thumb's centre: with L 100 and
      // limits 0 and 10, x 56 gives 5.0.
      v.left = v.min + (x - w / 2) / length * span;
      v.left = std::max(std::min(v.left, v.right), v.min);
      return {{kRangeLeftThumb, false}};
    }
    case kRangeRightThumb: {
      const double before = v.right;
      // The right thumb's centre is 19 pixels (13 + 6) right of its value pixel.
      v.right = v.min + (x - 3 * w / 2) / length * span;
      v.right = std::min(std::max(v.right, v.left), v.max);
      return {{v.right != before ? kRangeRightThumb : kRangeLeftThumb, false}};
    }
    case kRangeBoth: {
      const double width = v.right - v.left;
      // The gap's centre lies one thumb width right of the mid-pixel between the two values.
      const double centre = v.min + (x - w) / length * span;
      v.left = centre - width / 2;
      v.right = centre + width / 2;
      if (v.left <= v.min) {
        v.left = v.min;
        v.right = v.min + width;
      }
      // This check comes second, so a range wider than the limits ends at max with left below min.
      if (v.right >= v.max) {
        v.right = v.max;
        v.left = v.max - width;
      }
      return {{kRangeBoth, false}};
    }
    default:
      return {};
  }
}

RangeNote range_release_note(int part) {
  return {part == kRangeRightThumb || part == kRangeBoth ? part : kRangeLeftThumb, true};
}

std::vector<RangeNote> range_arrow_key(RangeValues& v, bool right_arrow, bool shift, int pixel_length) {
  if (pixel_length <= 0) return {};
  const double step = (v.max - v.min) / pixel_length;  // value per pixel
  if (step == 0) return {};
  // Rounding to pixels means a move also snaps both values to the pixel grid: with step 0.1, left
  // 2.04 is pixel 20, and Right makes it 2.1.
  int pl = static_cast<int>((v.left - v.min) / step + 0.5);
  int pr = static_cast<int>((v.right - v.min) / step + 0.5);
  const int move = right_arrow ? 1 : -1;
  if (!shift) pl += move;
  pr += move;
  // Past either end the values stay as they were, but the note is still returned.
  if (pl >= 0 && pr <= pixel_length) {
    v.left = v.min + pl * step;
    v.right = v.min + pr * step;
  }
  return {{shift ? kRangeLeftThumb : kRangeBoth, false}};
}

}  // namespace controls
