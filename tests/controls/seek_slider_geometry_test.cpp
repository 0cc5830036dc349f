/*
 * Tests the seek slider's geometry helpers: cutting a picture into equal frames and locating one
 * of them, choosing the thumb frame as the mouse enters, leaves, presses and releases, centring
 * the thumb on the handle, splitting the channel at the thumb's right edge between two pictures,
 * and the percentage tooltip.
 */
#include "controls/seek_slider_geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace controls {
namespace {

struct StripCase {
  const char* name;
  int bitmap_w, bitmap_h, frame_w, frame_h;
  StripLayout expected;
};
class StripLayoutTable : public ::testing::TestWithParam<StripCase> {};
TEST_P(StripLayoutTable, CutsFrames) {
  const StripCase& c = GetParam();
  EXPECT_EQ(strip_layout(c.bitmap_w, c.bitmap_h, c.frame_w, c.frame_h), c.expected);
}
// Only whole frames count: 20 pixels across at 6 each gives 3 frames with 2 pixels dropped. A
// 12×36 picture with 12×12 frames is read downward, a zero frame size takes the whole picture as
// one frame, and an empty picture has no frames.
INSTANTIATE_TEST_SUITE_P(
    Strips, StripLayoutTable,
    ::testing::Values(StripCase{"SeekThumbThreeAcross", 18, 12, 6, 12, {6, 12, false, 3}},
                      StripCase{"StackedDownward", 12, 36, 12, 12, {12, 12, true, 3}},
                      StripCase{"ZeroTakesTheWholePicture", 300, 15, 0, 0, {300, 15, false, 1}},
                      StripCase{"PartialFrameIsDropped", 20, 12, 6, 12, {6, 12, false, 3}},
                      StripCase{"MissingPicture", 0, 0, 6, 12, {0, 0, false, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StripFrameRect, LiesAcrossOrDownAndIsEmptyOutside) {
  const StripLayout across = strip_layout(18, 12, 6, 12);
  EXPECT_EQ(strip_frame_rect(across, 0), (PixelRect{0, 0, 6, 12}));
  EXPECT_EQ(strip_frame_rect(across, 2), (PixelRect{12, 0, 18, 12}));
  EXPECT_TRUE(strip_frame_rect(across, 3).empty());
  // Indexes outside 0…count−1, negative ones included, give an empty rectangle.
  EXPECT_TRUE(strip_frame_rect(across, -1).empty());
  EXPECT_EQ(strip_frame_rect(strip_layout(12, 36, 12, 12), 1), (PixelRect{0, 12, 12, 24}));
}

struct FrameCase {
  const char* name;
  int frames;
  bool pressed;
  int enter, leave, press, release;  // release from the pressed frame
};
class ThumbFrames : public ::testing::TestWithParam<FrameCase> {};
TEST_P(ThumbFrames, FollowHoverAndPress) {
  const FrameCase& c = GetParam();
  EXPECT_EQ(thumb_frame_on_enter(c.pressed, c.frames), c.enter);
  EXPECT_EQ(thumb_frame_on_leave(c.pressed, c.frames), c.leave);
  EXPECT_EQ(thumb_frame_on_press(c.pressed, c.frames), c.press);
  EXPECT_EQ(thumb_frame_on_release(c.pressed, c.frames, kThumbPressed), c.release);
}
// pressed is the latched state. With three frames, press shows frame 2 and release returns to 1
// while the mouse is still over the thumb; with only two frames there is no pressed frame, so
// press stays at 0.
INSTANTIATE_TEST_SUITE_P(Strips, ThumbFrames,
                         ::testing::Values(FrameCase{"ThreeFrames", 3, false, 1, 0, 2, 1},
                                           FrameCase{"ThreeFramesLatched", 3, true, 2, 2, 0, 2},
                                           FrameCase{"TwoFramesNoPressedLook", 2, false, 1, 0, 0, 1},
                                           FrameCase{"OneFrame", 1, false, 0, 0, 0, 0},
                                           FrameCase{"OneFrameLatched", 1, true, 2, 0, 0, 2}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SeekThumbRect, CentresOnTheHandleAtTheTopOffset) {
  // x is the handle's x plus (handle width − thumb width)/2, rounded down: 100 + 3 = 103; an
  // 11-pixel handle gives 0 + 2 = 2; a thumb wider than its handle gives 50 − 1 = 49.
  EXPECT_EQ(seek_thumb_rect(100, 12, 6, 12, 3), (PixelRect{103, 3, 109, 15}));
  EXPECT_EQ(seek_thumb_rect(0, 11, 6, 12, 3), (PixelRect{2, 3, 8, 15}));
  EXPECT_EQ(seek_thumb_rect(50, 4, 6, 12, 0), (PixelRect{49, 0, 55, 12}));  // a handle narrower than the thumb
}

TEST(SeekChannelSplit, MeetsAtTheThumbsRightEdge) {
  EXPECT_EQ(seek_channel_split({103, 3, 109, 15}, 300, 15),
            (ChannelSplit{{0, 0, 109, 15}, {109, 0, 300, 15}}));
  // The split point is clamped to 0…width, so a thumb ending at 302 on a 300-pixel channel leaves
  // the right part empty.
  EXPECT_EQ(seek_channel_split({-2, 3, 4, 15}, 300, 15), (ChannelSplit{{0, 0, 4, 15}, {4, 0, 300, 15}}));
  EXPECT_EQ(seek_channel_split({296, 3, 302, 15}, 300, 15), (ChannelSplit{{0, 0, 300, 15}, {300, 0, 300, 15}}));
}

struct TipCase {
  const char* name;
  int position, maximum;
  const char* expected;
};
class SeekTooltip : public ::testing::TestWithParam<TipCase> {};
TEST_P(SeekTooltip, ShowsPercent) {
  const TipCase& c = GetParam();
  EXPECT_EQ(seek_tooltip_text(c.position, c.maximum), c.expected);
}
// The percentage is rounded down, so 7 of 40 is 17.5 → 17. A zero maximum gives 0%, and although
// 2,000,000,000 × 100 would not fit in an int, the result is still 100%.
INSTANTIATE_TEST_SUITE_P(Positions, SeekTooltip,
                         ::testing::Values(TipCase{"Middle", 50, 100, "50%"}, TipCase{"Start", 0, 100, "0%"},
                                           TipCase{"End", 100, 100, "100%"}, TipCase{"RoundsDown", 1, 3, "33%"},
                                           TipCase{"TitleSeconds", 7, 40, "17%"},
                                           TipCase{"EmptyRange", 5, 0, "0%"},
                                           TipCase{"NoOverflow", 2'000'000'000, 2'000'000'000, "100%"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace controls
