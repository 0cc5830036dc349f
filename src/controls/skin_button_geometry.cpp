/*
 * Works out, in plain pixels, which of a skinned button's two images a paint shows and where the
 * image, the caption rectangle and the measured caption text go. place_button_image is used when
 * there is an image and button_caption_rect when there is none. button_text_rect then centres the
 * text in whichever caption rectangle results.
 */
#include "controls/skin_button_geometry.h"

namespace controls {

StateImage choose_state_image(bool pressed, bool check_box, bool mouse_over, bool has_in, bool has_out) {
  // The out image wins only at rest with an out image present; a check box ignores the mouse here.
  // For example, an unchecked check box under the mouse gets kOut, and a push button under the
  // mouse gets kIn. A missing out image falls back to kIn when that exists.
  if (!pressed && (check_box || !mouse_over) && has_out) return StateImage::kOut;
  return has_in ? StateImage::kIn : StateImage::kNone;
}

namespace {
// Integer division truncates: start 0, length 21, size 16 gives 2. A size larger than the length
// gives an offset before `start`.
int centred(int start, int length, int size) { return start + (length - size) / 2; }
}  // namespace

ButtonImageLayout place_button_image(const ButtonImageInput& in) {
  const PixelRect& r = in.item;
  const int w = in.image_width;
  const int h = in.image_height;
  PixelRect caption = r;
  int x = centred(r.left, r.width(), w);
  int y = centred(r.top, r.height(), h);
  switch (in.placement) {
    case kImageLeft:
      if (in.has_caption) {
        x = r.left + in.origin.x;
        caption.left += w + in.origin.x;
      }
      break;
    case kImageAbove:
      if (in.has_caption) {
        y = in.origin.y;
        caption.top += h;
      }
      break;
    case kImageRight:
      if (in.has_caption) {
        // Measured from the client width rather than r.left: client width 100, origin 3 and image
        // 16 give x = 81, and the caption's right edge drops by 19.
        x = in.client_width - in.origin.x - w;
        caption.left = in.origin.x;
        caption.right -= w + in.origin.x;
      }
      break;
    default:
      break;
  }
  PixelRect image{x, y, x + w, y + h};
  // The image and the caption rectangle move together, so a pressed button shifts as a whole.
  if (in.pressed_offset_applies) {
    image = image.moved(in.pressed_offset.x, in.pressed_offset.y);
    caption = caption.moved(in.pressed_offset.x, in.pressed_offset.y);
  }
  return {image, caption};
}

PixelRect button_caption_rect(const PixelRect& item, bool pressed_offset_applies, PixelPoint pressed_offset) {
  return pressed_offset_applies ? item.moved(pressed_offset.x, pressed_offset.y) : item;
}

PixelRect button_text_rect(const PixelRect& caption, int text_width, int text_height, bool disabled) {
  const int x = centred(caption.left, caption.width(), text_width);
  const int y = centred(caption.top, caption.height(), text_height);
  PixelRect text{x, y, x + text_width, y + text_height};
  return disabled ? text : text.moved(-1, -1);
}

}  // namespace controls
