// Set-up decisions and the pad painter.
#include <gtest/gtest.h>

#include <vector>

#include "iPod/pad_bands.h"
#include "iPod/stream_plan.h"

namespace {

// One row of the table: the arguments to plan_audio_resample in order, then the two flags it
// should return. name becomes the test's suffix through the lambda at the end of the
// instantiation.
struct ResampleCase {
  const char* name;
  int in_ch, in_rate, out_ch, out_rate;
  bool ac3;
  int async;
  bool resample, downmix;
};
class AudioResample : public ::testing::TestWithParam<ResampleCase> {};
TEST_P(AudioResample, Decides) {
  const auto& c = GetParam();
  const AudioResamplePlan p = plan_audio_resample(c.in_ch, c.in_rate, c.out_ch, c.out_rate, c.ac3, c.async);
  EXPECT_EQ(p.resample, c.resample);
  EXPECT_EQ(p.decoder_downmix, c.downmix);
}
// Per the rows: any difference in rate or channels needs the resampler. The exception is AC-3
// going from 6 to 2 channels, which the decoder downmixes, so only a rate change still resamples.
// async other than 1 forces resampling even when the formats match.
INSTANTIATE_TEST_SUITE_P(Table, AudioResample, ::testing::Values(
    ResampleCase{"Same", 2, 24000, 2, 24000, false, 1, false, false},
    ResampleCase{"RateOnly", 2, 48000, 2, 24000, false, 1, true, false},
    ResampleCase{"Ac3DownmixSameRate", 6, 24000, 2, 24000, true, 1, false, true},
    ResampleCase{"Ac3DownmixOtherRate", 6, 48000, 2, 24000, true, 1, true, true},
    ResampleCase{"ChannelsOther", 1, 24000, 2, 24000, false, 1, true, false},
    ResampleCase{"AsyncForces", 2, 24000, 2, 24000, false, 2, true, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Arguments are input size, output size, crop bands, then pad bands; Bands is {top, bottom, left,
// right}. Cropping 8 columns from each side of 720 gives 704, and 212 rows plus 14 + 14 padding
// rows give 240.
TEST(PicturePlan, Cases) {
  const Bands none;
  EXPECT_EQ(plan_picture(320, 240, 320, 240, none, none), PictureWork::None);
  EXPECT_EQ(plan_picture(720, 576, 320, 240, none, Bands{0, 0, 10, 10}), PictureWork::Resample);
  EXPECT_EQ(plan_picture(720, 480, 704, 480, Bands{0, 0, 8, 8}, none), PictureWork::Crop);
  EXPECT_EQ(plan_picture(320, 212, 320, 240, none, Bands{14, 14, 0, 0}), PictureWork::Pad);
}

// What an input's reader may be asked to deliver: the picture inside the pads, and only when the
// engine would otherwise resample the whole decoded picture into it.
TEST(ReaderPictureSize, OnlyWhereTheEngineWouldResampleTheWholePicture) {
  const Bands none;
  struct Case {
    const char* name;
    PictureWork work;
    int out_w, out_h;
    Bands crop, pad;
    bool deinterlace;
    int want_w, want_h;
  } cases[] = {
      {"plain resize", PictureWork::Resample, 320, 240, none, none, false, 320, 240},
      {"letterbox", PictureWork::Resample, 320, 240, none, Bands{30, 32, 0, 0}, false, 320, 178},
      {"pillarbox", PictureWork::Resample, 480, 240, none, Bands{0, 0, 80, 80}, false, 320, 240},
      {"cropped source", PictureWork::Resample, 320, 240, Bands{0, 0, 8, 8}, none, false, 0, 0},
      {"de-interlaced by the engine", PictureWork::Resample, 320, 240, none, none, true, 0, 0},
      {"already the size: nothing to move", PictureWork::None, 320, 240, none, none, false, 0, 0},
      {"padding only", PictureWork::Pad, 320, 240, none, Bands{14, 14, 0, 0}, false, 0, 0},
      {"odd picture", PictureWork::Resample, 321, 240, none, none, false, 0, 0},
      {"pads eat the picture", PictureWork::Resample, 320, 240, none, Bands{120, 120, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const PictureSize size = reader_picture_size(c.work, c.out_w, c.out_h, c.crop, c.pad, c.deinterlace);
    EXPECT_EQ(size.width, c.want_w) << c.name;
    EXPECT_EQ(size.height, c.want_h) << c.name;
    // empty() must agree with a zero width in every case.
    EXPECT_EQ(size.empty(), c.want_w == 0) << c.name;
  }
}

TEST(OutputRules, ChannelsRatesAndGlobalHeaders) {
  // aac and mp2 outputs carry at most 2 channels, ac3 keeps 6, and a source with fewer channels
  // keeps its own count.
  EXPECT_EQ(output_channel_count(6, "aac"), 2);
  EXPECT_EQ(output_channel_count(6, "mp2"), 2);
  EXPECT_EQ(output_channel_count(6, "ac3"), 6);
  EXPECT_EQ(output_channel_count(1, "aac"), 1);
  // The list ends with {0, 0}. 29.97 snaps to 30000/1001, 26 snaps to 25 (1 away, against 2 from
  // 24), and with no list the rate is returned as given.
  const AVRational rates[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}, {0, 0}};
  EXPECT_EQ(av_cmp_q(nearest_frame_rate({2997, 100}, rates), AVRational{30000, 1001}), 0);
  EXPECT_EQ(av_cmp_q(nearest_frame_rate({26, 1}, rates), AVRational{25, 1}), 0);
  EXPECT_EQ(av_cmp_q(nearest_frame_rate({26, 1}, nullptr), AVRational{26, 1}), 0);
  for (const char* f : {"mp4", "mov", "3gp", "asf", "psp", "kddi", "docomo", "3g2"}) EXPECT_TRUE(wants_global_header(f)) << f;
  EXPECT_FALSE(wants_global_header("avi"));
  EXPECT_FALSE(wants_global_header("ipod"));
}

// The planes are laid out as 4:2:0, with chroma at a quarter of the luma size. They are prefilled
// with 1, 2 and 3 so that any sample the painter touches shows as band colour 16, 128 or 129.
struct Picture {
  int w, h;
  std::vector<uint8_t> y, u, v;
  Picture(int width, int height) : w(width), h(height), y(width * height, 1), u(width * height / 4, 2), v(width * height / 4, 3) {}
  void fill(int top, int bottom, int left, int right) {
    uint8_t* data[3] = {y.data(), u.data(), v.data()};
    // Line sizes equal the plane widths, so rows are packed with no padding.
    const int lines[3] = {w, w / 2, w / 2};
    const int color[3] = {16, 128, 129};
    fill_pad_bands(data, lines, h, top, bottom, left, right, color);
  }
};

TEST(PadBands, LetterboxPaintsExactlyTheBands) {
  Picture p(320, 240);
  p.fill(14, 14, 0, 0);
  for (int row = 0; row < 240; ++row) {
    const bool band = row < 14 || row >= 226;
    for (int col = 0; col < 320; ++col) ASSERT_EQ(p.y[row * 320 + col], band ? 16 : 1) << row << "," << col;
  }
  for (int row = 0; row < 120; ++row) {
    // 14 luma rows at each edge are 7 chroma rows, so the chroma bands are rows 0 to 6 and 113 to
    // 119 of 120.
    const bool band = row < 7 || row >= 113;
    for (int col = 0; col < 160; ++col) {
      ASSERT_EQ(p.u[row * 160 + col], band ? 128 : 2) << row << "," << col;
      ASSERT_EQ(p.v[row * 160 + col], band ? 129 : 3) << row << "," << col;
    }
  }
}

TEST(PadBands, PillarboxPaintsExactlyTheBands) {
  Picture p(320, 240);
  p.fill(0, 0, 10, 10);
  for (int row = 0; row < 240; ++row)
    for (int col = 0; col < 320; ++col)
      ASSERT_EQ(p.y[row * 320 + col], (col < 10 || col >= 310) ? 16 : 1) << row << "," << col;
  // 10 luma columns are 5 chroma columns at each side; only the U plane is checked here.
  for (int row = 0; row < 120; ++row)
    for (int col = 0; col < 160; ++col)
      ASSERT_EQ(p.u[row * 160 + col], (col < 5 || col >= 155) ? 128 : 2) << row << "," << col;
}

}  // namespace
