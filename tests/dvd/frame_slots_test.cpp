// The preview's pictures at another frame rate: which of the title's pictures each frame shows,
// and where each frame's sound ends.
#include "dvd/frame_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dvd::FrameSlots;

TEST(PreviewFrameRate, FollowsTheSettingsIndex) {
  const AVRational expected[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(av_cmp_q(dvd::preview_frame_rate(i), expected[i]), 0) << i;
  EXPECT_EQ(av_cmp_q(dvd::preview_frame_rate(-1), AVRational{30000, 1001}), 0);
  EXPECT_EQ(av_cmp_q(dvd::preview_frame_rate(5), AVRational{30000, 1001}), 0);
}

struct SlotCase {
  const char* name;
  AVRational source, rate;
  std::vector<int> shown;  // the title's picture shown by frames 0, 1, 2, …
};
class FrameSlotPictures : public ::testing::TestWithParam<SlotCase> {};
TEST_P(FrameSlotPictures, ShowTheTitlesPictureNearestToEachFrame) {
  const SlotCase& c = GetParam();
  // The title's pictures lie one interval apart from the first after the seek (4 ms past it).
  const double first = 0.004, step = av_q2d(av_inv_q(c.source));
  const FrameSlots slots(c.rate, c.source, 48000, first);
  std::vector<int> shown;
  int picture = 0;
  for (int64_t slot = 0; slot < static_cast<int64_t>(c.shown.size()); ++slot) {
    while (slots.reaches(first + (picture + 1) * step, slot)) ++picture;
    shown.push_back(picture);
  }
  EXPECT_EQ(shown, c.shown);
}
INSTANTIATE_TEST_SUITE_P(
    Rates, FrameSlotPictures,
    ::testing::Values(SlotCase{"SameRate", {30000, 1001}, {30000, 1001}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      // 29.97 -> 25: one picture in six is left out.
                      SlotCase{"NtscAt25", {30000, 1001}, {25, 1}, {0, 1, 2, 4, 5, 6, 7, 8, 10, 11}},
                      // 23.976 -> 29.97: one picture in four is shown twice.
                      SlotCase{"FilmAtNtsc", {24000, 1001}, {30000, 1001}, {0, 1, 2, 2, 3, 4, 5, 6, 6, 7}},
                      SlotCase{"PalAtNtsc", {25, 1}, {30000, 1001}, {0, 1, 2, 3, 3, 4, 5, 6, 7, 8}},
                      // Half-way between two pictures (frame 2 at 2.5 pictures) the later one is shown.
                      SlotCase{"NtscAtFilm", {30000, 1001}, {24000, 1001}, {0, 1, 3, 4, 5, 6, 8, 9, 10, 11}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FrameSlots, EachFramesSoundEndsWhereTheNextFrameStarts) {
  // 29.97 fps from a first picture 4 ms after the seek: the first frame's sound reaches back to
  // the seek point (1794 samples), then 1601 or 1602 samples a frame, never drifting.
  const FrameSlots ntsc({30000, 1001}, {30000, 1001}, 48000, 0.004);
  EXPECT_EQ(ntsc.sound_end(0), 1794);
  EXPECT_EQ(ntsc.sound_end(1) - ntsc.sound_end(0), 1601);
  EXPECT_EQ(ntsc.sound_end(2) - ntsc.sound_end(1), 1602);
  EXPECT_EQ(ntsc.sound_end(29999) - ntsc.sound_end(-1), 1001 * 48000);  // 30000 frames: 1001 s
  EXPECT_NEAR(ntsc.start(30000), 1001.004, 1e-9);
  // 25 fps: 1920 samples each.
  const FrameSlots pal({25, 1}, {30000, 1001}, 48000, 0.0);
  EXPECT_EQ(pal.sound_end(0), 1920);
  EXPECT_EQ(pal.sound_end(99), 192000);
  // A first picture a little before the seek point: no sound before it.
  const FrameSlots early({25, 1}, {25, 1}, 48000, -0.01);
  EXPECT_EQ(early.sound_end(0), 1440);
  EXPECT_EQ(early.sound_end(-1), 0);
}

TEST(FrameSlots, AFrameNearerToThePictureAfterTheLastIsPastTheEnd) {
  // The title's last picture at 0.5 s (29.97 fps), shown at 25 fps: frames up to 0.5167 s show it.
  const FrameSlots slots({25, 1}, {30000, 1001}, 48000, 0.0);
  EXPECT_FALSE(slots.past_end(0.5, 12));  // 0.48 s
  EXPECT_FALSE(slots.past_end(0.5, 0));
  EXPECT_TRUE(slots.past_end(0.5, 13));   // 0.52 s
  // At the same rate, the frame after the last picture's own.
  const FrameSlots same({30000, 1001}, {30000, 1001}, 48000, 0.0);
  EXPECT_FALSE(same.past_end(14 * 1001.0 / 30000, 14));
  EXPECT_TRUE(same.past_end(14 * 1001.0 / 30000, 15));
}

}  // namespace
