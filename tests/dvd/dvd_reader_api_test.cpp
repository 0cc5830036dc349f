// The preview through the reader library's entry points: open a title, seek, decode frames with
// their sound, render them in the screen's depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dvd/dvd_reader_api.h"
#include "dvd_test_discs.h"

namespace {

constexpr double kNtscFrame = 1001.0 / 30000;

double time_at_offset_24(const PreviewFrame& frame) {
  double time;
  std::memcpy(&time, reinterpret_cast<const char*>(&frame) + 24, sizeof time);
  return time;
}

class Preview : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(v_vorbisfile_open_func(dvd_test::disc("ntsc_4x3").c_str(), 0, 0), 1);
  }
  void TearDown() override { v_vorbisfile_disconnect_func(); }
};

TEST_F(Preview, DecodesFramesWithTheirTimeAndSound) {
  int width = 0, height = 0, rate = 0;
  ASSERT_EQ(v_vorbisfile_run_func(0, 0, 1, 0, &width, &height, 3, &rate), 1);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(rate, 48000);
  ASSERT_NE(v_vorbisfile_skip_func(4.0), 0);

  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  std::vector<int16_t> sound;
  std::vector<int> centre_green;
  PreviewFrame frame{};
  for (int n = 0; n < 40; ++n) {
    const int16_t* chunk = nullptr;
    int values = 0;
    ASSERT_EQ(v_vorbisfile_transform_func(&frame, width, height, &chunk, &values), 1);
    EXPECT_DOUBLE_EQ(time_at_offset_24(frame), frame.time);
    if (n == 0) {
      EXPECT_NEAR(frame.time, 120 * kNtscFrame - 4.0, kNtscFrame);  // the flash of second 4
    }
    // One picture interval of stereo sound per frame (1601 or 1602 samples); the first frame
    // also carries the sound from the seek point to it.
    EXPECT_NEAR(values, 2 * 48000 * (kNtscFrame + (n == 0 ? frame.time : 0)), 4) << n;
    sound.insert(sound.end(), chunk, chunk + values);
    ASSERT_EQ(v_vorbisfile_wrote_func(frame, pixels.data(), width, height, 32), 1);
    centre_green.push_back(pixels[(static_cast<size_t>(height / 2) * width + width / 2) * 4 + 1]);
  }
  EXPECT_GT(centre_green[0], 245);       // the flash
  EXPECT_NEAR(centre_green[5], 28, 4);   // second 4: luma 40 is 28 in full range
  EXPECT_GT(centre_green[30], 245);      // second 5's flash, one second later
  // The second track beeps at 2000 Hz at the start of each second: at the first frame and 30
  // frames on.
  const std::vector<double> beeps = dvd_test::beep_onsets(sound, 48000);
  ASSERT_EQ(beeps.size(), 2u);
  EXPECT_NEAR(beeps[1] - beeps[0], 30 * kNtscFrame, kNtscFrame);
  EXPECT_NEAR(dvd_test::tone_frequency(sound, 48000, beeps[0]), 2000, 100);
}

TEST_F(Preview, SeeksToTheFirstPictureAtAFractionalStart) {
  int width = 0, height = 0, rate = 0;
  ASSERT_EQ(v_vorbisfile_run_func(0, 0, 0, 0, &width, &height, 3, &rate), 1);
  // 5.5 s lies between frame 164 (5.472 s) and frame 165 (5.506 s); second 6's flash is frame 180.
  // A seek cut to whole seconds would start on second 5's flash (frame 150) instead.
  ASSERT_NE(v_vorbisfile_skip_func(5.5), 0);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  std::vector<int> green;
  std::vector<double> times;
  std::vector<int> values_per_frame;
  for (int n = 0; n < 20; ++n) {
    PreviewFrame frame{};
    const int16_t* chunk = nullptr;
    int values = 0;
    ASSERT_EQ(v_vorbisfile_transform_func(&frame, width, height, &chunk, &values), 1);
    ASSERT_EQ(v_vorbisfile_wrote_func(frame, pixels.data(), width, height, 32), 1);
    green.push_back(pixels[(static_cast<size_t>(height / 2) * width + width / 2) * 4 + 1]);
    times.push_back(frame.time);
    values_per_frame.push_back(values);
  }
  EXPECT_NEAR(times[0], 165 * kNtscFrame - 5.5, 0.002);  // seconds since the seek point
  EXPECT_NEAR(green[0], 35, 4);                          // second 5: luma 46 is 35 in full range
  const auto flash = std::find_if(green.begin(), green.end(), [](int g) { return g > 245; });
  EXPECT_EQ(flash - green.begin(), 15);
  // The sound starts at the seek point itself: the first chunk reaches from 5.5 s to frame 166.
  EXPECT_NEAR(values_per_frame[0], 2 * 48000 * (166 * kNtscFrame - 5.5), 4);
}

TEST_F(Preview, RendersAtOtherSizesAndDepthsOnlyTheLatestFrame) {
  int width = 0, height = 0, rate = 0;
  ASSERT_EQ(v_vorbisfile_run_func(0, 0, 0, 0, &width, &height, 3, &rate), 1);
  PreviewFrame first{}, second{};
  const int16_t* chunk = nullptr;
  int values = 0;
  ASSERT_EQ(v_vorbisfile_transform_func(&first, width, height, &chunk, &values), 1);
  std::vector<uint8_t> small(160 * 120 * 3, 0);
  ASSERT_EQ(v_vorbisfile_wrote_func(first, small.data(), 160, 120, 24), 1);
  EXPECT_GT(small[(60 * 160 + 80) * 3], 245);  // the first frame is a flash
  std::vector<uint8_t> rgb565(160 * 120 * 2, 0);
  EXPECT_EQ(v_vorbisfile_wrote_func(first, rgb565.data(), 160, 120, 16), 1);
  EXPECT_EQ(rgb565[(60 * 160 + 80) * 2 + 1], 0xff);
  EXPECT_EQ(v_vorbisfile_wrote_func(first, small.data(), 160, 120, 8), 0);
  ASSERT_EQ(v_vorbisfile_transform_func(&second, width, height, &chunk, &values), 1);
  EXPECT_EQ(v_vorbisfile_wrote_func(first, small.data(), 160, 120, 24), 0);  // stale frame
  EXPECT_GT(second.time, first.time);
}

TEST_F(Preview, RefusesWhatIsNotThere) {
  int width = 0, height = 0, rate = 0;
  EXPECT_EQ(v_vorbisfile_run_func(0, 5, 0, 0, &width, &height, 3, &rate), 0);
  EXPECT_EQ(v_vorbisfile_run_func(0, 0, 9, 0, &width, &height, 3, &rate), 0);
  EXPECT_EQ(v_vorbisfile_skip_func(1.0), 0);  // nothing open
  PreviewFrame frame{};
  const int16_t* chunk = nullptr;
  int values = -1;
  EXPECT_EQ(v_vorbisfile_transform_func(&frame, 640, 480, &chunk, &values), 0);
  EXPECT_EQ(values, 0);
  ASSERT_EQ(v_vorbisfile_run_func(0, 0, 0, 0, &width, &height, 3, &rate), 1);
  EXPECT_EQ(v_vorbisfile_skip_func(30.0), 0);  // beyond the 12 s title
  EXPECT_EQ(v_vorbisfile_skip_func(std::nan("")), 0);
}

TEST_F(Preview, TitleWithoutAudioPlaysSilence) {
  ASSERT_EQ(v_vorbisfile_open_func(dvd_test::disc("two_sets").c_str(), 0, 0), 1);
  int width = 0, height = 0, rate = 0;
  ASSERT_EQ(v_vorbisfile_run_func(1, 1, 0, 0, &width, &height, 3, &rate), 1);
  EXPECT_EQ(rate, 48000);
  PreviewFrame frame{};
  const int16_t* chunk = nullptr;
  int values = 0;
  for (int n = 0; n < 5; ++n) {
    ASSERT_EQ(v_vorbisfile_transform_func(&frame, width, height, &chunk, &values), 1);
    EXPECT_NEAR(values, 2 * 48000 * kNtscFrame, 4);
    EXPECT_TRUE(std::all_of(chunk, chunk + values, [](int16_t v) { return v == 0; }));
  }
}

TEST_F(Preview, RunsToTheEndOfTheTitle) {
  int width = 0, height = 0, rate = 0;
  ASSERT_EQ(v_vorbisfile_run_func(0, 1, 0, 0, &width, &height, 3, &rate), 1);  // 15 pictures
  PreviewFrame frame{};
  const int16_t* chunk = nullptr;
  int values = 0, frames = 0;
  while (v_vorbisfile_transform_func(&frame, width, height, &chunk, &values) == 1) ++frames;
  EXPECT_EQ(frames, 15);
  EXPECT_EQ(values, 0);
}

// The settings' frame rate decides the pictures' rate, whatever the disc's: a title plays as many
// seconds of pictures and sound as it has, each frame showing the disc's picture of its moment.
struct RateCase {
  const char* name;
  const char* disc;
  int rate_index;
  double source_fps, fps, seconds;  // the title's rate and length; the asked rate
};
class PreviewRate : public ::testing::TestWithParam<RateCase> {};
TEST_P(PreviewRate, PicturesComeAtTheAskedRateWithTheirMomentsSound) {
  const RateCase& c = GetParam();
  ASSERT_EQ(v_vorbisfile_open_func(dvd_test::disc(c.disc).c_str(), 0, 0), 1);
  int width = 0, height = 0, rate = 0;
  ASSERT_EQ(v_vorbisfile_run_func(0, 0, 0, 0, &width, &height, c.rate_index, &rate), 1);
  ASSERT_NE(v_vorbisfile_skip_func(0.0), 0);
  std::vector<uint8_t> pixels(64 * 48 * 4);
  std::vector<int16_t> sound;
  PreviewFrame frame{};
  const int16_t* chunk = nullptr;
  int values = 0, frames = 0;
  double first_time = 0;
  std::vector<size_t> sound_after;  // sound values handed out up to and with each frame
  while (v_vorbisfile_transform_func(&frame, width, height, &chunk, &values) == 1) {
    if (frames == 0) first_time = frame.time;
    EXPECT_NEAR(frame.time, first_time + frames / c.fps, 1e-6) << frames;
    ASSERT_EQ(v_vorbisfile_wrote_func(frame, pixels.data(), 64, 48, 32), 1);
    // The disc's picture nearest to the frame's time (the pattern's frames start at 0).
    const int n = static_cast<int>(std::floor(frame.time * c.source_fps + 0.5 + 1e-6));
    const int second = static_cast<int>(std::floor(n / c.source_fps + 1e-9));
    const bool flash = n == static_cast<int>(std::ceil(second * c.source_fps - 1e-9));
    const int level = flash ? 255 : static_cast<int>(std::lround(6.0 * second * 255 / 219));
    EXPECT_NEAR(pixels[(24 * 64 + 32) * 4 + 1], level, 4) << "frame " << frames << ", disc picture " << n;
    sound.insert(sound.end(), chunk, chunk + values);
    sound_after.push_back(sound.size());
    ++frames;
  }
  EXPECT_NEAR(first_time, 0.0, 0.002);
  EXPECT_NEAR(frames, c.seconds * c.fps, 1);
  // Each frame carries the sound of its own interval, so the sound runs on without drift (the
  // last may come short where the title's sound ends).
  for (int k = 0; k + 1 < frames; ++k)
    EXPECT_NEAR(static_cast<double>(sound_after[k]), 2 * 48000.0 * (first_time + (k + 1) / c.fps), 2) << k;
  // The beeps of every whole second sit at that second of the sound.
  const std::vector<double> beeps = dvd_test::beep_onsets(sound, 48000);
  ASSERT_GE(beeps.size(), static_cast<size_t>(c.seconds));
  ASSERT_LE(beeps.size(), static_cast<size_t>(std::ceil(c.seconds)));
  for (size_t i = 0; i < beeps.size(); ++i) EXPECT_NEAR(beeps[i], static_cast<double>(i), 0.01) << i;
}
INSTANTIATE_TEST_SUITE_P(
    Discs, PreviewRate,
    ::testing::Values(RateCase{"NtscAt25", "ntsc_4x3", 2, 30000.0 / 1001, 25, 12.012},
                      RateCase{"NtscAtFilm", "ntsc_4x3", 0, 30000.0 / 1001, 24000.0 / 1001, 12.012},
                      RateCase{"NtscAt30", "ntsc_4x3", 4, 30000.0 / 1001, 30, 12.012},
                      RateCase{"NtscAtItsOwn", "ntsc_4x3", 3, 30000.0 / 1001, 30000.0 / 1001, 12.012},
                      RateCase{"PalAtNtsc", "pal_16x9_subs", 3, 25, 30000.0 / 1001, 8}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
