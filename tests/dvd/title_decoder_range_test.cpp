// Where a decoded range starts and ends on the title clock, and which pictures belong to it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

#include "dvd/title_decoder_range.h"

namespace {

// Used by the NotNumbers case: a NaN start and an infinite end.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// start and end are ticks of a 90 kHz clock, as the seek_seconds check shows.
struct RangeCase {
  const char* name;
  double asked_start, asked_end, title_seconds;
  int64_t start, end;  // ticks; INT64_MAX: to the end of the data
  double duration;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class Range : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Range, StartsAndEndsWhereAsked) {
  const RangeCase& c = GetParam();
  // decode_range receives the asked times in seconds and the title length.
  const dvd::DecodeRange r = dvd::decode_range(c.asked_start, c.asked_end, c.title_seconds);
  EXPECT_EQ(r.start, c.start);
  EXPECT_EQ(r.end, c.end);
  // to_title_end must be true exactly when end is the INT64_MAX marker.
  EXPECT_EQ(r.to_title_end(), c.end == INT64_MAX);
  EXPECT_NEAR(r.duration_seconds, c.duration, 1e-9);
  EXPECT_NEAR(r.seek_seconds, static_cast<double>(c.start) / 90000, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Times, Range,
    ::testing::Values(RangeCase{"WholeSeconds", 4, 8, 12.0, 360000, 720000, 4},
                      RangeCase{"FractionalStartAndEnd", 10.4, 25.4, 60.0, 936000, 2286000, 15},
                      RangeCase{"SixDecimalsAsAJobWritesThem", 2.700000, 9.300000, 12.0, 243000, 837000, 6.6},
                      RangeCase{"StartTickRounded", 1.0000056, 3, 12.0, 90001, 270000, 1.9999944},
                      RangeCase{"NoEnd", 2.5, 0, 12.0, 225000, INT64_MAX, 9.5},
                      RangeCase{"EndBeforeStart", 6.5, 6.25, 12.0, 585000, INT64_MAX, 5.5},
                      RangeCase{"EndAtTheTitlesEnd", 3, 12.0, 12.0, 270000, INT64_MAX, 9},
                      RangeCase{"EndBeyondTheTitle", 3, 20, 12.0, 270000, INT64_MAX, 9},
                      RangeCase{"NegativeStart", -1.5, 2, 12.0, 0, 180000, 2},
                      RangeCase{"NotNumbers", kNan, kInfinity, 12.0, 0, INT64_MAX, 12}),
    [](const auto& row) { return std::string(row.param.name); });

struct SpotCase {
  const char* name;
  double start, end;  // seconds asked
  int64_t time;       // picture time, ticks
  dvd::PictureSpot spot;
};
void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class Spot : public ::testing::TestWithParam<SpotCase> {};

TEST_P(Spot, PicturesNearTheEdges) {
  const SpotCase& c = GetParam();
  // The 60 s title length keeps every asked end inside the title.
  const dvd::DecodeRange r = dvd::decode_range(c.start, c.end, 60.0);
  // Traced cases: the start 2.7 s = 243000 ticks puts picture 80 (240240) before the range and 81
  // (243243) inside it. At 2 s, 1501 ticks early is still in range but 1502 is not. The end 9.3 s
  // = 837000 keeps picture 278 (834834), and 279 (837837) is AtEnd.
  EXPECT_EQ(dvd::picture_spot(c.time, r, 3003), c.spot);  // NTSC: 3003 ticks a picture
}

using dvd::PictureSpot;
// NTSC pictures n * 3003 ticks: 2.7 s lies between picture 80 (2.6693 s) and 81 (2.7027 s);
// 20 s between 599 (19.9867 s, 0.4 of an interval early) and 600 (20.02 s).
INSTANTIATE_TEST_SUITE_P(
    Pictures, Spot,
    ::testing::Values(SpotCase{"FractionalStartDropsThePictureBefore", 2.7, 9.3, 80 * 3003, PictureSpot::BeforeRange},
                      SpotCase{"FractionalStartKeepsThePictureAfter", 2.7, 9.3, 81 * 3003, PictureSpot::InRange},
                      SpotCase{"WholeSecondKeepsAPictureSlightlyEarly", 20, 30, 599 * 3003, PictureSpot::InRange},
                      SpotCase{"HalfAnIntervalEarlyStillFillsTheFirstSlot", 2, 3, 180000 - 1501, PictureSpot::InRange},
                      SpotCase{"MoreThanHalfEarlyIsBefore", 2, 3, 180000 - 1502, PictureSpot::BeforeRange},
                      SpotCase{"LastPictureBeforeAFractionalEnd", 2.7, 9.3, 278 * 3003, PictureSpot::InRange},
                      SpotCase{"FirstPictureAtAFractionalEnd", 2.7, 9.3, 279 * 3003, PictureSpot::AtEnd},
                      SpotCase{"NoEndKeepsEverythingLater", 2.7, 0, 1000000 * int64_t{3003}, PictureSpot::InRange}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
