/*
 * Runs open_served_input against FakeTitleDecoder objects made by a DecoderFactory in place of
 * disc decoding. Most tests then read everything through drain_input and check the streams,
 * picture times, luma and sound it collected. Others check how ServerParameters become the
 * dvd::TitleRequest, when silence is synthesised, how open and decoding failures are reported, the
 * switch to scaled pictures handed over by reference, the caller's pump callback and closing.
 * Served holds the context and closes it on every exit from a test.
 */
#include "frameserver/served_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "frameserver/fake_title_decoder.h"
#include "frameserver/drain_input.h"

namespace frameserver {
namespace {

using testing_support::drain_input;
using testing_support::FakeTitle;
using testing_support::FakeTitleDecoder;

// Each factory call builds a new decoder from a copy of title. When seen is given, the request is
// recorded there. The error string is left untouched.
DecoderFactory fake(const FakeTitle& title, dvd::TitleRequest* seen = nullptr) {
  return [title, seen](const dvd::TitleRequest& request, std::string*) {
    if (seen) *seen = request;
    return std::make_unique<FakeTitleDecoder>(title);
  };
}

// Closing in the destructor also covers tests left by a failed ASSERT.
// ClosingEarlyStopsTheDecoderPromptly calls close_served_input on nullptr directly as well.
struct Served {
  AVFormatContext* ctx = nullptr;
  ~Served() { close_served_input(ctx); }
};

TEST(ServedInput, DeliversEveryPictureAndTheSoundFromZero) {
  FakeTitle title;
  title.width = 640;
  title.height = 480;
  title.pictures = 45;
  ServerParameters params;
  params.fps = 2;  // declares 25 fps whatever the title's own rate
  Served served;
  ASSERT_EQ(open_served_input(params, fake(title), &served.ctx), 0);
  const auto d = drain_input(served.ctx);
  ASSERT_GE(d.probe_result, 0);
  EXPECT_EQ(d.end_code, AVERROR_EOF);

  ASSERT_GE(d.video_index, 0);
  const AVStream* video = served.ctx->streams[d.video_index];
  EXPECT_EQ(video->codecpar->codec_id, AV_CODEC_ID_RAWVIDEO);
  EXPECT_EQ(video->codecpar->format, AV_PIX_FMT_YUV420P);
  EXPECT_EQ(video->codecpar->width, 640);
  EXPECT_EQ(video->codecpar->height, 480);
  EXPECT_EQ(av_cmp_q(video->avg_frame_rate, AVRational{25, 1}), 0);
  EXPECT_EQ(av_cmp_q(video->r_frame_rate, AVRational{25, 1}), 0);

  ASSERT_EQ(d.picture_times.size(), 45u);
  for (int i = 0; i < 45; ++i) {
    // Pictures keep the title's 30000/1001 spacing, so declaring 25 fps does not retime them.
    EXPECT_NEAR(d.picture_times[i], i * 1001.0 / 30000, 1e-6) << i;
    EXPECT_EQ(d.picture_luma[i], testing_support::fake_luma(i)) << i;
    // One YUV420P picture: 640 × 480 luma bytes plus two quarter-size chroma planes = 460800.
    EXPECT_EQ(d.picture_bytes[i], 640 * 480 * 3 / 2) << i;
  }

  ASSERT_GE(d.audio_index, 0);
  const AVStream* audio = served.ctx->streams[d.audio_index];
  EXPECT_EQ(audio->codecpar->codec_id, AV_CODEC_ID_PCM_S16LE);
  EXPECT_EQ(audio->codecpar->sample_rate, 48000);
  EXPECT_EQ(audio->codecpar->ch_layout.nb_channels, 2);
  EXPECT_EQ(d.first_sound_time, 0.0);
  EXPECT_TRUE(d.sound_contiguous);
  // The fake delivers sound up to the last picture's time: 1.468 s, in blocks of 1600 samples.
  EXPECT_EQ(d.sound.size(), 45u * 1600 * 2);
  // The fake's sound is the constant 1000, so any dropped or shifted block would show as a size
  // change rather than a wrong value.
  EXPECT_TRUE(std::all_of(d.sound.begin(), d.sound.end(), [](int16_t s) { return s == 1000; }));
}

TEST(ServedInput, DeclaresTheAskedRateOrTheTitlesOwn) {
  // fps 0 to 4 select fixed rates. Both 5 and −1 give 25/1, the title's own frame_rate set below,
  // so only 5 and −1 show the title's rate being used.
  const struct { int fps; AVRational declared; } cases[] = {
      {0, {24000, 1001}}, {1, {24, 1}}, {2, {25, 1}}, {3, {30000, 1001}}, {4, {30, 1}}, {5, {25, 1}}, {-1, {25, 1}}};
  FakeTitle title;
  title.frame_rate = {25, 1};
  title.pictures = 3;
  for (const auto& c : cases) {
    ServerParameters params;
    params.fps = c.fps;
    Served served;
    ASSERT_EQ(open_served_input(params, fake(title), &served.ctx), 0);
    ASSERT_GE(avformat_find_stream_info(served.ctx, nullptr), 0);
    // Index 0 is read as the video stream.
    const AVStream* video = served.ctx->streams[0];
    EXPECT_EQ(av_cmp_q(video->avg_frame_rate, c.declared), 0) << "fps " << c.fps;
    EXPECT_EQ(av_cmp_q(video->r_frame_rate, c.declared), 0) << "fps " << c.fps;
  }
}

// The parameter names are crossed: params.title_set (2) reaches the request as title, and
// params.title (1) as title_set. The remaining fields pass through, and force 1 becomes
// deinterlace.
TEST(ServedInput, PassesTheRequestWithTheCrossedTitleNumbers) {
  ServerParameters params;
  params.path = "/discs/movie";
  params.title_set = 2;  // the title's place inside its set
  params.title = 1;      // the set
  params.audio = 1;
  params.subtitle = 2;
  params.start = 4.5;
  params.end = 9;
  params.force = 1;
  dvd::TitleRequest seen;
  FakeTitle title;
  title.pictures = 1;
  Served served;
  ASSERT_EQ(open_served_input(params, fake(title, &seen), &served.ctx), 0);
  EXPECT_EQ(seen.folder, "/discs/movie");
  EXPECT_EQ(seen.title_set, 1);
  EXPECT_EQ(seen.title, 2);
  EXPECT_EQ(seen.audio_index, 1);
  EXPECT_EQ(seen.subtitle_index, 2);
  EXPECT_EQ(seen.start_seconds, 4.5);
  EXPECT_EQ(seen.end_seconds, 9);
  EXPECT_TRUE(seen.deinterlace);
  // The request also fixes the output pixel format at YUV420P.
  EXPECT_EQ(seen.out_width, 0);  // square pixels at the display aspect
  EXPECT_EQ(seen.pixel_format, AV_PIX_FMT_YUV420P);
}

TEST(ServedInput, SynthesisesSilenceOnlyWhenAskedForATitleWithoutSound) {
  FakeTitle title;
  title.has_audio = false;
  title.pictures = 30;  // 1.001 s
  {
    ServerParameters params;
    params.synth = 1;
    Served served;
    ASSERT_EQ(open_served_input(params, fake(title), &served.ctx), 0);
    const auto d = drain_input(served.ctx);
    ASSERT_GE(d.audio_index, 0);
    EXPECT_EQ(served.ctx->streams[d.audio_index]->codecpar->sample_rate, 48000);
    EXPECT_EQ(d.picture_times.size(), 30u);
    EXPECT_TRUE(d.sound_contiguous);
    EXPECT_EQ(d.first_sound_time, 0.0);
    // 30 pictures last 1.001 s, and 1.001 × 48000 = 48048 stereo samples.
    EXPECT_EQ(d.sound.size(), 48048u * 2);  // exactly the 30 pictures' time
    EXPECT_TRUE(std::all_of(d.sound.begin(), d.sound.end(), [](int16_t s) { return s == 0; }));
  }
  {
    Served served;
    ASSERT_EQ(open_served_input(ServerParameters{}, fake(title), &served.ctx), 0);
    const auto d = drain_input(served.ctx);
    // Without synth, a title with no sound gets only its video stream.
    EXPECT_EQ(served.ctx->nb_streams, 1u);
    EXPECT_EQ(d.picture_times.size(), 30u);
  }
  {  // a title with sound keeps its own sound
    FakeTitle with_sound;
    with_sound.pictures = 5;
    ServerParameters params;
    params.synth = 1;
    Served served;
    ASSERT_EQ(open_served_input(params, fake(with_sound), &served.ctx), 0);
    const auto d = drain_input(served.ctx);
    ASSERT_FALSE(d.sound.empty());
    // The first sample is the fake's own 1000, not synthesised silence.
    EXPECT_EQ(d.sound.front(), 1000);
  }
}

TEST(ServedInput, PicturesFromBeforeTheRangeStartAreLeftOut) {
  FakeTitle title;
  title.pictures = 20;
  title.has_audio = false;
  // Pictures stamped before zero are dropped: 20 − 5 = 15 remain. The first one, served at time 0,
  // is the fake's picture 5 by its luma.
  title.first_time = -5 * 1001.0 / 30000;  // five pictures of decoding lead-in
  Served served;
  ASSERT_EQ(open_served_input(ServerParameters{}, fake(title), &served.ctx), 0);
  const auto d = drain_input(served.ctx);
  ASSERT_EQ(d.picture_times.size(), 15u);
  EXPECT_EQ(d.picture_times.front(), 0.0);
  EXPECT_EQ(d.picture_luma.front(), testing_support::fake_luma(5));
}

TEST(ServedInput, ADecodingErrorEndsTheStreamAsAnError) {
  FakeTitle title;
  title.error_after_pictures = 12;
  title.pictures = 100;
  Served served;
  ASSERT_EQ(open_served_input(ServerParameters{}, fake(title), &served.ctx), 0);
  const auto d = drain_input(served.ctx);
  // Exactly the 12 decoded pictures arrive before the stream ends with an error code other than
  // end of file.
  EXPECT_EQ(d.picture_times.size(), 12u);
  EXPECT_LT(d.end_code, 0);
  EXPECT_NE(d.end_code, AVERROR_EOF) << "a damaged title must not read as a complete one";
}

// Once the reader asks for its own size, every later picture comes scaled to it and handed over by
// reference, in order and with its stamp; those already on their way keep their pixels; none is
// lost or repeated.
TEST(ServedInput, HandsPicturesOverAtTheAskedSizeOnceAsked) {
  FakeTitle title;
  title.width = 64;
  title.height = 48;
  title.pictures = 60;
  Served served;
  ASSERT_EQ(open_served_input(ServerParameters{}, fake(title), &served.ctx), 0);
  // Each of these requests is refused before reading starts: an odd width, a zero height and a
  // null context.
  EXPECT_FALSE(hand_served_pictures_at(served.ctx, 33, 24));  // odd: 4:2:0 cannot carry it
  EXPECT_FALSE(hand_served_pictures_at(served.ctx, 32, 0));
  EXPECT_FALSE(hand_served_pictures_at(nullptr, 32, 24));
  ASSERT_GE(avformat_find_stream_info(served.ctx, nullptr), 0);
  const int video = av_find_best_stream(served.ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  ASSERT_GE(video, 0);

  av::PacketPtr packet(av_packet_alloc());
  av::FramePtr picture(av_frame_alloc());
  std::vector<double> times;
  int with_pixels = 0, handed = 0;
  bool pixels_after_handed = false;
  int ret = 0;
  while ((ret = av_read_frame(served.ctx, packet.get())) >= 0) {
    if (packet->stream_index == video) {
      const int index = static_cast<int>(times.size());
      times.push_back(packet->pts * av_q2d(served.ctx->streams[video]->time_base));
      if (index == 5) {
        // The size is asked for after six pictures have already been read.
        EXPECT_TRUE(hand_served_pictures_at(served.ctx, 32, 24));
      }
      // A result of 0 means the packet still carries 64×48 pixels. A positive result means a 32×24
      // frame was handed over in picture.
      const int got = take_served_picture(served.ctx, *packet, picture.get());
      ASSERT_GE(got, 0) << index;
      if (got == 0) {
        pixels_after_handed |= handed > 0;
        ++with_pixels;
        EXPECT_EQ(packet->size, 64 * 48 * 3 / 2) << index;
        EXPECT_EQ(packet->data[0], testing_support::fake_luma(index)) << index;
      } else {
        ++handed;
        EXPECT_EQ(picture->format, AV_PIX_FMT_YUV420P) << index;
        EXPECT_EQ(picture->width, 32) << index;
        EXPECT_EQ(picture->height, 24) << index;
        // The fake's pictures are flat: scaling keeps the level everywhere.
        EXPECT_EQ(picture->data[0][0], testing_support::fake_luma(index)) << index;
        EXPECT_EQ(picture->data[0][12 * picture->linesize[0] + 31], testing_support::fake_luma(index)) << index;
        av_frame_unref(picture.get());
      }
    }
    av_packet_unref(packet.get());
  }
  EXPECT_EQ(ret, AVERROR_EOF);
  ASSERT_EQ(times.size(), 60u);
  // Picture times are unchanged across the switch.
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(times[i], i * 1001.0 / 30000, 1e-6) << i;
  // Once any picture has been handed over, no later packet may arrive with pixels.
  EXPECT_FALSE(pixels_after_handed);
  EXPECT_GE(with_pixels, 6);  // read before the request
  EXPECT_GE(handed, 30);      // the decoder runs only a few units ahead
}

// While a read waits for the decoder, the caller's own work (a window's message pump) keeps
// running on the caller's thread, every few milliseconds.
TEST(ServedInput, KeepsTheCallersPumpRunningWhileItWaits) {
  FakeTitle slow;
  slow.pictures = 3;
  slow.delay_per_picture = std::chrono::milliseconds(60);
  int calls = 0;
  bool on_callers_thread = true;
  const std::thread::id caller = std::this_thread::get_id();
  Served served;
  // The fourth argument is the pump. It counts its calls and records whether every call ran on the
  // test's thread.
  ASSERT_EQ(open_served_input(ServerParameters{}, fake(slow), &served.ctx, [&] {
              ++calls;
              on_callers_thread &= std::this_thread::get_id() == caller;
            }),
            0);
  const auto d = drain_input(served.ctx);
  EXPECT_EQ(d.picture_times.size(), 3u);
  EXPECT_GE(calls, 5) << "180 ms of decoding waited for in slices of 10 ms";
  EXPECT_TRUE(on_callers_thread);
}

TEST(ServedInput, OpenFailuresLeaveNothingOpen) {
  AVFormatContext* ctx = reinterpret_cast<AVFormatContext*>(1);
  // A factory that returns no decoder makes the open fail with AVERROR(ENOENT) and reset ctx to
  // nullptr.
  const DecoderFactory missing = [](const dvd::TitleRequest&, std::string* error) {
    *error = "title set 3 does not exist";
    return std::unique_ptr<dvd::TitleDecoder>{};
  };
  EXPECT_EQ(open_served_input(ServerParameters{}, missing, &ctx), AVERROR(ENOENT));
  EXPECT_EQ(ctx, nullptr);

  std::atomic<int> destroyed = 0;
  FakeTitle broken;
  // After a decoder was made and then rejected, the failed open must have destroyed it exactly
  // once.
  broken.width = 0;  // a decoder that opened but describes no picture
  broken.destroyed = &destroyed;
  EXPECT_LT(open_served_input(ServerParameters{}, fake(broken), &ctx), 0);
  EXPECT_EQ(ctx, nullptr);
  EXPECT_EQ(destroyed, 1);
}

TEST(ServedInput, ClosingEarlyStopsTheDecoderPromptly) {
  std::atomic<int> destroyed = 0;
  FakeTitle endless;
  // pictures −1 makes the fake endless. Only 20 pictures are drained, and leaving the block closes
  // the input while the worker still produces. Closing must destroy the decoder once and finish
  // well within 5 s.
  endless.pictures = -1;
  endless.destroyed = &destroyed;
  endless.delay_per_picture = std::chrono::milliseconds(2);
  const auto started = std::chrono::steady_clock::now();
  {
    Served served;
    ASSERT_EQ(open_served_input(ServerParameters{}, fake(endless), &served.ctx), 0);
    const auto d = drain_input(served.ctx, 20);
    EXPECT_EQ(d.picture_times.size(), 20u);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the worker fill its queue
  }
  EXPECT_EQ(destroyed, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  close_served_input(nullptr);
}

}  // namespace
}  // namespace frameserver
