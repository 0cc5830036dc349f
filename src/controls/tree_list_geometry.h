// Arithmetic of the tree list: where a row's plus/minus box, icon, check box and text sit, which
// row, column and part of a row a point falls on, how a text that does not fit its cell is cut,
// which icon a row shows, and how the view scrolls a row or a column into sight. Plain pixels and
// rows, no widgets: the control only reads these rectangles when it paints or takes a click.
#pragma once

#include <QString>

#include <functional>
#include <vector>

#include "controls/pixel_rect.h"

namespace controls {

// The fixed sizes a row is laid out with: the small icons' size and the row height.
struct TreeRowMetrics {
  int icon_width = 16;
  int icon_height = 16;
  int row_height = 18;
};

// Font height plus its external leading plus 4.
int tree_row_height(int font_height, int external_leading);

// The plus/minus box of a row at indent `indent` (1 for a root) whose rectangle starts at
// (row_left, row_top): icon width / 2 + 3 wide, icon height / 2 + 3 high, centred horizontally at
// indent × icon width + row_left − icon width / 2 and vertically at
// row_top + (row height − icon height) / 2 + icon width / 2 (integer halves).
PixelRect plus_box_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top);
// The centre of that box (where the tree lines meet).
PixelPoint plus_box_centre(const TreeRowMetrics& m, int indent, int row_left, int row_top);

// The icon at indent × icon width, the check box image right after it, and the first column's
// text after both (up to `column0_right`).
PixelRect row_icon_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top);
PixelRect row_check_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top);
PixelRect row_text0_rect(const TreeRowMetrics& m, int indent, int row_left, int row_top, int column0_right);

// Icon index a row shows: its own image unless −1; else 0 for an expanded node with children, 1 for
// a collapsed one, 2 for a node without children.
int tree_icon_index(int image, bool has_children, bool expanded);

// The column under content x (x plus the horizontal scroll), −1 left of the first or right of the
// last column. Column c spans the sum of the widths before it up to that sum plus its own width.
int column_at(const std::vector<int>& widths, int content_x);
int column_left(const std::vector<int>& widths, int column);
int total_width(const std::vector<int>& widths);

// The row under a widget y below a header `header_height` high, with `top_row` the first row on
// show; −1 on the header, below the last row or for an empty list.
int row_at(int y, int header_height, int row_height, int top_row, int row_count);

// Which part of a row a content x falls on. The plus/minus box counts only for a node with children.
enum class RowPart { kCell, kCheckBox, kPlusBox };
RowPart row_part_at(const TreeRowMetrics& m, int indent, bool has_children, int content_x, int row_y);

struct ShortenedText {
  QString text;
  bool shortened = false;  // a shortened text is drawn left-aligned whatever its column says
};
// The text unchanged when it is empty or text width + margin fits `width`; else the longest start of it that,
// with "..." appended, fits (just "..." when no character does). The margin is 4 in the first
// column and 12 in the others.
ShortenedText shorten_text(const QString& text, int width, int margin, const std::function<int(const QString&)>& measure);
inline constexpr int kFirstColumnTextMargin = 4;
inline constexpr int kOtherColumnTextMargin = 12;

// Rows on show in a viewport `viewport_height` high (whole rows; at least 1 when any pixel shows).
int visible_row_count(int viewport_height, int row_height);
// The largest first row: the last row ends at the bottom of the viewport.
int max_top_row(int row_count, int visible_rows);
// The first row after scrolling `row` into view: unchanged when it is already on show.
int scroll_row_into_view(int top_row, int visible_rows, int row, int row_count);
// The horizontal scroll (pixels) after scrolling the column [left, right) into a page `page_width`
// wide; the left edge wins when the column is wider than the page. Kept within 0 … limit.
int scroll_column_into_view(int scroll_x, int page_width, int left, int right, int limit);

// The column after Left (−1) or Right (+1): one step, stopping at the first and the last column.
int step_column(int current, int delta, int column_count);

// The list's own selection keys: the row Up, Down, Page Up (page rows back), Page Down, Home and
// End move to from `selected` (−1: none, which lands on the first row). −1 for an empty list.
enum class ListMove { kUp, kDown, kPageUp, kPageDown, kHome, kEnd };
int list_move_row(ListMove move, int selected, int row_count, int page_rows);

}  // namespace controls
