/*
 * Pure arithmetic with no Qt types. Text splits into lines only at u'\n', left and right alignment
 * keep a 2-pixel inset, and lines are stacked with one spare pixel between them.
 */
#include "controls/skin_label_geometry.h"

namespace controls {

int label_line_count(std::u16string_view text) {
  int count = 1;
  for (char16_t c : text) count += c == u'\n' ? 1 : 0;
  return count;
}

// Skips `index` line feeds from the start, so the cost grows with the index. For "a\nb", index 1
// gives "b", while index 2 and any negative index give an empty view.
std::u16string_view label_line(std::u16string_view text, int index) {
  if (index < 0) return {};
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t feed = text.find(u'\n', start);
    if (feed == std::u16string_view::npos) return {};
    start = feed + 1;
  }
  const size_t end = text.find(u'\n', start);
  return text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
}

int label_line_x(LabelAlign align, int client_width, int line_width) {
  switch (align) {
    case LabelAlign::kCenter:
      // Centring uses no inset; a line wider than the label gets a negative x.
      return (client_width - line_width) / 2;
    case LabelAlign::kRight:
      return client_width - line_width - 2;
    case LabelAlign::kLeft:
      break;
  }
  return 2;
}

int label_line_y(int index, int line_height) { return index * (line_height + 1); }

}  // namespace controls
