// Splitting a DVD audio substream into frames: real AC-3 frames (encoded here) cut into packets
// at chosen places, each packet stamped as a disc stamps it (the first frame that starts in it).
#include "dvd/audio_frame_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace {

using Bytes = std::vector<uint8_t>;

// `count` AC-3 frames of a 1000 Hz tone, 48 kHz stereo at 192 kbit/s (768 bytes each).
std::vector<Bytes> ac3_frames(int count) {
  std::vector<Bytes> frames;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AC3);
  av::CodecContextPtr enc(avcodec_alloc_context3(codec));
  if (!enc) return frames;
  enc->sample_rate = 48000;
  enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
  enc->bit_rate = 192000;
  av_channel_layout_default(&enc->ch_layout, 2);
  if (avcodec_open2(enc.get(), codec, nullptr) < 0) return frames;
  av::FramePtr frame(av_frame_alloc());
  av::PacketPtr packet(av_packet_alloc());
  frame->format = AV_SAMPLE_FMT_FLTP;
  frame->sample_rate = 48000;
  frame->nb_samples = enc->frame_size;
  av_channel_layout_default(&frame->ch_layout, 2);
  if (av_frame_get_buffer(frame.get(), 0) < 0) return frames;
  int64_t t = 0;
  while (static_cast<int>(frames.size()) < count) {
    for (int ch = 0; ch < 2; ++ch) {
      auto* s = reinterpret_cast<float*>(frame->data[ch]);
      for (int i = 0; i < frame->nb_samples; ++i) s[i] = 0.5f * std::sin(2 * M_PI * 1000 * (t + i) / 48000.0);
    }
    t += frame->nb_samples;
    if (avcodec_send_frame(enc.get(), frame.get()) < 0) break;
    while (avcodec_receive_packet(enc.get(), packet.get()) >= 0) {
      frames.emplace_back(packet->data, packet->data + packet->size);
      av_packet_unref(packet.get());
    }
  }
  frames.resize(std::min<size_t>(frames.size(), count));
  return frames;
}

constexpr int64_t kFrameTicks = 2880;  // 1536 samples at 48 kHz in 90 kHz ticks
int64_t stamp_of(size_t frame) { return 90000 + static_cast<int64_t>(frame) * kFrameTicks; }

struct SplitCase {
  const char* name;
  std::vector<size_t> cuts;  // packet borders as byte positions in the stream (besides 0 and its end)
  size_t first_stream_byte = 0;  // the stream handed over starts here (a read starting mid-frame)
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class Splitter : public ::testing::TestWithParam<SplitCase> {};

// Frame k starts at byte 768 k. Every frame comes out whole; the frame that starts first in a
// packet carries that packet's stamp, every other frame none.
TEST_P(Splitter, KeepsEveryFrameWithTheStampMeantForIt) {
  const SplitCase& c = GetParam();
  const std::vector<Bytes> frames = ac3_frames(8);
  ASSERT_EQ(frames.size(), 8u);
  Bytes stream;
  std::vector<size_t> starts;
  for (const Bytes& f : frames) {
    ASSERT_EQ(f.size(), 768u);
    starts.push_back(stream.size());
    stream.insert(stream.end(), f.begin(), f.end());
  }
  std::vector<size_t> borders = {c.first_stream_byte};
  for (size_t cut : c.cuts) borders.push_back(cut);
  borders.push_back(stream.size());

  std::unique_ptr<dvd::AudioFrameSplitter> splitter = dvd::AudioFrameSplitter::create(AV_CODEC_ID_AC3);
  ASSERT_TRUE(splitter);
  std::vector<int64_t> expected(frames.size(), AV_NOPTS_VALUE);
  for (size_t p = 0; p + 1 < borders.size(); ++p) {
    const size_t begin = borders[p], end = borders[p + 1];
    const auto first = std::find_if(starts.begin(), starts.end(), [&](size_t s) { return s >= begin && s < end; });
    const size_t frame = static_cast<size_t>(first - starts.begin());
    const bool starts_one = first != starts.end();
    if (starts_one) expected[frame] = stamp_of(frame);
    splitter->push(stream.data() + begin, end - begin, starts_one ? *first - begin : end - begin,
                   starts_one ? stamp_of(frame) : AV_NOPTS_VALUE);
  }
  splitter->finish();

  // A stream read from mid-frame begins with the first whole frame.
  size_t k = static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), c.first_stream_byte) - starts.begin());
  while (av::PacketPtr out = splitter->take()) {
    ASSERT_LT(k, frames.size()) << "more frames than were put in";
    EXPECT_EQ(Bytes(out->data, out->data + out->size), frames[k]) << "frame " << k;
    EXPECT_EQ(out->pts, expected[k]) << "frame " << k;
    ++k;
  }
  EXPECT_EQ(k, frames.size()) << "frames missing at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Splitter,
    ::testing::Values(
        SplitCase{"OnFrameBorders", {768, 2304, 3072}},
        SplitCase{"TwoAndAHalfFramesPerPacket", {1920, 3840, 5760}},
        // A frame beginning in the last bytes of a packet: its sync header (7 bytes) is split.
        SplitCase{"HeaderSplitAfter1Byte", {1000, 2305, 4000}},
        SplitCase{"HeaderSplitAfter2Bytes", {1000, 2306}},
        SplitCase{"HeaderSplitAfter3Bytes", {1000, 2307}},
        SplitCase{"HeaderSplitAfter4Bytes", {1000, 2308}},
        SplitCase{"HeaderSplitAfter5Bytes", {1000, 2309}},
        SplitCase{"HeaderSplitAfter6Bytes", {1000, 2310}},
        SplitCase{"HeaderWholeInTheFirstPacket", {1000, 2311}},
        SplitCase{"OnlyTheHeaderInAPacket", {1000, 2304, 2311, 3000}},
        SplitCase{"APacketWithoutAFrameStart", {800, 1300, 2000}},
        SplitCase{"AnEmptyPacket", {1000, 1000, 2000}},
        SplitCase{"ReadingStartsMidFrame", {2000, 4000}, 1000}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Splitter, RestartDropsTheFrameUnderWayAndWaitsForTheNextStart) {
  const std::vector<Bytes> frames = ac3_frames(4);
  ASSERT_EQ(frames.size(), 4u);
  std::unique_ptr<dvd::AudioFrameSplitter> splitter = dvd::AudioFrameSplitter::create(AV_CODEC_ID_AC3);
  ASSERT_TRUE(splitter);
  // Frame 0 whole and half of frame 1; then damaged data was skipped.
  Bytes first = frames[0];
  first.insert(first.end(), frames[1].begin(), frames[1].begin() + 400);
  splitter->push(first.data(), first.size(), 0, 1000);
  splitter->restart();
  // The rest arrives from the middle of frame 2 on.
  Bytes second(frames[2].begin() + 300, frames[2].end());
  second.insert(second.end(), frames[3].begin(), frames[3].end());
  splitter->push(second.data(), second.size(), 468, 5000);
  splitter->finish();
  std::vector<Bytes> out;
  std::vector<int64_t> stamps;
  while (av::PacketPtr p = splitter->take()) {
    out.emplace_back(p->data, p->data + p->size);
    stamps.push_back(p->pts);
  }
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], frames[0]);
  EXPECT_EQ(stamps[0], 1000);
  EXPECT_EQ(out[1], frames[3]);
  EXPECT_EQ(stamps[1], 5000);
}

}  // namespace
