/*
 * Checks the pure geometry behind a combo box's drop-down list. measure_drop_list turns item text
 * sizes, an available height and the combo width into a list size, a visible count and item
 * rectangles. drop_list_position places that list on a screen rectangle. scroll_into_view,
 * wrap_next and wrap_previous move the highlight and scroll offset. The DropScrollBar helpers map
 * between scroll values, thumb pixels and item offsets. All of these are plain functions of
 * integers and small structs, so no application object is needed.
 */
#include "controls/combo_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls {
namespace {

// Makes count identical text sizes, 40 × 13 by default.
std::vector<TextSize> Items(int count, int width = 40, int height = 13) {
  return std::vector<TextSize>(static_cast<size_t>(count), TextSize{width, height});
}

TEST(MeasureDropList, AllItemsFitWithoutScrollBar) {
  // Three items 13 high: steps of 17, list height 3 × 17 + 5.
  const DropListLayout l = measure_drop_list(Items(3), 200, 100);
  EXPECT_FALSE(l.needs_scroll_bar);
  EXPECT_EQ(l.height, 3 * (13 + 4) + 5);
  EXPECT_EQ(l.visible_count, 3);
  EXPECT_EQ(l.width, 100);
  EXPECT_EQ(l.item_step, 17);
  ASSERT_EQ(l.items.size(), 3u);
  EXPECT_EQ(l.items[0], (PixelRect{5, 3, 95, 19}));
  EXPECT_EQ(l.items[1], (PixelRect{5, 20, 95, 36}));
  EXPECT_EQ(l.items[2], (PixelRect{5, 37, 95, 53}));
}

struct MeasureCase {
  const char* name;
  int count, text_width, drop_height, combo_width;
  bool scroll;
  int visible, width, height;
};

class MeasureDropListTable : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureDropListTable, Measures) {
  const MeasureCase& c = GetParam();
  const DropListLayout l = measure_drop_list(Items(c.count, c.text_width), c.drop_height, c.combo_width);
  EXPECT_EQ(l.needs_scroll_bar, c.scroll);
  EXPECT_EQ(l.visible_count, c.visible);
  EXPECT_EQ(l.width, c.width);
  EXPECT_EQ(l.height, c.height);
  // A scroll bar moves each item's right edge 10 pixels further in, from width - 5 to width - 15.
  for (const PixelRect& r : l.items) EXPECT_EQ(r.right, c.scroll ? c.width - 15 : c.width - 5);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MeasureDropListTable,
    ::testing::Values(
        // Stack after n items is 17n; an item counts as visible while 17n + 5 < A.
        MeasureCase{"ExactlyFitsAtStackPlusSix", 3, 40, 57, 100, false, 3, 100, 56},
        MeasureCase{"OnePixelShortScrolls", 3, 40, 56, 100, true, 2, 100, 39},
        MeasureCase{"TenItemsInSixtyPixels", 10, 40, 60, 100, true, 3, 100, 56},
        MeasureCase{"NothingFitsHeight24", 5, 40, 10, 100, true, 0, 100, 24},
        MeasureCase{"NoItems", 0, 40, 100, 100, false, 0, 100, 24},
        MeasureCase{"WideTextWidens", 3, 150, 200, 100, false, 3, 163, 56},
        MeasureCase{"WideTextWithScrollBar", 10, 150, 60, 100, true, 3, 173, 56}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MeasureDropList, ItemStepIsTheLastItemsHeight) {
  // The step comes from the last item: 20 + 4 = 24. The second item still starts at 3 + 17 = 20,
  // from the first item's own height, and ends at 20 + 23 = 43.
  const DropListLayout l = measure_drop_list({{10, 13}, {10, 20}}, 200, 50);
  EXPECT_EQ(l.item_step, 24);
  EXPECT_EQ(l.items[1], (PixelRect{5, 20, 45, 43}));
}

struct PositionCase {
  const char* name;
  ScreenBox combo;
  int client_height, width, height;
  PixelPoint expected;
};

class DropListPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(DropListPosition, Places) {
  const PositionCase& c = GetParam();
  // The screen is given as x, y, width, height. The list normally opens at combo top plus client
  // height, so 200 + 18 = 218.
  EXPECT_EQ(drop_list_position(c.combo, c.client_height, c.width, c.height, {0, 0, 1024, 768}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screen, DropListPosition,
    ::testing::Values(
        PositionCase{"BelowTheBox", {100, 200, 120, 18}, 18, 120, 100, {100, 218}},
        PositionCase{"WiderListAlignsRight", {100, 200, 120, 18}, 18, 160, 100, {60, 218}},
        PositionCase{"NearTheBottomOpensUpward", {100, 650, 120, 18}, 18, 120, 100, {100, 548}},
        PositionCase{"JustFitsAboveTheMargin", {100, 600, 120, 18}, 18, 120, 100, {100, 618}},
        PositionCase{"OnePixelIntoTheMarginOpensUpward", {100, 601, 120, 18}, 18, 120, 100, {100, 499}},
        PositionCase{"PastTheRightEdge", {950, 200, 120, 18}, 18, 120, 100, {904, 218}},
        PositionCase{"PastTheLeftEdge", {10, 200, 20, 18}, 18, 160, 100, {0, 218}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DropListPosition, ScreenWithAnOrigin) {
  // A second screen to the right of the first.
  EXPECT_EQ(drop_list_position({1900, 300, 120, 18}, 18, 120, 100, {1024, 0, 1280, 1024}), (PixelPoint{1900, 318}));
  // The right edge here is 1024 + 1280 = 2304, so the list is pulled back to 2304 - 120 = 2184.
  EXPECT_EQ(drop_list_position({2250, 300, 120, 18}, 18, 120, 100, {1024, 0, 1280, 1024}), (PixelPoint{2184, 318}));
}

struct ScrollCase {
  const char* name;
  int step, offset, index, visible, expected;
};

class ScrollIntoView : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollIntoView, Scrolls) {
  const ScrollCase& c = GetParam();
  EXPECT_EQ(scroll_into_view(c.step, c.offset, c.index, c.visible), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, ScrollIntoView,
    ::testing::Values(ScrollCase{"AlreadyVisible", 17, 0, 2, 3, 0},
                      ScrollCase{"BelowScrollsToShowItLast", 17, 0, 3, 3, 17},
                      ScrollCase{"FarBelow", 17, 0, 9, 3, 119},
                      ScrollCase{"AboveScrollsToItsTop", 17, 119, 2, 3, 34},
                      ScrollCase{"WrapToFirst", 17, 119, 0, 3, 0},
                      ScrollCase{"WrapToLast", 17, 0, 9, 3, 119},
                      ScrollCase{"LastVisibleRowStays", 17, 17, 3, 3, 17},
                      ScrollCase{"NoHighlight", 17, 34, -1, 3, 34},
                      ScrollCase{"NothingVisibleShowsTheItem", 17, 0, 0, 0, 17}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WrapSelection, StepsAndWraps) {
  // -1 stands for no selection. Next from it goes to the first item and previous goes to the last,
  // while an empty list keeps -1.
  EXPECT_EQ(wrap_next(0, 3), 1);
  EXPECT_EQ(wrap_next(2, 3), 0);
  EXPECT_EQ(wrap_next(-1, 3), 0);
  EXPECT_EQ(wrap_previous(1, 3), 0);
  EXPECT_EQ(wrap_previous(0, 3), 2);
  EXPECT_EQ(wrap_previous(-1, 3), 2);
  EXPECT_EQ(wrap_next(0, 1), 0);
  EXPECT_EQ(wrap_previous(0, 1), 0);
  EXPECT_EQ(wrap_next(-1, 0), -1);
  EXPECT_EQ(wrap_previous(-1, 0), -1);
}

TEST(DropScrollBarGeometry, ThumbHitsAndDrag) {
  // Ten items, three visible, a bar 50 pixels high.
  DropScrollBar bar{1000, 300, 0};
  EXPECT_EQ(scroll_thumb_top(bar, 50), 0);
  EXPECT_EQ(scroll_thumb_length(bar, 50), 12);
  EXPECT_EQ(scroll_hit(bar, 50, 1), ScrollHit::kPageUp);
  EXPECT_EQ(scroll_hit(bar, 50, 3), ScrollHit::kThumb);
  EXPECT_EQ(scroll_hit(bar, 50, 20), ScrollHit::kThumb);
  EXPECT_EQ(scroll_hit(bar, 50, 21), ScrollHit::kPageDown);
  bar.value = 700;
  EXPECT_EQ(scroll_thumb_top(bar, 50), 28);
  // Dragging maps pixels proportionally over the 34-pixel track: 17 / 34 × 1000 = 500. The result
  // is clamped to 0..range - page, so at most 1000 - 300 = 700.
  EXPECT_EQ(scroll_drag_value(bar, 50, 0, 17), 500) << "17 of 34 track pixels is half the range";
  EXPECT_EQ(scroll_drag_value(bar, 50, 0, 500), 700) << "clamped to range - page";
  EXPECT_EQ(scroll_drag_value(bar, 50, 300, -100), 0);
  EXPECT_EQ(clamp_scroll_value(bar, 701), 700);
  // When the page exceeds the range, the only valid value is 0.
  EXPECT_EQ(clamp_scroll_value({300, 1000, 0}, 50), 0) << "a page larger than the range";
  // At 100 per item, 350 × 17 / 100 = 59.5, which truncates to 59, while 34 / 17 × 100 = 200. A
  // zero step gives 0 rather than dividing by zero.
  EXPECT_EQ(scroll_offset_for_value(350, 17), 59);
  EXPECT_EQ(scroll_value_for_offset(34, 17), 200);
  EXPECT_EQ(scroll_value_for_offset(34, 0), 0);
  EXPECT_EQ(scroll_thumb_top({0, 0, 0}, 50), 0);
}

}  // namespace
}  // namespace controls
