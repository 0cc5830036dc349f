/*
 * Checks the geometry of a list's scroll bar as pure functions of a ListBarLayout. These functions
 * find the free track and the thumb's start limits, and place the thumb for a scroll position up
 * to a limit. They also turn a dropped thumb or a pointer back into a position and classify a
 * click into arrow, page or thumb. Positions map to thumb pixels with rounding, so the mapping
 * back is exact only while each position has a pixel of its own.
 */
#include "controls/list_scroll_bar_geometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace controls {
namespace {

// The source list's vertical bar: 153 + 16 high less the 16-pixel corner, arrows 16, thumb 67.
constexpr ListBarLayout kVertical{153, 16, 16, 67};

TEST(ListBarThumb, FreeTrackAndLimits) {
  // The thumb start runs from 15 to 15 + 55 = 70 for positions, with 71 as the furthest it may be
  // placed.
  EXPECT_EQ(list_bar_free_track(kVertical), 55);
  EXPECT_EQ(list_bar_min_thumb_start(kVertical), 15);
  EXPECT_EQ(list_bar_max_thumb_start(kVertical), 71);
}

struct ThumbCase {
  const char* name;
  ListBarLayout bar;
  int position, limit;
  int start, paint_start;
};

class ListThumbStart : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(ListThumbStart, StandsForThePosition) {
  const ThumbCase& c = GetParam();
  EXPECT_EQ(list_thumb_start(c.bar, c.position, c.limit), c.start);
  EXPECT_EQ(list_thumb_paint_start(c.bar, c.position, c.limit), c.paint_start);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ListThumbStart,
    ::testing::Values(ThumbCase{"Top", kVertical, 0, 92, 15, 15},
                      ThumbCase{"Middle", kVertical, 46, 92, 43, 43},
                      // At the limit the thumb is drawn further along, but not over the arrow.
                      ThumbCase{"AtLimit", kVertical, 92, 92, 70, 71},
                      ThumbCase{"BeyondLimit", kVertical, 500, 92, 70, 71},
                      ThumbCase{"NothingToScroll", kVertical, 0, 0, 15, 15},
                      ThumbCase{"BarShorterThanPieces", ListBarLayout{80, 16, 16, 67}, 3, 10, 15, 15},
                      ThumbCase{"HugeLimit", ListBarLayout{746, 16, 16, 67}, 1 << 30, 1 << 30, 663, 664}),
    [](const auto& row) { return std::string(row.param.name); });

struct DropCase {
  const char* name;
  ListBarLayout bar;
  int thumb_start, limit, position;
};

class ListThumbDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(ListThumbDrop, GivesPosition) {
  const DropCase& c = GetParam();
  EXPECT_EQ(list_position_for_thumb(c.bar, c.thumb_start, c.limit), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ListThumbDrop,
    ::testing::Values(DropCase{"AtStart", kVertical, 15, 92, 0},
                      DropCase{"AtEndReachesLastRow", kVertical, 71, 92, 92},
                      DropCase{"OnePixelBeforeEnd", kVertical, 70, 92, 92},
                      DropCase{"Middle", kVertical, 42, 92, 45},
                      DropCase{"FewRows", kVertical, 71, 3, 3},
                      DropCase{"FewRowsHalfway", kVertical, 43, 3, 2},
                      DropCase{"NoLimit", kVertical, 50, 0, 0},
                      DropCase{"BeforeTrack", kVertical, 0, 92, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ListThumbDrag, EveryPositionSurvivesARoundTrip) {
  // The thumb placed for a position and dropped there scrolls back to that position: exactly while
  // every position has a pixel of its own (limit up to the free track of 55), else within the
  // positions one pixel stands for.
  for (int limit : {1, 3, 54, 55, 92, 500}) {
    // (limit + 54) / 55 is the ceiling of limit / 55, the number of positions one pixel stands
    // for. For example, 92 gives 2 and 500 gives 10.
    const int slack = limit <= 55 ? 0 : (limit + 54) / 55;
    for (int p = 0; p <= limit; ++p) {
      const int back = list_position_for_thumb(kVertical, list_thumb_start(kVertical, p, limit), limit);
      ASSERT_LE(std::abs(back - p), slack) << "limit " << limit << " position " << p;
    }
    // The last position must come back exactly, whatever the rounding in between.
    EXPECT_EQ(list_position_for_thumb(kVertical, list_thumb_start(kVertical, limit, limit), limit), limit);
  }
}

TEST(ListThumbDrag, PointerPutsTheThumbCentreUnderIt) {
  // The start is the pointer less half the thumb, 67 / 2 = 33, so 60 - 33 = 27. It is then clamped
  // to 15..71.
  EXPECT_EQ(list_thumb_start_for_pointer(kVertical, 60), 27);
  EXPECT_EQ(list_thumb_start_for_pointer(kVertical, 0), 15);
  EXPECT_EQ(list_thumb_start_for_pointer(kVertical, 1000), 71);
  // Dragging the pointer to the bar's end scrolls to the last row.
  EXPECT_EQ(list_position_for_thumb(kVertical, list_thumb_start_for_pointer(kVertical, 152), 92), 92);
}

TEST(ListBarHits, Pieces) {
  // With the thumb at 42, pixels 0-15 are the first arrow, 16-41 page before, 42-108 the thumb (42
  // + 67 - 1), and from 109 page after up to the second arrow at 137. Pixel 153 lies past the bar.
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 0), ListBarHit::kFirstArrow);
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 15), ListBarHit::kFirstArrow);
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 16), ListBarHit::kPageBefore);
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 42), ListBarHit::kThumb);
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 108), ListBarHit::kThumb);
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 109), ListBarHit::kPageAfter);
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 137), ListBarHit::kSecondArrow);
  EXPECT_EQ(list_bar_hit(kVertical, 42, 92, 153), ListBarHit::kNone);
  // With a limit of 0 there is no thumb and no paging. The track reports none, but the arrows
  // still hit.
  EXPECT_EQ(list_bar_hit(kVertical, 15, 0, 60), ListBarHit::kNone) << "no thumb, no page when nothing scrolls";
  EXPECT_EQ(list_bar_hit(kVertical, 15, 0, 140), ListBarHit::kSecondArrow);
}

}  // namespace
}  // namespace controls
