/*
 * Tests the progress bar geometry. progress_pixels turns a 64-bit position in [minimum, maximum],
 * together with a start value, into start and end cap offsets along a bar cut into cells.
 * progress_full_plan turns those offsets into a list of cell draws, and progress_changed_spans
 * with cells_in_span lets a repaint redraw only what differs. The Paint helper rasterises a plan
 * into a row of cell kinds, so whole bars can be compared pixel by pixel.
 */
#include "controls/progress_bar_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace controls {
namespace {

struct PixelsCase {
  const char* name;
  int64_t position, minimum, maximum, start;
  int length, cell;
  bool reversed;
  ProgressPixels expected;
};

class ProgressPixelsTable : public ::testing::TestWithParam<PixelsCase> {};

TEST_P(ProgressPixelsTable, Computes) {
  const PixelsCase& c = GetParam();
  EXPECT_EQ(progress_pixels(c.position, c.minimum, c.maximum, c.start, c.length, c.cell, c.reversed), c.expected);
}

// The rows fit end = cell + (position − minimum)·(length − 2·cell)/(maximum − minimum), rounded
// down: 37 of 100 on 300 gives 10 + 280·0.37 = 113.6 → 113. The start cap takes the same fraction
// of the start value without the leading cell, capped at end − cell: start 50 gives 90, but with
// position 40 the end is 82, so the start drops to 72. Reversed bars mirror each cap as length −
// cell − the other, so {0, 100} becomes {90, 190}.
INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressPixelsTable,
    ::testing::Values(
        PixelsCase{"EmptyBarCapAtCell", 0, 0, 100, 0, 200, 10, false, {0, 10}},
        PixelsCase{"FullBarCapAtLengthMinusCell", 100, 0, 100, 0, 200, 10, false, {0, 190}},
        PixelsCase{"HalfOf200", 50, 0, 100, 0, 200, 10, false, {0, 100}},
        PixelsCase{"RoundsDown", 1, 0, 3, 0, 200, 10, false, {0, 70}},
        PixelsCase{"OffsetRange", 150, 100, 200, 100, 200, 10, false, {0, 100}},
        PixelsCase{"StartValueMovesStartCap", 75, 0, 100, 50, 200, 10, false, {90, 145}},
        PixelsCase{"StartCappedBelowEnd", 40, 0, 100, 50, 200, 10, false, {72, 82}},
        PixelsCase{"ReversedMirrors", 50, 0, 100, 0, 200, 10, true, {90, 190}},
        PixelsCase{"ReversedEmpty", 0, 0, 100, 0, 200, 10, true, {180, 190}},
        PixelsCase{"HugeValuesIn64Bits", 3'000'000'000LL, 0, 6'000'000'000LL, 0, 200, 10, false, {0, 100}},
        PixelsCase{"EmptyRangeCountsAsZero", 5, 5, 5, 5, 200, 10, false, {0, 10}},
        PixelsCase{"ProgressDialogBar", 37, 0, 100, 0, 300, 10, false, {0, 113}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ClampProgressPosition, RangeThenStart) {
  EXPECT_EQ(clamp_progress_position(150, 0, 100, 0), 100);
  EXPECT_EQ(clamp_progress_position(-5, 0, 100, 0), 0);
  // The position is clamped to the range first and only then raised to the start value, so 20 with
  // start 30 reports 30.
  EXPECT_EQ(clamp_progress_position(20, 0, 100, 30), 30);
  EXPECT_EQ(clamp_progress_position(60, 0, 100, 30), 60);
  EXPECT_EQ(clamp_progress_position(60, 10, 5, 0), 10) << "an inverted range holds only its minimum";
}

// Paints a plan onto a row of pixels holding cell numbers (cells opaque, later ones on top).
std::vector<int> Paint(std::vector<int> row, const std::vector<CellDraw>& plan, int cell, int left = 0,
                       int right = 1 << 30) {
  for (const CellDraw& d : plan) {
    // Each draw covers cell pixels from its x, clipped to the row and to [left, right); the
    // default right lies far beyond any row, so by default it clips nothing.
    for (int x = d.x; x < d.x + cell; ++x) {
      if (x >= 0 && x < static_cast<int>(row.size()) && x >= left && x < right) row[static_cast<size_t>(x)] = d.cell;
    }
  }
  return row;
}

TEST(ProgressFullPlan, CoversEveryPixelWithTheRightPart) {
  const int length = 200, cell = 10;
  const ProgressPixels at{0, 100};
  const std::vector<int> row = Paint(std::vector<int>(length, -1), progress_full_plan(length, cell, at), cell);
  EXPECT_EQ(row[5], kCellStartCap) << "the start cap at 0 covers the left end piece";
  EXPECT_EQ(row[15], kCellFilled);
  // The middle piece lands halfway between the caps: at 50 for {0, 100} here and at 105 for {60,
  // 150} below. Pixels between the caps show filled cells, and pixels after the end cap show the
  // track.
  EXPECT_EQ(row[50], kCellMiddle);
  EXPECT_EQ(row[99], kCellFilled);
  EXPECT_EQ(row[100], kCellEndCap);
  EXPECT_EQ(row[110], kCellAfterEnd);
  EXPECT_EQ(row[125], kCellTrack);
  EXPECT_EQ(row[195], kCellRightEnd);
  for (int x = 0; x < length; ++x) EXPECT_NE(row[static_cast<size_t>(x)], -1) << x;

  const std::vector<int> started =
      Paint(std::vector<int>(length, -1), progress_full_plan(length, cell, {60, 150}), cell);
  EXPECT_EQ(started[5], kCellLeftEnd);
  EXPECT_EQ(started[25], kCellTrack);
  EXPECT_EQ(started[55], kCellBeforeStart);
  EXPECT_EQ(started[65], kCellStartCap);
  EXPECT_EQ(started[105], kCellMiddle);
  EXPECT_EQ(started[155], kCellEndCap);
}

TEST(ProgressFullPlan, LengthNotAMultipleOfTheCell) {
  const std::vector<int> row =
      Paint(std::vector<int>(205, -1), progress_full_plan(205, 10, {0, 10}), 10);
  for (int x = 0; x < 205; ++x) ASSERT_NE(row[static_cast<size_t>(x)], -1) << x;
  EXPECT_EQ(row[204], kCellRightEnd);
  // A zero cell size gives no draws at all.
  EXPECT_TRUE(progress_full_plan(200, 0, {0, 10}).empty());
}

// Redrawing only the changed spans over the old bar gives the same bar as drawing it whole.
TEST(ProgressChangedSpans, PartialRedrawEqualsWholeDrawing) {
  const int cell = 10;
  for (int length : {200, 203, 47}) {
    std::vector<ProgressPixels> states;
    for (int64_t pos : {0, 1, 7, 33, 50, 51, 89, 99, 100}) {
      for (int64_t start : {0, 20, 45}) {
        for (bool reversed : {false, true}) {
          // The position is raised to the start first, as clamp_progress_position does, so no
          // state has a position below its start.
          states.push_back(progress_pixels(std::max(pos, start), 0, 100, start, length, cell, reversed));
        }
      }
    }
    for (const ProgressPixels& before : states) {
      const std::vector<int> old_row =
          Paint(std::vector<int>(static_cast<size_t>(length), -1), progress_full_plan(length, cell, before), cell);
      for (const ProgressPixels& after : states) {
        const std::vector<CellDraw> plan = progress_full_plan(length, cell, after);
        // The row starts from the old picture and each span is reset to −1, so any pixel a span
        // fails to repaint shows up as −1 in the comparison.
        std::vector<int> row = old_row;
        for (const PixelSpan& span : progress_changed_spans(length, cell, before, after)) {
          for (int x = span.left; x < span.right; ++x) row[static_cast<size_t>(x)] = -1;  // cleared first
          row = Paint(row, cells_in_span(plan, cell, span), cell, span.left, span.right);
        }
        ASSERT_EQ(row, Paint(std::vector<int>(static_cast<size_t>(length), -1), plan, cell))
            << "length " << length << " from " << before.start << ".." << before.end << " to " << after.start
            << ".." << after.end;
      }
    }
  }
}

TEST(ProgressChangedSpans, SmallStepRedrawsLittle) {
  EXPECT_TRUE(progress_changed_spans(200, 10, {0, 100}, {0, 100}).empty());
  int redrawn = 0;
  for (const PixelSpan& s : progress_changed_spans(200, 10, {0, 100}, {0, 101})) redrawn += s.right - s.left;
  EXPECT_LE(redrawn, 60) << "one pixel of progress must not redraw the whole 200-pixel bar";
}

}  // namespace
}  // namespace controls
