// Arithmetic of the seek slider: how a bitmap strip is cut into frames, which frame the slider's
// thumb shows for its hover and press state, where the thumb window sits over the slider's own
// handle, how the channel is split left and right of it, and the percent tooltip. Plain numbers.
#pragma once

#include <string>

#include "controls/pixel_rect.h"

namespace controls {

// One bitmap cut into equal frames, stacked downward when it is taller than wide.
struct StripLayout {
  int frame_width = 0;
  int frame_height = 0;
  bool vertical = false;
  int frame_count = 0;
  friend bool operator==(const StripLayout&, const StripLayout&) = default;
};
// A frame size of 0 means the whole bitmap's width or height. A frame size of 0 × 0 bitmap (or a
// zero frame) gives no frames.
StripLayout strip_layout(int bitmap_width, int bitmap_height, int frame_width, int frame_height);
// Where frame `index` lies in the bitmap; empty outside 0 … frame_count − 1.
PixelRect strip_frame_rect(const StripLayout& strip, int index);

// Frames of the slider's thumb.
enum ThumbFrame : int { kThumbNormal = 0, kThumbHover = 1, kThumbPressed = 2 };

// The frame shown after each mouse event, for a strip of `frames` frames. `pressed` is the latched
// state of toggle mode (always false for the seek slider).
int thumb_frame_on_enter(bool pressed, int frames);
int thumb_frame_on_leave(bool pressed, int frames);
int thumb_frame_on_press(bool pressed_before, int frames);
// The frame after a release: a pressed (latched) thumb keeps `current`.
int thumb_frame_on_release(bool pressed, int frames, int current);

// The thumb window centred on the slider's handle, its top at `top`.
PixelRect seek_thumb_rect(int handle_left, int handle_width, int thumb_width, int thumb_height, int top);

// The channel: the left-of-thumb bitmap from 0 to the thumb's right edge, the right-of-thumb
// bitmap from there to the end, each showing its own pixels at the same x.
struct ChannelSplit {
  PixelRect left;   // from the left-of-thumb bitmap
  PixelRect right;  // from the right-of-thumb bitmap
  friend bool operator==(const ChannelSplit&, const ChannelSplit&) = default;
};
ChannelSplit seek_channel_split(const PixelRect& thumb, int width, int height);

// "%d%%" of position × 100 / maximum ("0%" for a maximum of 0).
std::string seek_tooltip_text(int position, int maximum);

}  // namespace controls
