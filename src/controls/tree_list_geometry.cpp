/*
 * Pure pixel and row arithmetic for the tree list, with no shared state. The row layout rectangles
 * build on each other: the check box is the icon shifted one icon width right, and the first
 * column's text starts at the check box's right edge. The hit tests call the same layout functions
 * at origin (0, 0), so a click lands on exactly the rectangles that are painted.
 */
#include "controls/tree_list_geometry.h"

#include <algorithm>

namespace controls {

int tree_row_height(int font_height, int external_leading) { return font_height + external_leading + 4; }

PixelPoint plus_box_centre(const TreeRowMetrics& m, int indent, int row_left, int row_top) {
  // With 16×16 icons, row height 18, indent 1 and origin (0, 0), the centre is (16 − 8, 0 + 1 + 8)
  // = (8, 9). The vertical offset adds half the icon width, not half its height.
  return {indent * m.icon_width + row_left - m.icon_width / 2,
          row_top + (m.row_height - m.icon_height) / 2 + m.icon_width / 2};
}

PixelRect plus_box_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top) {
  // For 16×16 icons the box is 11×11. Around the centre (8, 9) that gives {3, 4, 14, 15}.
  const int w = m.icon_width / 2 + 3;
  const int h = m.icon_height / 2 + 3;
  const PixelPoint c = plus_box_centre(m, indent, row_left, row_top);
  const int left = c.x - w / 2;
  const int top = c.y - h / 2;
  return {left, top, left + w, top + h};
}

PixelRect row_icon_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top) {
  const int left = row_left + indent * m.icon_width;
  const int top = row_top + (m.row_height - m.icon_height) / 2;
  return {left, top, left + m.icon_width, top + m.icon_height};
}

PixelRect row_check_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top) {
  return row_icon_rect(m, indent, row_left, row_top).moved(m.icon_width, 0);
}

PixelRect row_text0_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top, int column0_right) {
  const int left = row_check_rect(m, indent, row_left, row_top).right;
  // Deep indentation can push the check box past column 0's right edge; the max keeps the
  // rectangle from getting a negative width.
  return {left, row_top, std::max(left, column0_right), row_top + m.row_height};
}

int tree_icon_index(int image, bool has_children, bool expanded) {
  // An explicit image wins even for a node with children.
  if (image != -1) return image;
  if (!has_children) return 2;
  return expanded ? 0 : 1;
}

int column_at(const std::vector<int>& widths, int content_x) {
  if (content_x < 0) return -1;
  int left = 0;
  for (size_t c = 0; c < widths.size(); ++c) {
    // Columns are half-open. With widths {305, 160}, x 305 falls in column 1 and x 465 returns −1.
    if (content_x < left + widths[c]) return static_cast<int>(c);
    left += widths[c];
  }
  return -1;
}

int column_left(const std::vector<int>& widths, int column) {
  int left = 0;
  // A column index past the end stops at the total width.
  for (int c = 0; c < column && c < static_cast<int>(widths.size()); ++c) left += widths[static_cast<size_t>(c)];
  return left;
}

int total_width(const std::vector<int>& widths) { return column_left(widths, static_cast<int>(widths.size())); }

int row_at(int y, int header_height, int row_height, int top_row, int row_count) {
  if (y < header_height || row_height <= 0) return -1;
  // With header 20, row height 18 and top row 5, y 20…37 gives row 5 and y 38 gives row 6.
  const int row = top_row + (y - header_height) / row_height;
  return row >= 0 && row < row_count ? row : -1;
}

RowPart row_part_at(const TreeRowMetrics& m, int indent, bool has_children, int content_x, int row_y) {
  // The check box is tested before the plus box. content_x already includes the horizontal scroll,
  // and row_y is measured from the row's top.
  if (row_check_rect(m, indent, 0, 0).contains(content_x, row_y)) return RowPart::kCheckBox;
  if (has_children && plus_box_rect(m, indent, 0, 0).contains(content_x, row_y)) return RowPart::kPlusBox;
  return RowPart::kCell;
}

ShortenedText shorten_text(const QString& text, int width, int margin,
                           const std::function<int(const QString&)>& measure) {
  if (text.isEmpty() || measure(text) + margin <= width) return {text, false};
  static const QString kDots = QStringLiteral("...");
  // Widths grow with the number of characters kept: search the longest start that fits.
  int lo = 0;
  // The full text already failed, so at most size − 1 characters are kept. lo = 0 yields "..."
  // alone even when that does not fit. Rounding mid up ensures lo = mid always makes progress.
  int hi = static_cast<int>(text.size()) - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (measure(text.left(mid) + kDots) + margin <= width) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return {text.left(lo) + kDots, true};
}

int visible_row_count(int viewport_height, int row_height) {
  if (viewport_height <= 0 || row_height <= 0) return 0;
  // A 10-pixel viewport with 18-pixel rows still counts 1 row.
  return std::max(1, viewport_height / row_height);
}

// 50 rows with 8 visible give a largest top row of 42.
int max_top_row(int row_count, int visible_rows) { return std::max(0, row_count - std::max(1, visible_rows)); }

int scroll_row_into_view(int top_row, int visible_rows, int row, int row_count) {
  const int limit = max_top_row(row_count, visible_rows);
  // The clamp comes first, so a stale top row left after rows were removed is corrected even when
  // `row` is invalid.
  int top = std::clamp(top_row, 0, limit);
  if (row < 0 || row >= row_count) return top;
  if (row < top) top = row;
  const int visible = std::max(1, visible_rows);
  // Row 20 with top 5 and 8 visible: 20 ≥ 13, so the top becomes 13.
  if (row >= top + visible) top = row - visible + 1;
  return std::clamp(top, 0, limit);
}

int scroll_column_into_view(int scroll_x, int page_width, int left, int right, int limit) {
  int x = scroll_x;
  if (right > x + page_width) x = right - page_width;
  // The left-edge test runs after the right-edge one, so the left edge wins for a column wider
  // than the page.
  if (left < x) x = left;
  return std::clamp(x, 0, std::max(0, limit));
}

int step_column(int current, int delta, int column_count) {
  if (column_count <= 0) return 0;
  return std::clamp(current + delta, 0, column_count - 1);
}

int list_move_row(ListMove move, int selected, int row_count, int page_rows) {
  if (row_count <= 0) return -1;
  const int last = row_count - 1;
  if (selected < 0 || selected > last) return move == ListMove::kEnd ? last : 0;
  const int page = std::max(1, page_rows);
  switch (move) {
    case ListMove::kUp:
      return std::max(0, selected - 1);
    case ListMove::kDown:
      return std::min(last, selected + 1);
    case ListMove::kPageUp:
      return std::max(0, selected - page);
    case ListMove::kPageDown:
      return std::min(last, selected + page);
    case ListMove::kHome:
      return 0;
    case ListMove::kEnd:
      return last;
  }
  // This is reached only for a value outside the listed moves.
  return selected;
}

}  // namespace controls
