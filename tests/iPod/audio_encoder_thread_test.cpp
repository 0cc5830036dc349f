// The audio encoder's own thread against the same encoder run in line: the same packets in the same
// order, a refused frame left out without stopping the rest, and a prompt stop.
#include "iPod/audio_encoder_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace {

struct PacketFacts {
  int64_t pts, dts, duration;
  std::vector<uint8_t> data;
  bool operator==(const PacketFacts&) const = default;
};

av::CodecContextPtr open_aac() {
  const AVCodec* codec = avcodec_find_encoder_by_name("aac");
  if (!codec) return nullptr;
  av::CodecContextPtr enc(avcodec_alloc_context3(codec));
  enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
  enc->sample_rate = 24000;
  av_channel_layout_default(&enc->ch_layout, 2);
  enc->bit_rate = 64000;
  enc->time_base = {1, 24000};
  enc->flags |= AV_CODEC_FLAG_BITEXACT;
  if (avcodec_open2(enc.get(), codec, nullptr) < 0) return nullptr;
  return enc;
}

// A 440 Hz tone, frame `index` of 1024 stereo samples.
std::vector<int16_t> tone_frame(int index, int count = 1024) {
  std::vector<int16_t> samples(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    const double t = (index * 1024.0 + i) / 24000.0;
    samples[2 * i] = samples[2 * i + 1] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * t));
  }
  return samples;
}

void keep(std::vector<PacketFacts>* out, const AVPacket& p) {
  out->push_back({p.pts, p.dts, p.duration, std::vector<uint8_t>(p.data, p.data + p.size)});
}

// Frames encoded in line, as the engine does without the thread; `skip` frames are left out.
std::vector<PacketFacts> encode_in_line(int frames, int skip = -1) {
  std::vector<PacketFacts> out;
  av::CodecContextPtr enc = open_aac();
  if (!enc) return out;
  av::FramePtr frame(av_frame_alloc());
  av::SwrPtr converter;
  av::PacketPtr packet(av_packet_alloc());
  auto drain = [&] {
    while (avcodec_receive_packet(enc.get(), packet.get()) >= 0) {
      keep(&out, *packet);
      av_packet_unref(packet.get());
    }
  };
  int64_t pts = 0;
  for (int i = 0; i < frames; ++i) {
    if (i == skip) continue;
    const std::vector<int16_t> samples = tone_frame(i);
    EXPECT_TRUE(fill_encoder_frame(enc.get(), frame.get(), converter, samples.data(), 1024));
    frame->pts = pts;
    pts += 1024;
    if (avcodec_send_frame(enc.get(), frame.get()) >= 0) drain();
  }
  avcodec_send_frame(enc.get(), nullptr);
  drain();
  return out;
}

TEST(AudioEncoderThread, MakesTheSamePacketsInTheSameOrderAsInLine) {
  constexpr int kFrames = 60;
  const std::vector<PacketFacts> in_line = encode_in_line(kFrames);
  ASSERT_GE(in_line.size(), static_cast<size_t>(kFrames));

  av::CodecContextPtr enc = open_aac();
  ASSERT_TRUE(enc);
  std::vector<PacketFacts> beside;
  {
    AudioEncoderThread thread(enc.get(), 4);  // a short queue: submit must wait for the thread
    std::vector<av::PacketPtr> packets;
    for (int i = 0; i < kFrames; ++i) {
      const std::vector<int16_t> samples = tone_frame(i);
      thread.submit(samples.data(), 1024, int64_t{i} * 1024);
      thread.take_packets(&packets);  // taken while the thread still works, as the engine does
    }
    thread.finish(&packets);
    EXPECT_EQ(thread.refused_frames(), 0);
    for (const av::PacketPtr& p : packets) keep(&beside, *p);
  }
  EXPECT_TRUE(beside == in_line) << beside.size() << " packets beside, " << in_line.size() << " in line";
}

TEST(AudioEncoderThread, ARefusedFrameIsLeftOutAndEveryOtherPacketStillComes) {
  constexpr int kFrames = 30, kBad = 12;
  const std::vector<PacketFacts> in_line = encode_in_line(kFrames, kBad);

  av::CodecContextPtr enc = open_aac();
  ASSERT_TRUE(enc);
  AudioEncoderThread thread(enc.get(), 8);
  int64_t pts = 0;
  for (int i = 0; i < kFrames; ++i) {
    if (i == kBad) {
      // Twice the encoder's frame: the encoder refuses it.
      const std::vector<int16_t> wrong = tone_frame(i, 2048);
      thread.submit(wrong.data(), 2048, pts);
      continue;
    }
    const std::vector<int16_t> samples = tone_frame(i);
    thread.submit(samples.data(), 1024, pts);
    pts += 1024;
  }
  std::vector<av::PacketPtr> packets;
  thread.finish(&packets);  // returns: the error neither hangs nor ends the thread early
  EXPECT_EQ(thread.refused_frames(), 1);
  std::vector<PacketFacts> beside;
  for (const av::PacketPtr& p : packets) keep(&beside, *p);
  EXPECT_TRUE(beside == in_line) << beside.size() << " packets beside, " << in_line.size() << " in line";
}

TEST(AudioEncoderThread, StoppingWithFramesWaitingReturnsPromptly) {
  av::CodecContextPtr enc = open_aac();
  ASSERT_TRUE(enc);
  const auto started = std::chrono::steady_clock::now();
  {
    AudioEncoderThread thread(enc.get(), 16);
    for (int i = 0; i < 16; ++i) {
      const std::vector<int16_t> samples = tone_frame(i);
      thread.submit(samples.data(), 1024, int64_t{i} * 1024);
    }
  }  // destroyed without finish(): the waiting frames are dropped, the thread joined
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // The encoder is the caller's again and still usable.
  av::FramePtr frame(av_frame_alloc());
  av::SwrPtr converter;
  const std::vector<int16_t> samples = tone_frame(0);
  ASSERT_TRUE(fill_encoder_frame(enc.get(), frame.get(), converter, samples.data(), 1024));
  frame->pts = 1 << 20;
  EXPECT_GE(avcodec_send_frame(enc.get(), frame.get()), 0);
}

TEST(AudioEncoderThread, FinishingWithNothingSubmittedEndsAtOnce) {
  av::CodecContextPtr enc = open_aac();
  ASSERT_TRUE(enc);
  AudioEncoderThread thread(enc.get(), 4);
  std::vector<av::PacketPtr> packets;
  thread.finish(&packets);
  thread.finish(&packets);  // a second finish is harmless
  EXPECT_TRUE(packets.empty());
  EXPECT_EQ(thread.refused_frames(), 0);
}

}  // namespace
