// The engine converting a chapter of a generated disc through the frame server, with the argument
// vector a conversion job builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/av_ptr.h"
#include "frameserver/frame_server.h"
#include "frameserver/server_parameters.h"
#include "iPod/engine.h"
#include "platform/registry.h"
#include "platform/scoped_config_home.h"
#include "dvd/tone_dropouts.h"

namespace frameserver {
namespace {

std::string disc(const std::string& name) {
  const char* env = std::getenv("DORVANE_TEST_DISCS");
  return std::string(env && *env ? env : DORVANE_TEST_DISCS) + "/" + name;
}

// Where the picture lies inside the black bands of a flash-white picture: the first and last rows
// and columns whose mean luma is above the middle between band and flash.
struct BandEdges {
  int first_row = -1, last_row = -1, first_column = -1, last_column = -1;
  double inside_luma = 0;  // mean luma between the edges
  bool operator==(const BandEdges& o) const {
    return first_row == o.first_row && last_row == o.last_row && first_column == o.first_column &&
           last_column == o.last_column;
  }
};

BandEdges band_edges(const AVFrame& frame) {
  BandEdges edges;
  const auto luma = [&](int x, int y) { return frame.data[0][y * frame.linesize[0] + x]; };
  // First and last of `lines` lines whose `length` pixels average above the middle.
  const auto bright_span = [](int lines, int length, auto pixel, int* first, int* last) {
    for (int i = 0; i < lines; ++i) {
      double sum = 0;
      for (int k = 0; k < length; ++k) sum += pixel(i, k);
      if (sum / length <= 125) continue;
      if (*first < 0) *first = i;
      *last = i;
    }
  };
  bright_span(frame.height, frame.width, [&](int y, int x) { return luma(x, y); }, &edges.first_row, &edges.last_row);
  bright_span(frame.width, frame.height, luma, &edges.first_column, &edges.last_column);
  double sum = 0;
  int count = 0;
  for (int y = edges.first_row; y >= 0 && y <= edges.last_row; ++y)
    for (int x = edges.first_column; x >= 0 && x <= edges.last_column; ++x, ++count) sum += luma(x, y);
  edges.inside_luma = count ? sum / count : 0;
  return edges;
}

struct OutputFacts {
  int width = 0, height = 0, sample_rate = 0;
  AVCodecID video_codec = AV_CODEC_ID_NONE, audio_codec = AV_CODEC_ID_NONE;
  int pictures = 0;
  double duration = 0;
  double audio_seconds = 0;     // end of the last audio packet, from the track's start
  int first_picture_luma = -1;  // mean luma of the centre of the first decoded picture
  BandEdges first_picture_edges;  // of the first decoded picture
  std::vector<double> picture_times;  // seconds, in decoding order (no B-frames: display order)
  std::vector<int> picture_lumas;     // mean luma of each picture's centre
};

OutputFacts inspect(const std::string& path) {
  OutputFacts facts;
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return facts;
  av::InputContextPtr ctx(raw);
  if (avformat_find_stream_info(ctx.get(), nullptr) < 0) return facts;
  facts.duration = ctx->duration / double{AV_TIME_BASE};
  const int v = av_find_best_stream(ctx.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int a = av_find_best_stream(ctx.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (a >= 0) {
    facts.audio_codec = ctx->streams[a]->codecpar->codec_id;
    facts.sample_rate = ctx->streams[a]->codecpar->sample_rate;
  }
  if (v < 0) return facts;
  const AVCodecParameters* par = ctx->streams[v]->codecpar;
  facts.video_codec = par->codec_id;
  facts.width = par->width;
  facts.height = par->height;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  av::CodecContextPtr dec(avcodec_alloc_context3(codec));
  if (!dec || avcodec_parameters_to_context(dec.get(), par) < 0 || avcodec_open2(dec.get(), codec, nullptr) < 0)
    return facts;
  av::PacketPtr packet(av_packet_alloc());
  av::FramePtr frame(av_frame_alloc());
  const auto take_frames = [&] {
    while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
      int sum = 0;
      for (int y = frame->height / 2 - 8; y < frame->height / 2 + 8; ++y)
        for (int x = frame->width / 2 - 8; x < frame->width / 2 + 8; ++x) sum += frame->data[0][y * frame->linesize[0] + x];
      if (facts.first_picture_luma < 0) {
        facts.first_picture_luma = sum / 256;
        facts.first_picture_edges = band_edges(*frame);
      }
      facts.picture_lumas.push_back(sum / 256);
      facts.picture_times.push_back(static_cast<double>(frame->best_effort_timestamp) *
                                    av_q2d(ctx->streams[v]->time_base));
      ++facts.pictures;
    }
  };
  int64_t audio_start = AV_NOPTS_VALUE;
  while (av_read_frame(ctx.get(), packet.get()) >= 0) {
    if (packet->stream_index == v) avcodec_send_packet(dec.get(), packet.get());
    if (packet->stream_index == a) {
      if (audio_start == AV_NOPTS_VALUE) audio_start = packet->pts;
      facts.audio_seconds = (packet->pts + packet->duration - audio_start) * av_q2d(ctx->streams[a]->time_base);
    }
    av_packet_unref(packet.get());
    take_frames();
  }
  avcodec_send_packet(dec.get(), nullptr);
  take_frames();
  return facts;
}

// The first audio channel of `path`, decoded, without the decoder's priming samples (they are not
// part of the programme); empty when it cannot be read.
std::vector<float> first_channel(const std::string& path, int* rate) {
  std::vector<float> samples;
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return samples;
  av::InputContextPtr ctx(raw);
  if (avformat_find_stream_info(ctx.get(), nullptr) < 0) return samples;
  const int a = av_find_best_stream(ctx.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (a < 0) return samples;
  const AVCodecParameters* par = ctx->streams[a]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  av::CodecContextPtr dec(avcodec_alloc_context3(codec));
  if (!dec || avcodec_parameters_to_context(dec.get(), par) < 0 || avcodec_open2(dec.get(), codec, nullptr) < 0)
    return samples;
  if (dec->sample_fmt != AV_SAMPLE_FMT_FLTP) return samples;
  av::PacketPtr packet(av_packet_alloc());
  av::FramePtr frame(av_frame_alloc());
  const auto take = [&] {
    while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
      const auto* data = reinterpret_cast<const float*>(frame->data[0]);
      samples.insert(samples.end(), data, data + frame->nb_samples);
    }
  };
  while (av_read_frame(ctx.get(), packet.get()) >= 0) {
    if (packet->stream_index == a) avcodec_send_packet(dec.get(), packet.get());
    av_packet_unref(packet.get());
    take();
  }
  avcodec_send_packet(dec.get(), nullptr);
  take();
  const auto skip = std::min(samples.size(), static_cast<size_t>(std::max(0, par->initial_padding)));
  samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(skip));
  *rate = par->sample_rate;
  return samples;
}

// Times (seconds) at which the first audio channel of `path` turns loud: the start of each beep,
// taken as the first 5 ms window above half the loudest one, one per half second at most.
std::vector<double> beep_onsets(const std::string& path) {
  std::vector<double> onsets;
  int rate = 0;
  const std::vector<float> samples = first_channel(path, &rate);
  if (samples.empty()) return onsets;
  const int window = rate / 200;
  std::vector<double> energy;
  for (size_t i = 0; i + window <= samples.size(); i += window) {
    double sum = 0;
    for (int k = 0; k < window; ++k) sum += samples[i + k] * samples[i + k];
    energy.push_back(sum / window);
  }
  const double loudest = energy.empty() ? 0 : *std::max_element(energy.begin(), energy.end());
  for (size_t w = 0; w < energy.size(); ++w) {
    if (energy[w] > 0.25 * loudest) {  // half the loudest amplitude
      onsets.push_back(static_cast<double>(w * window) / rate);
      w += 100;  // half a second of 5 ms windows
    }
  }
  return onsets;
}

class EngineThroughFrameServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(disc("ntsc_4x3/VIDEO_TS/VIDEO_TS.IFO")));
    install_frame_server();
    script_ = home_.file("video.avs");
    output_ = home_.file("MOVIE_Title01.02.mp4");
    testing_support::write_text(script_, "");
    // Chapter 2 of title 1: 4 s to 8 s, declared at 29.97 fps.
    const std::pair<const char*, const char*> values[] = {
        {"path", nullptr}, {"audio", "0"}, {"subtitle", "0"}, {"title set", "0"}, {"title", "0"},
        {"start", "4.000000"}, {"end", "8.000000"}, {"force", "0"}, {"synth", "0"}, {"fps", "3"}};
    for (const auto& [name, text] : values)
      ASSERT_TRUE(platform::registry_set_string(std::string(kParameterKey) + "\\" + name, "",
                                                text ? text : disc("ntsc_4x3")));
  }
  void TearDown() override {
    engine_set_message_pump(nullptr);
    remove_frame_server();
  }

  void set(const char* name, const std::string& text) {
    ASSERT_TRUE(platform::registry_set_string(std::string(kParameterKey) + "\\" + name, "", text));
  }

  int run(const char* duration = "4.00", const char* size = "320X240", const char* rate = "29.970030") {
    std::vector<std::string> words = {
        "dorvane", "-i", script_, "-title", "MOVIE_Title01.02", "-vcodec", "xvid", "-r", rate,
        "-fixaspect", "-aspect", "4:3", "-s", size, "-vol", "100", "-maxrate", "2500", "-b", "768",
        "-acodec", "aac", "-ac", "2", "-ab", "32", "-ar", "24000", "-muxvb", "768", "-t", duration, output_};
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return engine_main(static_cast<int>(argv.size()), argv.data());
  }

  testing_support::ScopedConfigHome home_;
  std::string script_, output_;
};

TEST_F(EngineThroughFrameServer, ConvertsAChapterStartingOnItsFlash) {
  ASSERT_EQ(run(), 2);
  const OutputFacts out = inspect(output_);
  EXPECT_EQ(out.video_codec, AV_CODEC_ID_MPEG4);
  EXPECT_EQ(out.width, 320);
  EXPECT_EQ(out.height, 240);
  EXPECT_EQ(out.audio_codec, AV_CODEC_ID_AAC);
  EXPECT_EQ(out.sample_rate, 24000);
  EXPECT_NEAR(out.pictures, 120, 2);
  EXPECT_NEAR(out.duration, 4.0, 0.15);
  EXPECT_GT(out.first_picture_luma, 180) << "the chapter opens on the flash of second 4";
}

TEST_F(EngineThroughFrameServer, ATitleWithoutSoundGetsASilentTrackWhenAsked) {
  set("path", disc("two_sets"));
  set("title", "1");      // the second title set
  set("title set", "1");  // its second title: 3 s without sound
  set("start", "0.000000");
  set("end", "3.003000");
  set("synth", "1");
  ASSERT_EQ(run("3.00"), 2);
  const OutputFacts out = inspect(output_);
  EXPECT_EQ(out.video_codec, AV_CODEC_ID_MPEG4);
  EXPECT_EQ(out.audio_codec, AV_CODEC_ID_AAC);
  EXPECT_NEAR(out.pictures, 90, 2);
}

// The multi_vob title is three separately encoded segments whose sound does not quite fill their
// pictures: the sound must stay on the pictures' time line after each join, not slide forward.
TEST_F(EngineThroughFrameServer, SoundStaysInSyncAcrossSegmentJoins) {
  set("path", disc("multi_vob"));
  set("start", "0.000000");
  set("end", "15.015000");
  ASSERT_EQ(run("15.01"), 2);
  const std::vector<double> onsets = beep_onsets(output_);
  ASSERT_GE(onsets.size(), 15u);
  const double frame = 1001.0 / 30000;
  const auto nearest = [&](double time) {
    return *std::min_element(onsets.begin(), onsets.end(),
                             [&](double x, double y) { return std::abs(x - time) < std::abs(y - time); });
  };
  // Every beep sits on its whole second within one picture.
  for (int second : {1, 4, 6, 9, 11, 14}) EXPECT_NEAR(nearest(second), second, frame) << "beep of second " << second;
  // A segment opens on the beep already under way (its first picture is frame 150 or 300, at
  // 5.005 s and 10.01 s): it is heard from that picture on, its first block not lost at the join.
  for (double start : {150 * frame, 300 * frame}) EXPECT_NEAR(nearest(start), start, 0.01) << "segment at " << start;
}

// The ac3_tone title (a steady 1000 Hz tone for 60 s) has AC-3 frames that straddle PES packets,
// some with the sync header split; the whole title converts without a moment of silence.
TEST_F(EngineThroughFrameServer, ASteadyAc3ToneConvertsWithoutDropouts) {
  set("path", disc("ac3_tone"));
  set("start", "0.000000");
  set("end", "60.060000");
  ASSERT_EQ(run("60.06"), 2);
  int rate = 0;
  const std::vector<float> sound = first_channel(output_, &rate);
  ASSERT_GT(rate, 0);
  const double seconds = static_cast<double>(sound.size()) / rate;
  ASSERT_NEAR(seconds, 60.06, 0.2);
  // The disc's sound starts with the encoder's lead-in and ends a frame before its pictures.
  const tone_test::Dropouts found = tone_test::find_dropouts(sound, rate, 1000, 0.1, seconds - 0.15);
  for (const tone_test::Dropout& gap : found.silent)
    ADD_FAILURE() << "silent for " << gap.length * 1000 << " ms at " << gap.time << " s";
  for (const tone_test::Dropout& gap : found.no_crossing)
    ADD_FAILURE() << "no zero crossing for " << gap.length * 1000 << " ms at " << gap.time << " s";
}

// A range chosen to fractions of a second (2.7 s to 9.3 s of the NTSC title, with the job's
// "-t 6.60"): the file opens on the first picture at 2.7 s, not on the whole second before it,
// ends at 9.3 s, and its sound starts at the same instant, so every beep stays on its flash.
TEST_F(EngineThroughFrameServer, AFractionalRangeStartsAndEndsWhereChosen) {
  set("start", "2.700000");
  set("end", "9.300000");
  ASSERT_EQ(run("6.60"), 2);
  const OutputFacts out = inspect(output_);
  const double frame = 1001.0 / 30000;
  ASSERT_FALSE(out.picture_times.empty());
  EXPECT_NEAR(out.picture_times.front(), 0, frame / 2);
  // Title picture 81 (2.7027 s): the grey of second 2 (luma 16 + 6 * 2), not its flash at 2.002 s.
  EXPECT_NEAR(out.first_picture_luma, 28, 4);
  // To picture 278 (9.276 s), in the grey of second 9: 198 pictures, 6.6 s.
  EXPECT_NEAR(out.pictures, 198, 1);
  EXPECT_NEAR(out.picture_lumas.back(), 16 + 6 * 9, 4);
  EXPECT_NEAR(out.picture_times.back() + frame, 6.6, frame);
  EXPECT_NEAR(out.duration, 6.6, 0.05);

  // Flashes of seconds 3 to 9 (title pictures 90, 120, ...: s * 30 pictures) at s * 30 * frame
  // - 2.7 s on the file's clock, each with its beep.
  std::vector<double> flashes;
  for (size_t i = 0; i < out.picture_lumas.size(); ++i)
    if (out.picture_lumas[i] > 180) flashes.push_back(out.picture_times[i]);
  const std::vector<double> beeps = beep_onsets(output_);
  ASSERT_EQ(flashes.size(), 7u);
  ASSERT_EQ(beeps.size(), 7u);
  for (int s = 3; s <= 9; ++s) {
    EXPECT_NEAR(flashes[s - 3], s * 30 * frame - 2.7, frame / 2) << "flash of second " << s;
    EXPECT_NEAR(beeps[s - 3], flashes[s - 3], frame) << "beep of second " << s;
  }
}

int pumped = 0;

// The stop comes from the first progress report with pictures, which only the packet loop makes
// (the pump also runs during the set-up, so counting its calls would not say "midway"); a pump
// that takes a little time per packet makes the run outlast the report interval.
TEST_F(EngineThroughFrameServer, AStopMidwayEndsTheRunWithoutHanging) {
  engine_set_progress_hook(
      [](ProgressRecord* record, void*) {
        if (record->frames > 0) engine_request_stop();
      },
      nullptr);
  engine_set_message_pump([] { std::this_thread::sleep_for(std::chrono::milliseconds(4)); });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(run(), 1);
  engine_set_progress_hook(nullptr, nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  const OutputFacts out = inspect(output_);
  EXPECT_GT(out.pictures, 0);
  EXPECT_LT(out.pictures, 100);
  // The sound encoded beside the pictures is drained too: none of its last packets is lost.
  EXPECT_NEAR(out.audio_seconds, out.pictures / 29.97, 0.1);
}

// The host's window stays alive while the title opens and the encoders start; a stop it asks
// for then is kept and ends the run after its first packet, as a stop from the loop's first pump.
TEST_F(EngineThroughFrameServer, AStopDuringTheSetUpEndsTheRunAtItsFirstPacket) {
  pumped = 0;
  engine_set_message_pump([] {
    if (++pumped == 1) engine_request_stop();
  });
  EXPECT_EQ(run(), 1);
  EXPECT_GE(pumped, 3) << "the pump keeps running through the set-up";
  EXPECT_TRUE(std::filesystem::exists(output_));
  EXPECT_LE(inspect(output_).pictures, 1);
}

// The frame server scales the disc's picture once, straight to the picture inside the engine's
// pads; the bands must stay exactly where the engine's own resampling put them. The reference run
// uses a reader without the hand-over, which is the engine resampling the square-pixel picture.
TEST_F(EngineThroughFrameServer, BandsStayWhereTheyWereWhenTheServerScales) {
  struct Case {
    const char* name;
    const char* disc;
    const char* end;
    const char* size;
    const char* rate;
    const char* fps_index;
    BandEdges want;
  } cases[] = {
      // 16:9 PAL: 1024x576 square pixels into 320x240 leave a 320x180 picture, 30 rows above.
      {"letterboxed 16:9 title", "pal_16x9_subs", "2.000000", "320X240", "25.000000", "2", {30, 209, 0, 319}},
      // 4:3 NTSC: 640x480 into 480x240 leave a 320x240 picture, 80 columns to its left.
      {"pillarboxed size", "ntsc_4x3", "6.000000", "480X240", "29.970030", "3", {0, 239, 80, 399}},
  };
  const InputReader served_as_before{
      [](const char* name, AVFormatContext** out, void*) { return open_frame_server_input(name, out); },
      [](AVFormatContext* ctx, void*) { close_frame_server_input(ctx); }, nullptr, nullptr, nullptr};
  for (const Case& c : cases) {
    set("path", disc(c.disc));
    set("start", "0.000000");
    set("end", c.end);
    set("fps", c.fps_index);
    install_frame_server();
    ASSERT_EQ(run("2.00", c.size, c.rate), 2) << c.name;
    EXPECT_GT(last_served_stats().handed_pictures, 30) << c.name << ": the server scaled the pictures";
    const BandEdges once = inspect(output_).first_picture_edges;
    engine_set_input_reader(".avs", &served_as_before);
    ASSERT_EQ(run("2.00", c.size, c.rate), 2) << c.name;
    EXPECT_EQ(last_served_stats().handed_pictures, 0) << c.name << ": the engine scaled the pictures";
    const BandEdges before = inspect(output_).first_picture_edges;
    EXPECT_EQ(once.first_row, c.want.first_row) << c.name;
    EXPECT_EQ(once.last_row, c.want.last_row) << c.name;
    EXPECT_EQ(once.first_column, c.want.first_column) << c.name;
    EXPECT_EQ(once.last_column, c.want.last_column) << c.name;
    EXPECT_TRUE(once == before) << c.name << ": rows " << before.first_row << ".." << before.last_row << ", columns "
                                << before.first_column << ".." << before.last_column << " before";
    EXPECT_GT(once.inside_luma, 200) << c.name << ": the flash fills the picture";
    EXPECT_NEAR(once.inside_luma, before.inside_luma, 3) << c.name;
  }
}

TEST_F(EngineThroughFrameServer, AMissingTitleIsTheEnginesOpenError) {
  ASSERT_TRUE(platform::registry_set_string(std::string(kParameterKey) + "\\title", "", "7"));
  EXPECT_EQ(run(), 0);
  EXPECT_FALSE(std::filesystem::exists(output_) && std::filesystem::file_size(output_) > 0);
}

}  // namespace
}  // namespace frameserver
