/*
 * Pure helpers for the seek slider: cutting picture strips into frames, picking the thumb's frame
 * for each mouse event, placing the thumb over the handle, splitting the channel and formatting
 * the tooltip.
 */
#include "controls/seek_slider_geometry.h"

#include <algorithm>
#include <cstdio>

namespace controls {

StripLayout strip_layout(int bitmap_width, int bitmap_height, int frame_width, int frame_height) {
  StripLayout s;
  if (bitmap_width <= 0 || bitmap_height <= 0) return s;
  s.frame_width = frame_width > 0 ? frame_width : bitmap_width;
  s.frame_height = frame_height > 0 ? frame_height : bitmap_height;
  s.vertical = bitmap_height > bitmap_width;
  // Leftover pixels are dropped: a strip 20 wide cut into frames 6 wide gives 3 frames.
  s.frame_count = s.vertical ? bitmap_height / s.frame_height : bitmap_width / s.frame_width;
  return s;
}

PixelRect strip_frame_rect(const StripLayout& s, int index) {
  if (index < 0 || index >= s.frame_count) return {};
  if (s.vertical) return {0, index * s.frame_height, s.frame_width, (index + 1) * s.frame_height};
  return {index * s.frame_width, 0, (index + 1) * s.frame_width, s.frame_height};
}

int thumb_frame_on_enter(bool pressed, int frames) {
  if (pressed) return kThumbPressed;
  return frames > 1 ? kThumbHover : kThumbNormal;
}

int thumb_frame_on_leave(bool pressed, int frames) { return pressed && frames > 1 ? kThumbPressed : kThumbNormal; }

int thumb_frame_on_press(bool pressed_before, int frames) {
  // A thumb without a pressed frame, or one already latched, shows the normal frame on press.
  return frames >= 3 && !pressed_before ? kThumbPressed : kThumbNormal;
}

int thumb_frame_on_release(bool pressed, int frames, int current) {
  if (pressed) return current;
  return frames > 1 ? kThumbHover : kThumbNormal;
}

PixelRect seek_thumb_rect(int handle_left, int handle_width, int thumb_width, int thumb_height, int top) {
  // Example: a handle at 40 that is 10 wide, with a thumb 6 wide, gives left 42.
  const int left = handle_left + (handle_width - thumb_width) / 2;
  return {left, top, left + thumb_width, top + thumb_height};
}

ChannelSplit seek_channel_split(const PixelRect& thumb, int width, int height) {
  // The split is clamped to 0 … width, and a negative width counts as 0.
  const int split = std::clamp(thumb.right, 0, std::max(0, width));
  return {{0, 0, split, height}, {split, 0, std::max(split, width), height}};
}

std::string seek_tooltip_text(int position, int maximum) {
  // The product is taken in long long so a large position cannot overflow. Division truncates, so
  // 37 of 200 shows 18%.
  const long long percent = maximum == 0 ? 0 : static_cast<long long>(position) * 100 / maximum;
  char text[32];
  std::snprintf(text, sizeof text, "%lld%%", percent);
  return text;
}

}  // namespace controls
