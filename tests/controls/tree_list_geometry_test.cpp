/*
 * Checks the tree list's widget-free layout and navigation functions on plain integers. They place
 * the plus box, icon, check box and first text in a row, find which part, column or row a point
 * hits, shorten text through a supplied width function, and compute scroll positions and key
 * moves. Rectangles here have right and bottom one past the last pixel, so {16, 1, 32, 17} is 16
 * wide.
 */
#include "controls/tree_list_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls {
namespace {

// Icon size, row height, indent level and the row's left and top give the expected plus box.
struct BoxCase {
  const char* name;
  int icon_w, icon_h, row_h, indent, left, top;
  PixelRect box;
};

class PlusBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PlusBox, SitsInTheColumnBeforeTheIcon) {
  const BoxCase& c = GetParam();
  const TreeRowMetrics m{c.icon_w, c.icon_h, c.row_h};
  EXPECT_EQ(plus_box_rect(m, c.indent, c.left, c.top), c.box);
  // The box never reaches into the icon, which starts at indent × icon width.
  EXPECT_LE(plus_box_rect(m, c.indent, c.left, c.top).right, row_icon_rect(m, c.indent, c.left, c.top).left);
}

// The rows trace from the formula below. For the root, the centre is (8, 0 + 1 + 8) = (8, 9),
// giving 3..14 × 4..15. Indent 2 moves the centre to x = 24, giving 19..30. Left −10 and top 36
// give a centre of (−2, 45), so −7..4 × 40..51. A 14-high row gives (14 − 16) / 2 = −1, so the box
// starts at y = 2.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PlusBox,
    ::testing::Values(
        // 16 × 16 icons: an 11 × 11 box centred at x = indent × 16 − 8, y = top + (rh − 16) / 2 + 8.
        BoxCase{"RootAtOrigin", 16, 16, 18, 1, 0, 0, {3, 4, 14, 15}},
        BoxCase{"ChildIndentedOneIconWidth", 16, 16, 18, 2, 0, 0, {19, 4, 30, 15}},
        BoxCase{"ScrolledAndLowerRow", 16, 16, 18, 1, -10, 36, {-7, 40, 4, 51}},
        BoxCase{"RowShorterThanIcon", 16, 16, 14, 1, 0, 0, {3, 2, 14, 13}},
        // Odd sizes: integer halves, and the vertical centre uses the icon width.
        BoxCase{"OddIcon", 15, 13, 20, 1, 0, 0, {3, 6, 13, 15}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TreeRowLayout, RowHeightIconCheckBoxAndText) {
  // Traced for 16 × 16 icons in 18-high rows: the icon starts at indent × 16 = 16 and y = (18 −
  // 16) / 2 = 1. The check box follows at 32. For indent 2, text starts after the icon and check
  // box at 32 + 16 + 16 = 64, and it ends at the column's right edge, 305.
  EXPECT_EQ(tree_row_height(14, 0), 18);
  EXPECT_EQ(tree_row_height(13, 2), 19);
  const TreeRowMetrics m{16, 16, 18};
  EXPECT_EQ(row_icon_rect(m, 1, 0, 0), (PixelRect{16, 1, 32, 17}));
  EXPECT_EQ(row_check_rect(m, 1, 0, 0), (PixelRect{32, 1, 48, 17}));
  EXPECT_EQ(row_text0_rect(m, 2, 0, 18, 305), (PixelRect{64, 18, 305, 36}));
  // At indent 30 the text would start at 512, past 305, so its width is clamped to 0.
  EXPECT_EQ(row_text0_rect(m, 30, 0, 0, 305).width(), 0) << "a deep row has no room left, never a negative width";
}

TEST(TreeRowLayout, IconIndex) {
  // An image of 0 or more is returned as it is. With −1, the two flags pick 0 for (true, true), 1
  // for (true, false) and 2 for (false, false).
  EXPECT_EQ(tree_icon_index(1, false, false), 1) << "the row's own image wins";
  EXPECT_EQ(tree_icon_index(2, true, true), 2);
  EXPECT_EQ(tree_icon_index(-1, true, true), 0);
  EXPECT_EQ(tree_icon_index(-1, true, false), 1);
  EXPECT_EQ(tree_icon_index(-1, false, false), 2);
}

// Row indent, whether the row has children, a point in the row, and the part expected there.
struct HitCase {
  const char* name;
  int indent;
  bool has_children;
  int x, y;
  RowPart part;
};

class RowPartAt : public ::testing::TestWithParam<HitCase> {};

TEST_P(RowPartAt, Finds) {
  const HitCase& c = GetParam();
  EXPECT_EQ(row_part_at(TreeRowMetrics{16, 16, 18}, c.indent, c.has_children, c.x, c.y), c.part);
}

// For indent 1 the box covers x 3..13 and y 4..14, so x = 14 and y = 3 miss it. The box only
// counts on a row with children and only at that row's own indent. The check box spans 32..47 at
// indent 1 and 48..63 at indent 2. The icon and the text both count as the cell.
INSTANTIATE_TEST_SUITE_P(
    Points, RowPartAt,
    ::testing::Values(HitCase{"BoxCentre", 1, true, 8, 9, RowPart::kPlusBox},
                      HitCase{"BoxFirstPixel", 1, true, 3, 4, RowPart::kPlusBox},
                      HitCase{"JustRightOfBox", 1, true, 14, 9, RowPart::kCell},
                      HitCase{"JustAboveBox", 1, true, 8, 3, RowPart::kCell},
                      HitCase{"BoxPlaceWithoutChildren", 1, false, 8, 9, RowPart::kCell},
                      HitCase{"ChildBoxPlace", 2, true, 24, 9, RowPart::kPlusBox},
                      HitCase{"RootBoxPlaceOnChildRow", 2, true, 8, 9, RowPart::kCell},
                      HitCase{"CheckBox", 1, false, 40, 9, RowPart::kCheckBox},
                      HitCase{"ChildCheckBox", 2, true, 56, 9, RowPart::kCheckBox},
                      HitCase{"Icon", 1, true, 20, 9, RowPart::kCell},
                      HitCase{"Text", 1, true, 100, 9, RowPart::kCell}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TreeListHits, ColumnsAndRows) {
  // Column edges fall at 305, 465, 625 and 785. A point at x = 785 or beyond, a negative x, or an
  // empty width list gives −1.
  const std::vector<int> widths{305, 160, 160, 160};
  EXPECT_EQ(column_at(widths, -1), -1);
  EXPECT_EQ(column_at(widths, 0), 0);
  EXPECT_EQ(column_at(widths, 304), 0);
  EXPECT_EQ(column_at(widths, 305), 1);
  EXPECT_EQ(column_at(widths, 784), 3);
  EXPECT_EQ(column_at(widths, 785), -1);
  EXPECT_EQ(column_left(widths, 2), 465);
  EXPECT_EQ(total_width(widths), 785);
  EXPECT_EQ(column_at({}, 0), -1);

  // Header 20 high, rows 18 high, first row on show 5, 12 rows.
  EXPECT_EQ(row_at(19, 20, 18, 5, 12), -1) << "on the header";
  // Rows start below the header: y 20..37 is the first row shown, 5, and y 38 is row 6. With top
  // row 5 and 12 rows, y = 20 + 7 × 18 would be row 12, past the last row.
  EXPECT_EQ(row_at(20, 20, 18, 5, 12), 5);
  EXPECT_EQ(row_at(37, 20, 18, 5, 12), 5);
  EXPECT_EQ(row_at(38, 20, 18, 5, 12), 6);
  EXPECT_EQ(row_at(20 + 7 * 18, 20, 18, 5, 12), -1) << "below the last row";
  EXPECT_EQ(row_at(30, 20, 18, 0, 0), -1) << "empty list";
  // A zero row height also gives −1.
  EXPECT_EQ(row_at(30, 20, 0, 0, 5), -1);
}

// A fixed-pitch font: 7 pixels per character.
int Pitch7(const QString& text) { return static_cast<int>(text.size()) * 7; }

// Text, column width and margin, with the text expected on show and whether it was shortened.
struct ShortenCase {
  const char* name;
  const char* text;
  int width, margin;
  const char* shown;
  bool shortened;
};

class ShortenText : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenText, CutsFromTheEnd) {
  const ShortenCase& c = GetParam();
  const ShortenedText r = shorten_text(QString::fromUtf8(c.text), c.width, c.margin, Pitch7);
  EXPECT_EQ(r.text.toStdString(), c.shown);
  EXPECT_EQ(r.shortened, c.shortened);
  // The lone "..." is exempt, because it is returned even when the dots themselves exceed the room
  // (width 0).
  if (r.shortened && r.text != QStringLiteral("...")) {
    EXPECT_LE(Pitch7(r.text) + c.margin, c.width) << "the shortened text fits";
  }
}

// With 7-pixel characters: 150 − 12 leaves 138 pixels, so 19 characters (133) fit and 20 (140) do
// not, giving 16 characters plus "...". Likewise 60 − 4 = 56 leaves room for 5 characters plus
// "...". When not even the dots fit, "..." is still returned, marked as shortened.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShortenText,
    ::testing::Values(
        ShortenCase{"Fits", "Chapter 01", 74, 4, "Chapter 01", false},  // 70 + 4 = 74
        ShortenCase{"OnePixelShort", "Chapter 01", 73, 4, "Chapte...", true},  // 6 chars + ... = 63 + 4
        ShortenCase{"OtherColumnFits", "00:00:00 <-> 01:02:03", 159, 12, "00:00:00 <-> 01:02:03", false},
        ShortenCase{"OtherColumnMargin", "00:00:00 <-> 01:02:03", 150, 12, "00:00:00 <-> 01:...", true},
        ShortenCase{"Empty", "", 0, 12, "", false},
        ShortenCase{"NothingButDotsFit", "Title01.01", 20, 4, "...", true},
        ShortenCase{"NoRoomAtAll", "Title01.01", 0, 4, "...", true},
        ShortenCase{"Unicode", "Épisode ünïcödé", 60, 4, "Épiso...", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TreeListScrolling, RowIntoView) {
  // 10 rows visible of 99.
  EXPECT_EQ(visible_row_count(180, 18), 10);
  EXPECT_EQ(visible_row_count(17, 18), 1);
  EXPECT_EQ(visible_row_count(0, 18), 0);
  // The top-row limit is count − visible, never below 0.
  EXPECT_EQ(max_top_row(99, 10), 89);
  EXPECT_EQ(max_top_row(5, 10), 0);
  // The arguments are top row, visible rows, target row and count. A row below the view becomes
  // the last visible row (row 10 needs top 1). A row above it becomes the top row. The result
  // never exceeds the limit of 89, and row −1 leaves the top row unchanged.
  EXPECT_EQ(scroll_row_into_view(0, 10, 5, 99), 0) << "already on show";
  EXPECT_EQ(scroll_row_into_view(0, 10, 10, 99), 1);
  EXPECT_EQ(scroll_row_into_view(0, 10, 98, 99), 89);
  EXPECT_EQ(scroll_row_into_view(50, 10, 3, 99), 3);
  EXPECT_EQ(scroll_row_into_view(95, 10, 96, 99), 89) << "a top beyond the limit comes back";
  EXPECT_EQ(scroll_row_into_view(4, 10, -1, 99), 4);

  // The last argument matches the total width minus the page width, floored at 0. A column past
  // the right edge is aligned to it (465 − 400 = 65), and one left of the view is aligned to its
  // left edge.
  EXPECT_EQ(scroll_column_into_view(0, 400, 305, 465, 385), 65);
  EXPECT_EQ(scroll_column_into_view(300, 400, 0, 305, 385), 0);
  EXPECT_EQ(scroll_column_into_view(0, 100, 305, 465, 685), 305) << "a column wider than the page shows its left edge";
  EXPECT_EQ(scroll_column_into_view(0, 800, 625, 785, 0), 0);
}

TEST(TreeListKeys, ColumnSteps) {
  EXPECT_EQ(step_column(3, 1, 4), 3) << "Right on the last column stays";
  EXPECT_EQ(step_column(0, -1, 4), 0) << "Left on the first column stays";
  EXPECT_EQ(step_column(1, 1, 4), 2);
  EXPECT_EQ(step_column(2, -1, 4), 1);
  // With no columns, stepping gives 0.
  EXPECT_EQ(step_column(2, 1, 0), 0);
}

struct MoveCase {
  const char* name;
  ListMove move;
  int selected, count, page, row;
};

class ListMoveRow : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ListMoveRow, Moves) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(list_move_row(c.move, c.selected, c.count, c.page), c.row);
}

// PageDown moves a page of 7 rows (10 to 17) but stops at the last row. Any move without a
// selection lands on row 0, and an empty list gives −1.
INSTANTIATE_TEST_SUITE_P(
    Keys, ListMoveRow,
    ::testing::Values(MoveCase{"UpOnFirstStays", ListMove::kUp, 0, 5, 7, 0},
                      MoveCase{"DownOnLastStays", ListMove::kDown, 4, 5, 7, 4},
                      MoveCase{"Down", ListMove::kDown, 1, 5, 7, 2},
                      MoveCase{"PageDownStopsAtLast", ListMove::kPageDown, 2, 5, 7, 4},
                      MoveCase{"PageUpStopsAtFirst", ListMove::kPageUp, 3, 5, 7, 0},
                      MoveCase{"PageDownInLongList", ListMove::kPageDown, 10, 99, 7, 17},
                      MoveCase{"HomeAndEnd", ListMove::kEnd, 3, 99, 7, 98},
                      MoveCase{"Home", ListMove::kHome, 50, 99, 7, 0},
                      MoveCase{"NoSelectionLandsOnFirst", ListMove::kDown, -1, 5, 7, 0},
                      MoveCase{"EmptyList", ListMove::kDown, -1, 0, 7, -1}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace controls
