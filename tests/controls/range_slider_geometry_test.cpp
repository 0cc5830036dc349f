/*
 * Tests the range slider's pure geometry. RangeValues holds {min, max, left, right}, and
 * range_pixel_length is the client width less 26 (two 13-pixel thumbs), which range_value_pixel
 * maps values onto. normalise_range, drag_range and range_arrow_key change the values in place and
 * return the RangeNote list the widget emits, each a part number with an ended flag; only
 * range_release_note sets that flag. range_layout turns values into rectangles, and range_hit_part
 * turns an x back into a part.
 */
#include "controls/range_slider_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls {
namespace {

using Notes = std::vector<RangeNote>;

// Pixel length 100 (client width 126) over 0 … 10: one pixel is worth 0.1.
constexpr int kLength = 100;
constexpr int kWidth = 126;

// Limits are compared exactly and thumbs within 1e-9, because thumbs are rebuilt from pixels by
// division and a value such as 2.1 need not come out exact in binary.
void ExpectValues(const RangeValues& actual, const RangeValues& expected) {
  EXPECT_DOUBLE_EQ(actual.min, expected.min);
  EXPECT_DOUBLE_EQ(actual.max, expected.max);
  EXPECT_NEAR(actual.left, expected.left, 1e-9);
  EXPECT_NEAR(actual.right, expected.right, 1e-9);
}

struct PixelCase {
  const char* name;
  double value, min, max;
  int length, expected;
};
class RangeValuePixel : public ::testing::TestWithParam<PixelCase> {};
TEST_P(RangeValuePixel, Maps) {
  const PixelCase& c = GetParam();
  EXPECT_EQ(range_value_pixel(c.value, c.min, c.max, c.length), c.expected);
}
// Values round to the nearest pixel: 0.04 is 0.4 px → 0 and 0.06 is 0.6 px → 1; 3600 of 7200.5 on
// 274 is 136.99 → 137; equal limits give 0.
INSTANTIATE_TEST_SUITE_P(
    Values, RangeValuePixel,
    ::testing::Values(PixelCase{"Middle", 5, 0, 10, 100, 50}, PixelCase{"RoundsDownBelowHalf", 0.04, 0, 10, 100, 0},
                      PixelCase{"RoundsUpFromHalf", 0.06, 0, 10, 100, 1}, PixelCase{"Max", 10, 0, 10, 100, 100},
                      PixelCase{"OffsetLimits", 15, 10, 20, 100, 50},
                      PixelCase{"EqualLimitsGiveZero", 3, 0, 0, 100, 0},
                      PixelCase{"HugeValues", 1e9, 0, 2e9, 274, 137},
                      PixelCase{"TitleOfTwoHours", 3600, 0, 7200.5, 274, 137}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RangePixelLength, IsWidthLessTwoThumbsAndNeverNegative) {
  EXPECT_EQ(range_pixel_length(300), 274);
  EXPECT_EQ(range_pixel_length(26), 0);
  EXPECT_EQ(range_pixel_length(10), 0);
}

struct NormaliseCase {
  const char* name;
  RangeValues in, out;
  Notes notes;
};
class NormaliseRange : public ::testing::TestWithParam<NormaliseCase> {};
TEST_P(NormaliseRange, PullsThumbsInsideAndNotifies) {
  const NormaliseCase& c = GetParam();
  RangeValues v = c.in;
  EXPECT_EQ(normalise_range(v), c.notes);
  ExpectValues(v, c.out);
}
// Notes follow the order in which thumbs are pulled in: below the minimum the left thumb goes
// first and above the maximum the right one does, so BothAboveMax lists 1 then 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseRange,
    ::testing::Values(
        NormaliseCase{"Inside", {0, 10, 2, 6}, {0, 10, 2, 6}, {}},
        NormaliseCase{"LeftBelowMin", {0, 10, -2, 5}, {0, 10, 0, 5}, {{0, false}}},
        NormaliseCase{"BothBelowMin", {0, 10, -5, -3}, {0, 10, 0, 0}, {{0, false}, {1, false}}},
        NormaliseCase{"RightAboveMax", {0, 10, 2, 12}, {0, 10, 2, 10}, {{1, false}}},
        NormaliseCase{"BothAboveMax", {0, 10, 11, 15}, {0, 10, 10, 10}, {{1, false}, {0, false}}},
        NormaliseCase{"BelowAndAbove", {0, 10, -1, 11}, {0, 10, 0, 10}, {{0, false}, {1, false}}},
        NormaliseCase{"LimitsZeroAndZero", {0, 0, 0, 1}, {0, 0, 0, 0}, {{1, false}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RangeLayout, PlacesPicturesAndHitAreasFromTheThumbPixels) {
  const RangeLayout l = range_layout({0, 10, 2, 6}, kWidth, 17);  // thumbs at pixels 20 and 60
  // The channel spans the width at y 3…14. The left thumb starts at its value pixel 20, and the
  // right one starts a thumb width after its pixel, 60 + 13 = 73. The bar runs from 32 to 74,
  // reaching one pixel under each thumb, while the gap 34…72 stays one pixel clear of both.
  EXPECT_EQ(l.channel, (PixelRect{0, 3, 126, 14}));
  EXPECT_EQ(l.left_thumb, (PixelRect{20, 0, 33, 17}));
  EXPECT_EQ(l.right_thumb, (PixelRect{73, 0, 86, 17}));
  EXPECT_EQ(l.bar, (PixelRect{32, 5, 74, 12}));
  EXPECT_EQ(l.gap, (PixelRect{34, 0, 72, 17}));
}

struct HitCase {
  const char* name;
  RangeValues values;
  int x, expected;
};
class RangeHitPart : public ::testing::TestWithParam<HitCase> {};
TEST_P(RangeHitPart, FindsThePart) {
  const HitCase& c = GetParam();
  EXPECT_EQ(range_hit_part(range_layout(c.values, kWidth, 17), c.x, 8), c.expected);
}
// Rectangles are half-open and x is tested at y 8, so pixel 33 is past the left thumb but short of
// the gap and hits nothing. With both thumbs at 5, the left thumb covers 50…63 and the right one
// starts at 63, leaving no gap.
INSTANTIATE_TEST_SUITE_P(
    Points, RangeHitPart,
    ::testing::Values(HitCase{"LeftThumbFirstPixel", {0, 10, 2, 6}, 20, 0},
                      HitCase{"LeftThumbLastPixel", {0, 10, 2, 6}, 32, 0},
                      HitCase{"PixelAfterLeftThumbIsNothing", {0, 10, 2, 6}, 33, -1},
                      HitCase{"GapStart", {0, 10, 2, 6}, 34, 2}, HitCase{"GapEnd", {0, 10, 2, 6}, 71, 2},
                      HitCase{"PixelBeforeRightThumbIsNothing", {0, 10, 2, 6}, 72, -1},
                      HitCase{"RightThumb", {0, 10, 2, 6}, 73, 1}, HitCase{"PastRightThumb", {0, 10, 2, 6}, 86, -1},
                      HitCase{"BeforeLeftThumb", {0, 10, 2, 6}, 5, -1},
                      HitCase{"TouchingThumbsHaveNoGap", {0, 10, 5, 5}, 63, 1}),
    [](const auto& row) { return std::string(row.param.name); });

struct DragCase {
  const char* name;
  RangeValues in;
  int part, x;
  RangeValues out;
  Notes notes;
};
class DragRange : public ::testing::TestWithParam<DragCase> {};
TEST_P(DragRange, MovesThePart) {
  const DragCase& c = GetParam();
  RangeValues v = c.in;
  EXPECT_EQ(drag_range(v, c.part, c.x, kLength), c.notes);
  ExpectValues(v, c.out);
}
// x is where the dragged part's centre should go. The left thumb's centre is 6 pixels after its
// value pixel, so x 36 gives pixel 30, value 3. The right thumb's centre is 19 after, so 99 gives
// 80, value 8. The range's centre is the gap centre 53, so x 63 moves it 10 pixels, or 1. At x 108
// it would move 5.5, so it stops with the right thumb at 10 and keeps its width of 4.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragRange,
    ::testing::Values(
        DragCase{"LeftThumb", {0, 10, 2, 6}, 0, 36, {0, 10, 3, 6}, {{0, false}}},
        DragCase{"LeftPastRightStopsAtRight", {0, 10, 2, 6}, 0, 96, {0, 10, 6, 6}, {{0, false}}},
        DragCase{"LeftBelowMinStopsAtMin", {0, 10, 2, 6}, 0, 0, {0, 10, 0, 6}, {{0, false}}},
        DragCase{"RightThumb", {0, 10, 2, 6}, 1, 99, {0, 10, 2, 8}, {{1, false}}},
        DragCase{"RightBelowLeftStopsAtLeft", {0, 10, 2, 6}, 1, 19, {0, 10, 2, 2}, {{1, false}}},
        DragCase{"RightPinnedAtMaxNotifiesLeft", {0, 10, 2, 10}, 1, 169, {0, 10, 2, 10}, {{0, false}}},
        DragCase{"RangeSlides", {0, 10, 2, 6}, 2, 63, {0, 10, 3, 7}, {{2, false}}},
        DragCase{"RangeAgainstRightEndKeepsWidth", {0, 10, 2, 6}, 2, 108, {0, 10, 6, 10}, {{2, false}}},
        DragCase{"RangeAgainstLeftEndKeepsWidth", {0, 10, 2, 6}, 2, 13, {0, 10, 0, 4}, {{2, false}}},
        DragCase{"OffsetLimits", {100, 200, 120, 160}, 0, 56, {100, 200, 150, 160}, {{0, false}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DragRange, NothingMovesWithoutPixels) {
  RangeValues v{0, 10, 2, 6};
  EXPECT_TRUE(drag_range(v, kRangeBoth, 50, 0).empty());
  ExpectValues(v, {0, 10, 2, 6});
}

TEST(DragRange, PressAtAPartsCentreAndNoMoveKeepsTheValues) {
  // The press stores the offset from the part's centre; a move back to the press point must land
  // the part where it was, or a click alone would shift the thumbs.
  const RangeValues start{0, 10, 2, 6};
  const RangeLayout layout = range_layout(start, kWidth, 17);
  for (int part : {kRangeLeftThumb, kRangeRightThumb, kRangeBoth}) {
    RangeValues v = start;
    drag_range(v, part, range_part_centre(layout, part).x, kLength);
    ExpectValues(v, start);
  }
}

TEST(RangeReleaseNote, NamesTheDraggedPartAndEndsTheDrag) {
  EXPECT_EQ(range_release_note(kRangeLeftThumb), (RangeNote{0, true}));
  EXPECT_EQ(range_release_note(kRangeRightThumb), (RangeNote{1, true}));
  EXPECT_EQ(range_release_note(kRangeBoth), (RangeNote{2, true}));
}

struct KeyCase {
  const char* name;
  RangeValues in;
  bool right_arrow, shift;
  int length;
  RangeValues out;
  Notes notes;
};
class RangeArrowKey : public ::testing::TestWithParam<KeyCase> {};
TEST_P(RangeArrowKey, MovesByOnePixel) {
  const KeyCase& c = GetParam();
  RangeValues v = c.in;
  EXPECT_EQ(range_arrow_key(v, c.right_arrow, c.shift, c.length), c.notes);
  ExpectValues(v, c.out);
}
// One pixel is 0.1 here. Each thumb snaps to its pixel before moving: 2.03 is pixel 20.3 → 20 →
// 21, giving 2.1, and 6.07 is 60.7 → 61 → 62, giving 6.2. A range already at an end stays put but
// still reports part 2; zero limits or zero length report nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, RangeArrowKey,
    ::testing::Values(
        KeyCase{"RightSlidesBoth", {0, 10, 2, 6}, true, false, kLength, {0, 10, 2.1, 6.1}, {{2, false}}},
        KeyCase{"LeftSlidesBoth", {0, 10, 2, 6}, false, false, kLength, {0, 10, 1.9, 5.9}, {{2, false}}},
        KeyCase{"ShiftRightMovesRightThumbOnly", {0, 10, 2, 6}, true, true, kLength, {0, 10, 2, 6.1}, {{0, false}}},
        KeyCase{"ShiftLeftMovesRightThumbOnly", {0, 10, 2, 6}, false, true, kLength, {0, 10, 2, 5.9}, {{0, false}}},
        KeyCase{"SnapsToPixels", {0, 10, 2.03, 6.07}, true, false, kLength, {0, 10, 2.1, 6.2}, {{2, false}}},
        KeyCase{"AtRightEndStays", {0, 10, 6, 10}, true, false, kLength, {0, 10, 6, 10}, {{2, false}}},
        KeyCase{"AtLeftEndStays", {0, 10, 0, 4}, false, false, kLength, {0, 10, 0, 4}, {{2, false}}},
        KeyCase{"LimitsZeroAndZeroIgnoreKeys", {0, 0, 0, 0}, true, false, kLength, {0, 0, 0, 0}, {}},
        KeyCase{"NoPixelsIgnoreKeys", {0, 10, 2, 6}, true, false, 0, {0, 10, 2, 6}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace controls
