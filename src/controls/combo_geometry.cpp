/*
 * Plain integer arithmetic for a skinned drop-down list. measure_drop_list sizes the pop-up and
 * its item rectangles, and drop_list_position places it against the screen. The scroll functions
 * share the DropScrollBar's hundredths-of-an-item scale. The last two convert between that scale
 * and pixel offsets using the item_step from the layout.
 */
#include "controls/combo_geometry.h"

#include <algorithm>

namespace controls {

DropListLayout measure_drop_list(const std::vector<TextSize>& items, int drop_height, int combo_width) {
  DropListLayout out;
  int stack = 0;
  int visible_height = 0;
  int widest = 0;
  std::vector<PixelRect> rows;
  rows.reserve(items.size());
  for (const TextSize& t : items) {
    rows.push_back({0, stack + 3, 0, stack + t.height + 6});
    widest = std::max(widest, t.width + 3);
    stack += t.height + 4;
    // The same 16-pixel texts with drop_height 60 have stack 20, 40, 60. The first two fit (25 and
    // 45 are below 60), so visible_count is 2 and the list is 45 high with a scroll bar, since 60
    // < 66.
    if (stack + 5 < drop_height) {
      visible_height = stack + 5;
      ++out.visible_count;
    }
  }
  out.needs_scroll_bar = drop_height < stack + 6;
  out.height = out.needs_scroll_bar ? visible_height : stack + 5;
  // Covers an empty list too, whose stack is 0.
  if (out.visible_count == 0) out.height = 24;
  out.item_step = items.empty() ? 0 : items.back().height + 4;

  if (out.needs_scroll_bar) widest += 10;
  out.width = std::max(combo_width, widest + 10);
  // With a scroll bar, items stop 15 pixels from the right edge instead of 5, leaving room for the
  // bar.
  const int right = out.needs_scroll_bar ? out.width - 15 : out.width - 5;
  for (PixelRect& r : rows) {
    r.left = 5;
    r.right = right;
  }
  out.items = std::move(rows);
  return out;
}

PixelPoint drop_list_position(const ScreenBox& combo, int combo_client_height, int list_width, int list_height,
                              const ScreenBox& screen) {
  int x = list_width > combo.width ? combo.left + combo.width - list_width : combo.left;
  int y = combo.top + 18;
  // Flipped above the box: the client height and the list's height are taken off the box's top +
  // 18, and 2 more pixels.
  if (y + list_height > screen.top + screen.height - 50) y = combo.top + 18 - combo_client_height - list_height - 2;
  if (x + list_width > screen.left + screen.width) x = screen.left + screen.width - list_width;
  // Checked after the right edge, so a list wider than the screen starts at the screen's left
  // edge.
  if (x < screen.left) x = screen.left;
  return {x, y};
}

int scroll_into_view(int item_step, int offset, int index, int visible_count) {
  if (index < 0) return offset;
  if (index * item_step < offset) return index * item_step;
  if (offset + item_step * visible_count < item_step * (index + 1)) {
    // For example, step 20, offset 0, 3 visible and index 5: 60 < 120, so the offset becomes 20 ×
    // 3 = 60, which puts item 5 last in view.
    return std::max(item_step * (index - visible_count + 1), 0);
  }
  return offset;
}

int wrap_next(int index, int count) {
  if (count <= 0) return -1;
  // An index past the end also restarts at 0.
  return index < 0 || index >= count - 1 ? 0 : index + 1;
}

int wrap_previous(int index, int count) {
  if (count <= 0) return -1;
  return index <= 0 || index >= count ? count - 1 : index - 1;
}

int clamp_scroll_value(const DropScrollBar& bar, int value) {
  return std::clamp(value, 0, std::max(0, bar.range - bar.page));
}

int scroll_thumb_top(const DropScrollBar& bar, int height) {
  if (bar.range <= 0) return 0;
  // The product goes through long long so that large ranges do not overflow. For range 1000, page
  // 300, value 350 and height 100, the top is 350 × 90 / 1000 = 31 and the length is 91 × 300 /
  // 1000 = 27.
  return static_cast<int>(static_cast<long long>(bar.value) * (height - 10) / bar.range);
}

int scroll_thumb_length(const DropScrollBar& bar, int height) {
  if (bar.range <= 0) return 0;
  return static_cast<int>(static_cast<long long>(height - 9) * bar.page / bar.range);
}

ScrollHit scroll_hit(const DropScrollBar& bar, int height, int y) {
  const int t = scroll_thumb_top(bar, height);
  const int l = scroll_thumb_length(bar, height);
  // With the numbers above, y above 66 pages down, y from 34 to 66 grabs the thumb and y of 33 or
  // less pages up.
  if (y > t + l + 8) return ScrollHit::kPageDown;
  if (y > t + 2) return ScrollHit::kThumb;
  return ScrollHit::kPageUp;
}

int scroll_drag_value(const DropScrollBar& bar, int height, int start_value, int dy) {
  const int track = height - 16;
  if (track <= 0) return clamp_scroll_value(bar, start_value);
  // For height 100 and range 1000, dragging 10 pixels adds 10 × 1000 / 84 = 119, clamped to 0 …
  // range − page.
  return clamp_scroll_value(bar, start_value + static_cast<int>(static_cast<long long>(dy) * bar.range / track));
}

int scroll_offset_for_value(int value, int item_step) { return item_step * value / 100; }

// For step 20, value 150 gives an offset of 30 pixels and 30 gives back 150. A zero step gives 0
// instead of dividing by zero.
int scroll_value_for_offset(int offset, int item_step) { return item_step > 0 ? offset * 100 / item_step : 0; }

}  // namespace controls
