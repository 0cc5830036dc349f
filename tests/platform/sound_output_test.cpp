#include "platform/sound_output.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>

namespace platform {
namespace {

struct DurationCase {
  const char* name;
  int64_t bytes;
  int rate, channels;
  int64_t expected_us;
};
class SoundDuration : public ::testing::TestWithParam<DurationCase> {};
TEST_P(SoundDuration, IsBytesOverBytesPerSecond) {
  const DurationCase& c = GetParam();
  EXPECT_EQ(sound_duration_us(c.bytes, {c.rate, c.channels}), c.expected_us);
}
INSTANTIATE_TEST_SUITE_P(
    Chunks, SoundDuration,
    ::testing::Values(DurationCase{"OneSecondStereo48k", 192000, 48000, 2, 1'000'000},
                      DurationCase{"NtscFrameOf1601Samples", 6404, 48000, 2, 33354},
                      DurationCase{"PalFrame", 7680, 48000, 2, 40000},
                      DurationCase{"Mono44k", 88200, 44100, 1, 1'000'000},
                      DurationCase{"Empty", 0, 48000, 2, 0},
                      DurationCase{"NoRate", 6404, 0, 2, 0},
                      DurationCase{"HourLongNoOverflow", 691'200'000, 48000, 2, 3'600'000'000}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SoundBytesToWrite, CutsAtTheRoomInWholeSampleFrames) {
  EXPECT_EQ(sound_bytes_to_write(3202, 8000), 6404);
  EXPECT_EQ(sound_bytes_to_write(5000, 8000), 8000);
  EXPECT_EQ(sound_bytes_to_write(-4, 8000), 0);
  EXPECT_EQ(sound_bytes_to_write(100, 0), 0);
  EXPECT_EQ(sound_bytes_to_write(100, -50), 0);
  EXPECT_EQ(sound_bytes_to_write(3202, 6406), 6404);    // never half a stereo sample frame
  EXPECT_EQ(sound_bytes_to_write(3202, 6406, 2), 6404);  // mono: whole samples
  EXPECT_EQ(sound_bytes_to_write(3203, 6406, 2), 6406);
}

TEST(SoundEndAfterWrite, FollowsOnOrStartsNow) {
  EXPECT_EQ(sound_end_after_write(1000, 0, 500), 1500);      // idle: starts now
  EXPECT_EQ(sound_end_after_write(1000, 1200, 500), 1700);   // still playing: queued behind
  EXPECT_EQ(sound_end_after_write(5000, 1200, 500), 5500);   // a gap is not made up
}

TEST(NullSoundOutput, PlaysForTheTimeOfTheBytesWritten) {
  int64_t now = 0;
  NullSoundOutput out([&] { return now; });
  EXPECT_EQ(out.kind(), SoundOutput::Kind::Null);
  ASSERT_TRUE(out.create_buffer({48000, 2}, 8000));  // 41.666 ms of room
  EXPECT_FALSE(out.playing());
  const std::vector<int16_t> chunk(3202);  // 6404 bytes: 33.354 ms
  out.play(chunk.data(), 3202);
  now = 33'353;
  EXPECT_TRUE(out.playing());
  now = 33'354;
  EXPECT_FALSE(out.playing());
  // A chunk longer than the buffer plays only as long as the buffer.
  const std::vector<int16_t> long_chunk(10000);
  out.play(long_chunk.data(), 10000);
  now += 41'665;
  EXPECT_TRUE(out.playing());
  now += 1;
  EXPECT_FALSE(out.playing());
  out.play(chunk.data(), 3202);
  out.stop();
  EXPECT_FALSE(out.playing());
}

TEST(NullSoundOutput, QueuesAChunkHandedOverWhileTheOneBeforePlays) {
  int64_t now = 0;
  NullSoundOutput out([&] { return now; });
  ASSERT_TRUE(out.create_buffer({48000, 2}, 2 * 6404));  // room for two NTSC frames
  const std::vector<int16_t> chunk(3202);               // 33.354 ms
  EXPECT_EQ(out.play(chunk.data(), 3202), 33'354);
  now = 30'000;  // handed over 3.354 ms before the first ends: plays right after it, no gap
  EXPECT_EQ(out.queued_us(), 3'354);
  EXPECT_EQ(out.play(chunk.data(), 3202), 33'354);
  EXPECT_EQ(out.queued_us(), 3'354 + 33'354);
  // A third chunk finds room only for what the first has played meanwhile.
  // 36.708 ms still queued is 7048 bytes of the 12808: 5760 bytes (30 ms) fit.
  EXPECT_EQ(out.play(chunk.data(), 3202), 30'000);
  now = 30'000 + 3'354 + 33'354 + 30'000 - 1;
  EXPECT_TRUE(out.playing());
  now += 1;
  EXPECT_FALSE(out.playing());
  EXPECT_EQ(out.queued_us(), 0);
  // After a pause in handing over, the next chunk starts when it is handed over.
  now += 10'000;
  out.play(chunk.data(), 3202);
  EXPECT_EQ(out.queued_us(), 33'354);
}

TEST(SoundOutputChoice, TakesTheNullOutputWithoutADevice) {
  EXPECT_EQ(make_sound_output(false)->kind(), SoundOutput::Kind::Null);
  EXPECT_EQ(make_sound_output(true)->kind(), SoundOutput::Kind::AudioSink);
  static int argc = 1;
  static char name[] = "platform_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);  // Qt's audio needs one; lives on
  const bool device = audio_device_available();
  EXPECT_EQ(open_sound_output()->kind(), device ? SoundOutput::Kind::AudioSink : SoundOutput::Kind::Null);
  // Without a sound server (CI) there is no device, and the output must still pace by the clock.
  if (!device) {
    auto out = open_sound_output();
    ASSERT_TRUE(out->create_buffer({48000, 2}, 6404));
    const std::vector<int16_t> chunk(3202);
    out->play(chunk.data(), 3202);
    EXPECT_TRUE(out->playing());
    // The device output itself refuses to start without a device, and then never plays.
    auto sink = make_sound_output(true);
    EXPECT_FALSE(sink->create_buffer({48000, 2}, 6404));
    sink->play(chunk.data(), 3202);
    EXPECT_FALSE(sink->playing());
  }
}

}  // namespace
}  // namespace platform
