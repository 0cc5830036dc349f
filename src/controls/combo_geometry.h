// Arithmetic of the skinned drop-down list: measuring the pop-up from its items, placing it on the
// screen, scrolling the highlighted item into view, stepping the selection with wrap-around, and
// the pop-up's own small scroll bar. Plain pixels, no widgets.
#pragma once

#include <vector>

#include "controls/pixel_rect.h"

namespace controls {

struct TextSize {
  int width = 0;
  int height = 0;
};

struct DropListLayout {
  int width = 0;
  int height = 0;
  int visible_count = 0;       // items that fit without scrolling
  int item_step = 0;           // scroll step: the last item's text height + 4
  bool needs_scroll_bar = false;
  std::vector<PixelRect> items;  // in list coordinates before scrolling
};

// Items are stacked with 4 pixels between text tops; each item's rectangle runs from 3 below its
// top to 6 below its text. They fit while the stack plus 5 stays below `drop_height` (the combo
// box's drop-down height); otherwise the list scrolls and has a scroll bar. The width is at least
// the combo's and fits the widest text plus 10 (another 10 with a scroll bar).
DropListLayout measure_drop_list(const std::vector<TextSize>& items, int drop_height, int combo_width);

struct ScreenBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Screen position of the list: under the box (its top + 18), right-aligned to the box when wider;
// above the box when it would come within 50 pixels of the screen's bottom; kept on the screen
// horizontally.
PixelPoint drop_list_position(const ScreenBox& combo, int combo_client_height, int list_width, int list_height,
                              const ScreenBox& screen);

// The scroll offset that brings item `index` into view (unchanged when it is visible already).
int scroll_into_view(int item_step, int offset, int index, int visible_count);

// Selection steps with wrap-around; with nothing selected (−1) next gives the first item and
// previous the last. −1 when there are no items.
int wrap_next(int index, int count);
int wrap_previous(int index, int count);

// The pop-up's scroll bar: values in hundredths of an item.
struct DropScrollBar {
  int range = 0;   // item count × 100
  int page = 0;    // visible count × 100
  int value = 0;   // 0 … range − page
};

int clamp_scroll_value(const DropScrollBar& bar, int value);
// Top of the thumb (T) and its length (L) in a bar `height` pixels high; the thumb is drawn from
// T + 1 to T + L + 9.
int scroll_thumb_top(const DropScrollBar& bar, int height);
int scroll_thumb_length(const DropScrollBar& bar, int height);

enum class ScrollHit { kPageUp, kThumb, kPageDown };
ScrollHit scroll_hit(const DropScrollBar& bar, int height, int y);

// The value after dragging the thumb `dy` screen pixels.
int scroll_drag_value(const DropScrollBar& bar, int height, int start_value, int dy);

// Scroll offset in pixels for a scroll bar value, and back.
int scroll_offset_for_value(int value, int item_step);
int scroll_value_for_offset(int offset, int item_step);

}  // namespace controls
