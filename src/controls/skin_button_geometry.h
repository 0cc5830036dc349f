// Arithmetic of the skinned push button: which of its two images a paint shows and where image
// and caption go. Plain pixels, no widgets.
#pragma once

#include "controls/pixel_rect.h"

namespace controls {

// Where the image sits relative to the caption.
enum ImagePlacement : int {
  kImageLeft = 0,      // image left of the caption
  kImageAbove = 1,     // image above the caption
  kImageRight = 2,     // image right of the caption
  kImageOverlap = 3,   // image and caption overlap, both centred
};

enum class StateImage { kNone, kIn, kOut };

// The "in" image is for mouse over or pressed, the "out" image for rest. A check box shows its
// out image only while unchecked, whatever the mouse does, so its in image means "checked".
// `pressed` is the drawn state: held down, or (check box) checked.
StateImage choose_state_image(bool pressed, bool check_box, bool mouse_over, bool has_in, bool has_out);

struct ButtonImageInput {
  PixelRect item;           // the button's rectangle for this paint (after any frame shrink)
  int client_width = 0;     // the right placement measures from the client width
  int image_width = 0;
  int image_height = 0;
  PixelPoint origin{3, 3};  // margin of the image from the button edge
  int placement = kImageLeft;
  bool has_caption = false;
  bool pressed_offset_applies = false;  // pressed and not a check box
  PixelPoint pressed_offset{1, 1};
};

struct ButtonImageLayout {
  PixelRect image;    // where the image is drawn
  PixelRect caption;  // the caption's rectangle after the image took its room
};

// Places the image and shrinks the caption rectangle around it. The caption rectangle is moved by
// the pressed offset as well when it applies.
ButtonImageLayout place_button_image(const ButtonImageInput& in);

// Caption rectangle without an image: the item rectangle, moved by the pressed offset when it applies.
PixelRect button_caption_rect(const PixelRect& item, bool pressed_offset_applies, PixelPoint pressed_offset);

// Where a caption of the measured size is drawn: centred in `caption`, then moved one pixel up and
// left unless disabled (a disabled caption is drawn embossed at +1,+1 and 0,0 instead).
PixelRect button_text_rect(const PixelRect& caption, int text_width, int text_height, bool disabled);

}  // namespace controls
