// The preview's sound output on a real QAudioSink, playing into a PulseAudio null sink that
// on_a_sound_server.sh starts for this binary: the output the preview opens is the sink, it takes
// the preview's format and buffer, every chunk handed over the way the preview hands them is taken
// whole, reaches the sink in order and plays for its length, and Stop drops what was queued.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QAudioSource>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/sound_output.h"

namespace platform {
namespace {

// The preview's sound: 48 kHz stereo, an NTSC frame's 1601 samples a chunk, a buffer of three.
constexpr SoundFormat kFormat{48000, 2};
constexpr int64_t kChunkValues = 2 * 1601;
constexpr int64_t kChunkUs = 33'354;
constexpr int64_t kBufferBytes = 3 * 2 * kChunkValues;
// How long to wait for sound that should long have played before calling it stuck.
constexpr int64_t kStuckUs = 30'000'000;

// A chunk that is not silence: a square wave whose level tells the chunk's number.
std::vector<int16_t> chunk_of(int number) {
  std::vector<int16_t> chunk(kChunkValues);
  for (size_t i = 0; i < chunk.size(); ++i)
    chunk[i] = static_cast<int16_t>(((i / 2) % 96 < 48 ? 1 : -1) * (1000 + 10 * number));
  return chunk;
}

// The numbers of the chunks in a recording of what the sink played, one entry for each stretch of
// a chunk's level (silence skipped). The recorder catches the sink's sound only once it runs and
// may miss some under load, so the numbers tell the order, not the amount.
std::vector<int> chunks_recorded(const QByteArray& recording) {
  std::vector<int> numbers;
  const auto* samples = reinterpret_cast<const int16_t*>(recording.constData());
  const qsizetype values = recording.size() / 2;
  for (qsizetype i = 0; i + 1 < values; i += 2) {  // the left channel
    const int level = std::abs(static_cast<int>(samples[i]));
    if (level < 1000) continue;
    const int number = (level - 1000 + 5) / 10;
    if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
  }
  return numbers;
}

// Lets Qt's audio run for about a millisecond.
void pump() {
  QCoreApplication::processEvents();
  QThread::usleep(1000);
}

std::unique_ptr<SoundOutput> open_preview_sound() {
  auto out = make_sound_output(true);
  EXPECT_EQ(out->kind(), SoundOutput::Kind::AudioSink);
  EXPECT_TRUE(out->create_buffer(kFormat, kBufferBytes)) << "the sink refused 48 kHz stereo 16-bit";
  return out;
}

TEST(AudioSinkOutput, TheSystemsDefaultOutputIsTheServersSink) {
  ASSERT_FALSE(QMediaDevices::defaultAudioOutput().isNull()) << "no default audio output: is the sound server up?";
  EXPECT_TRUE(audio_device_available());
  EXPECT_EQ(open_sound_output()->kind(), SoundOutput::Kind::AudioSink);
}

// The preview keeps at most two chunks queued in a buffer of three. Asked for three at once the
// sink must take all three whole (the server's free room says far less), and a fourth only as
// much as has played since.
TEST(AudioSinkOutput, ABufferOfThreeChunksTakesThreeWhole) {
  auto out = open_preview_sound();
  ASSERT_EQ(out->kind(), SoundOutput::Kind::AudioSink);
  const int64_t before = steady_microseconds();
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(out->play(chunk_of(n).data(), kChunkValues), kChunkUs) << "chunk " << n;
  const int64_t fourth = out->play(chunk_of(4).data(), kChunkValues);
  const int64_t since = steady_microseconds() - before;
  EXPECT_LE(fourth, since + 21) << "a full buffer took more than had played";  // 21 µs: one sample frame
  EXPECT_GT(out->queued_us(), 0);
  out->stop();
}

// Forty-five chunks (1.5 s) handed over the way the preview does: the next as soon as no more than
// the one before is queued. Each is taken whole and counts as queued; what is queued falls to
// nothing after the last; the whole takes about as long as the sound lasts, never much less; and
// what the sink plays is the chunks in the order handed over, up to the last.
TEST(AudioSinkOutput, ChunksHandedOverInTurnPlayForTheirLength) {
  QAudioFormat format;
  format.setSampleRate(kFormat.sample_rate);
  format.setChannelCount(kFormat.channels);
  format.setSampleFormat(QAudioFormat::Int16);
  QAudioSource recorder(QMediaDevices::defaultAudioInput(), format);
  QIODevice* recording_device = recorder.start();
  ASSERT_NE(recording_device, nullptr) << "the sound server's recorder did not start";
  QByteArray recording;

  auto out = open_preview_sound();
  ASSERT_EQ(out->kind(), SoundOutput::Kind::AudioSink);
  constexpr int kChunks = 45;
  int handed = 0;
  int64_t sound_us = 0;
  const int64_t started = steady_microseconds();
  while (handed < kChunks) {
    if (out->queued_us() <= kChunkUs) {
      const int64_t took = out->play(chunk_of(handed).data(), kChunkValues);
      EXPECT_EQ(took, kChunkUs) << "chunk " << handed << " was cut";
      sound_us += took;
      ++handed;
      EXPECT_GE(out->queued_us(), took - 1000) << "chunk " << handed << " is not queued";
    }
    pump();
    recording += recording_device->readAll();
    ASSERT_LT(steady_microseconds() - started, kStuckUs) << "the sound stopped playing after chunk " << handed;
  }
  while (out->queued_us() > 0) {
    pump();
    recording += recording_device->readAll();
    ASSERT_LT(steady_microseconds() - started, kStuckUs) << "the last chunks never finished";
  }
  const int64_t took = steady_microseconds() - started;
  // The recorder hears the sink late (about a second on the null sink): wait for the last chunk.
  const int64_t ended = steady_microseconds();
  std::vector<int> heard;
  while ((heard.empty() || heard.back() != kChunks - 1) && steady_microseconds() - ended < kStuckUs) {
    for (int i = 0; i < 50; ++i) pump();
    recording += recording_device->readAll();
    heard = chunks_recorded(recording);
  }
  recorder.stop();
  EXPECT_EQ(sound_us, kChunks * kChunkUs);
  EXPECT_GE(took, sound_us * 9 / 10) << "1.5 s of sound played in " << took / 1000 << " ms";
  ASSERT_GE(heard.size(), 5u) << "the sink played hardly any of the sound";
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end())) << "the chunks reached the sink out of order or again";
  EXPECT_EQ(heard.back(), kChunks - 1) << "the last chunk never reached the sink";
  std::printf("%lld ms of sound, handed over in turn, played in %lld ms; the recorder heard chunks %d to %d\n",
              static_cast<long long>(sound_us / 1000), static_cast<long long>(took / 1000), heard.front(),
              heard.back());
}

// Stop drops what was queued at once, and the output opens and plays again afterwards.
TEST(AudioSinkOutput, StopDropsWhatWasQueued) {
  auto out = open_preview_sound();
  ASSERT_EQ(out->kind(), SoundOutput::Kind::AudioSink);
  out->play(chunk_of(1).data(), kChunkValues);
  out->play(chunk_of(2).data(), kChunkValues);
  ASSERT_GT(out->queued_us(), kChunkUs);
  out->stop();
  EXPECT_EQ(out->queued_us(), 0);
  EXPECT_EQ(out->play(chunk_of(3).data(), kChunkValues), 0) << "a stopped output plays nothing";

  ASSERT_TRUE(out->create_buffer(kFormat, kBufferBytes));
  EXPECT_EQ(out->queued_us(), 0);
  EXPECT_EQ(out->play(chunk_of(4).data(), kChunkValues), kChunkUs);
  EXPECT_GT(out->queued_us(), 0);
  out->stop();
  EXPECT_EQ(out->queued_us(), 0);
}

}  // namespace
}  // namespace platform
