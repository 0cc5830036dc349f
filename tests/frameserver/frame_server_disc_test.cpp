// The frame server on the generated test discs (see tests/data/README.md for their pattern),
// opened the way the engine opens it: parameters in the registry, an empty script file.
#include "frameserver/frame_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frameserver/drain_input.h"
#include "frameserver/server_parameters.h"
#include "platform/registry.h"
#include "platform/scoped_config_home.h"

namespace frameserver {
namespace {

// The DORVANE_TEST_DISCS environment variable, when set and not empty, overrides the built-in
// DORVANE_TEST_DISCS directory. disc("") yields that directory with a trailing slash, which the
// SetUp failure message prints.
std::string disc(const std::string& name) {
  const char* env = std::getenv("DORVANE_TEST_DISCS");
  return std::string(env && *env ? env : DORVANE_TEST_DISCS) + "/" + name;
}

class FrameServerDisc : public ::testing::Test {
 protected:
  // Stops each test early with a pointer to the generator script when the discs are absent.
  // Otherwise it creates the empty script file in the scoped config home, because
  // open_frame_server_input is given only this path and reads the job from the registry.
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(disc("ntsc_4x3/VIDEO_TS/VIDEO_TS.IFO")))
        << "test discs missing: run tests/data/make_test_discs.sh " << disc("");
    script_ = home_.file("video.avs");
    testing_support::write_text(script_, "");
  }
  // Tests that open several times close ctx_ and set it to nullptr before each reopen, so this
  // final close never sees a context that was already closed.
  void TearDown() override { close_frame_server_input(ctx_); }

  // Writes the parameters as a conversion job does ("title set" = position, "title" = set).
  void job(const std::string& folder, int set, int position, double start, double end, int audio = 0,
           int subtitle = 0, int synth = 0, int fps = 3, int force = 0) {
    // Each value is stored as a string under kParameterKey\name. Start and end go through "%f", so
    // 2.7 is written as "2.700000". An ASSERT failure here leaves only this helper, not the
    // calling test.
    const std::string key = kParameterKey;
    char start_text[32], end_text[32];
    std::snprintf(start_text, sizeof start_text, "%f", start);
    std::snprintf(end_text, sizeof end_text, "%f", end);
    const std::pair<const char*, std::string> values[] = {
        {"path", folder}, {"audio", std::to_string(audio)}, {"subtitle", std::to_string(subtitle)},
        {"title set", std::to_string(position)}, {"title", std::to_string(set)}, {"start", start_text},
        {"end", end_text}, {"force", std::to_string(force)}, {"synth", std::to_string(synth)}, {"fps", std::to_string(fps)}};
    for (const auto& [name, text] : values) ASSERT_TRUE(platform::registry_set_string(key + "\\" + name, "", text));
  }

  // On a failed open this returns an empty Drained without reading, so callers check result or the
  // indexes before using streams. On success it reads the input to its end.
  testing_support::Drained serve(int* result = nullptr) {
    const int ret = open_frame_server_input(script_.c_str(), &ctx_);
    if (result) *result = ret;
    if (ret < 0) return {};
    return testing_support::drain_input(ctx_);
  }

  testing_support::ScopedConfigHome home_;
  std::string script_;
  AVFormatContext* ctx_ = nullptr;
};

// The picture's expected luma at title frame n (tests/data/README.md): a flash on the first frame
// of every whole second, else 16 + 6 * second.
int expected_luma(int64_t n, AVRational rate) {
  // second(k) is the whole second that contains title frame k. At 30000/1001, frame 29 is at
  // 0.9676 s (second 0) and frame 30 at 1.001 s (second 1), so frame 30 flashes. The 1e-9 keeps
  // exact boundaries such as frame 25 at 25 fps (1.0 s) from rounding down.
  const auto second = [&](int64_t k) { return static_cast<int64_t>(std::floor(k * av_q2d(av_inv_q(rate)) + 1e-9)); };
  if (n == 0 || second(n) != second(n - 1)) return 235;
  return static_cast<int>(16 + 6 * second(n));
}

// set and position are passed to job in that order. rate is the disc's own picture rate, used for
// spacing and luma. pictures is the expected count, checked to within one.
struct RangeCase {
  const char* name;
  const char* disc;
  int set, position;
  double start, end;
  int width, height;
  AVRational rate;
  int pictures;
  int force = 0;  // "force": de-interlace
};

// Lets gtest print a failing case by its name rather than its raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class ServedRange : public FrameServerDisc, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ServedRange, EveryPictureInPlaceFromZero) {
  const RangeCase& c = GetParam();
  job(disc(c.disc), c.set, c.position, c.start, c.end, 0, 0, 0, 3, c.force);
  int result = 0;
  const auto d = serve(&result);
  ASSERT_EQ(result, 0);
  ASSERT_GE(d.probe_result, 0);
  EXPECT_EQ(d.end_code, AVERROR_EOF);
  const AVStream* video = ctx_->streams[d.video_index];
  EXPECT_EQ(video->codecpar->width, c.width);
  EXPECT_EQ(video->codecpar->height, c.height);
  // The declared rate comes from "fps" 3, so PAL rows declare 30000/1001 even though their
  // pictures are 1/25 s apart.
  EXPECT_EQ(av_cmp_q(video->avg_frame_rate, AVRational{30000, 1001}), 0);  // "fps" 3, whatever the disc
  EXPECT_NEAR(static_cast<double>(d.picture_times.size()), c.pictures, 1);
  ASSERT_FALSE(d.picture_times.empty());
  // Serving restarts time at zero whatever the range start, so the first picture must sit within
  // 20 ms of zero.
  EXPECT_LT(d.picture_times.front(), 0.02);

  const double period = av_q2d(av_inv_q(c.rate));
  int wrong = 0;
  for (size_t i = 0; i < d.picture_times.size(); ++i) {
    // Each step must equal one disc period within 1 ms. The loop stops at the first jump, because
    // every later title frame number would be wrong after it.
    if (i > 0 && std::abs(d.picture_times[i] - d.picture_times[i - 1] - period) > 1e-3) {
      ADD_FAILURE() << "time jumps before picture " << i << ": " << d.picture_times[i - 1] << " -> "
                    << d.picture_times[i];
      break;
    }
    // Maps served time back to a title frame. NtscSecondChapter: start 4, time 0 gives round(4 ×
    // 29.97) = 120, which falls in second 4 while frame 119 falls in second 3, so luma 235 is
    // expected.
    const int64_t n = std::llround((c.start + d.picture_times[i]) * av_q2d(c.rate));
    // Every mismatch beyond 4 levels is counted, because ++wrong runs only when the luma is off.
    // Only the first five are reported.
    if (std::abs(d.picture_luma[i] - expected_luma(n, c.rate)) > 4 && ++wrong <= 5)
      ADD_FAILURE() << "picture " << i << " (title frame " << n << ") has luma " << int{d.picture_luma[i]}
                    << ", expected " << expected_luma(n, c.rate);
  }
  EXPECT_EQ(wrong, 0);
}

// Counts follow from the ranges: 4 s × 29.97 ≈ 120, and 3 s × 25 = 75. NtscFractionalRange ends at
// picture 278 (9.3 × 29.97 = 278.7), giving 278 − 81 + 1 = 198. PalFractionalRange ends at picture
// 165 (6.63 × 25 = 165.75), giving 165 − 83 + 1 = 83.
INSTANTIATE_TEST_SUITE_P(Discs, ServedRange, ::testing::Values(
    RangeCase{"NtscSecondChapter", "ntsc_4x3", 0, 0, 4, 8, 640, 480, {30000, 1001}, 120},
    RangeCase{"NtscWholeTitle", "ntsc_4x3", 0, 0, 0, 0, 640, 480, {30000, 1001}, 360},
    RangeCase{"NtscDeinterlaced", "ntsc_4x3", 0, 0, 0, 0, 640, 480, {30000, 1001}, 360, 1},
    RangeCase{"AcrossCellsAndVobFiles", "multi_vob", 0, 0, 0, 0, 640, 480, {30000, 1001}, 450},
    RangeCase{"PalWideFromTheMiddle", "pal_16x9_subs", 0, 0, 3, 6, 1024, 576, {25, 1}, 75},
    RangeCase{"SecondTitleSet", "two_sets", 1, 0, 2, 0, 640, 480, {30000, 1001}, 210},
    // Chosen to fractions of a second: from the first picture at the start (2.7 s: picture 81 at
    // 2.7027 s; 3.31 s: picture 83 at 3.32 s) to the last one before the end.
    RangeCase{"NtscFractionalRange", "ntsc_4x3", 0, 0, 2.7, 9.3, 640, 480, {30000, 1001}, 198},
    RangeCase{"PalFractionalRange", "pal_16x9_subs", 0, 0, 3.31, 6.63, 1024, 576, {25, 1}, 83}),
    [](const auto& row) { return std::string(row.param.name); });

// Frequency of the beep that starts at `second` of the served sound, from its zero crossings.
double beep_frequency(const std::vector<int16_t>& sound, int rate, int second) {
  // Looks at 0.01 to 0.09 s into the second and reads only the left channel of the interleaved
  // stereo. It returns 0 when the window passes the end. A 1000 Hz beep crosses zero about 160
  // times in 0.08 s: 160 / 2 / 0.08 = 1000.
  const size_t from = static_cast<size_t>((second + 0.01) * rate), to = static_cast<size_t>((second + 0.09) * rate);
  if (2 * to > sound.size()) return 0;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i) crossings += (sound[2 * i - 2] < 0) != (sound[2 * i] < 0);
  return crossings / 2.0 / (static_cast<double>(to - from) / rate);
}

// Peak absolute left-channel sample over [from, to), clipped to the sound's end. An empty window
// gives 0.
double loudness(const std::vector<int16_t>& sound, int rate, double from, double to) {
  double peak = 0;
  for (size_t i = static_cast<size_t>(from * rate); i < static_cast<size_t>(to * rate) && 2 * i < sound.size(); ++i)
    peak = std::max(peak, std::abs(static_cast<double>(sound[2 * i])));
  return peak;
}

TEST_F(FrameServerDisc, TheChosenTrackBeepsOnEverySecondInStep) {
  // Track 0 must beep at 1000 Hz and track 1 at 2000 Hz. Each pass reopens the same 4 to 8 s
  // range, so about 4 s of sound is expected.
  for (const auto& [audio, frequency] : {std::pair{0, 1000.0}, std::pair{1, 2000.0}}) {
    close_frame_server_input(ctx_);
    ctx_ = nullptr;
    job(disc("ntsc_4x3"), 0, 0, 4, 8, audio);
    const auto d = serve();
    ASSERT_GE(d.audio_index, 0);
    const int rate = ctx_->streams[d.audio_index]->codecpar->sample_rate;
    EXPECT_EQ(rate, 48000);
    EXPECT_NEAR(d.sound.size() / 2.0 / rate, 4.0, 0.1);
    EXPECT_LT(d.first_sound_time, 0.02);
    for (int second = 0; second < 3; ++second) {
      EXPECT_NEAR(beep_frequency(d.sound, rate, second), frequency, frequency * 0.05) << "track " << audio;
      EXPECT_GT(loudness(d.sound, rate, second + 0.01, second + 0.09), 8000) << "beep at " << second;
      EXPECT_LT(loudness(d.sound, rate, second + 0.15, second + 0.95), 500) << "silence after " << second;
    }
  }
}

TEST_F(FrameServerDisc, TheChosenSubtitleIsBurnedIn) {
  // The box covers x 120..599, y 400..519 of the 720x576 picture: x 170..852 once shown 1024 wide.
  struct Case { int subtitle; bool at_2s, at_6s; };
  for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
    close_frame_server_input(ctx_);
    ctx_ = nullptr;
    job(disc("pal_16x9_subs"), 0, 0, 0, 0, 0, c.subtitle);
    ASSERT_EQ(open_frame_server_input(script_.c_str(), &ctx_), 0);
    ASSERT_GE(avformat_find_stream_info(ctx_, nullptr), 0);
    av::PacketPtr packet(av_packet_alloc());
    std::vector<int> lit;  // box centre luma of pictures 55 (2.2 s) and 155 (6.2 s)
    int picture = 0;
    while (av_read_frame(ctx_, packet.get()) >= 0) {
      if (ctx_->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        if (picture == 55 || picture == 155) {
          const int width = ctx_->streams[packet->stream_index]->codecpar->width;
          int sum = 0;
          for (int y = 450; y < 470; ++y)
            for (int x = 500; x < 520; ++x) sum += packet->data[y * width + x];
          lit.push_back(sum / 400);
        }
        ++picture;
      }
      // The one packet is reused across reads, so each must be released before the next
      // av_read_frame.
      av_packet_unref(packet.get());
    }
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_EQ(lit[0] > 180, c.at_2s) << "subtitle " << c.subtitle << " at 2.2 s: luma " << lit[0];
    EXPECT_EQ(lit[1] > 180, c.at_6s) << "subtitle " << c.subtitle << " at 6.2 s: luma " << lit[1];
  }
}

TEST_F(FrameServerDisc, SilenceIsSynthesisedForTheTitleWithoutSound) {
  // 90 pictures at 30000/1001 last 90 × 1001 / 30000 = 3.003 s. The synthesised sound must match
  // that length and be entirely zero.
  job(disc("two_sets"), 1, 1, 0, 0, 0, 0, 1);
  auto d = serve();
  ASSERT_GE(d.audio_index, 0);
  EXPECT_NEAR(d.picture_times.size(), 90, 1);
  EXPECT_NEAR(d.sound.size() / 2.0 / 48000, 3.003, 0.05);
  EXPECT_EQ(loudness(d.sound, 48000, 0, 3.1), 0);

  close_frame_server_input(ctx_);
  ctx_ = nullptr;
  // The same title with "synth" 0 is served with pictures only.
  job(disc("two_sets"), 1, 1, 0, 0, 0, 0, 0);
  d = serve();
  EXPECT_LT(d.audio_index, 0) << "without \"synth\" no sound stream is added";
  EXPECT_NEAR(d.picture_times.size(), 90, 1);
}

TEST_F(FrameServerDisc, OpenErrorsAreReportedNotServed) {
  struct Case { const char* name; std::string folder; int set, position; double start; bool remove_script; };
  const Case cases[] = {
      {"missing script", disc("ntsc_4x3"), 0, 0, 0, true},
      {"missing folder", disc("no_such_disc"), 0, 0, 0, false},
      {"no title set 5", disc("ntsc_4x3"), 4, 0, 0, false},
      {"no title 9 in set 1", disc("two_sets"), 0, 8, 0, false},
      {"negative set", disc("two_sets"), -1, 0, 0, false},
      {"start beyond the title", disc("ntsc_4x3"), 0, 0, 50, false},
      {"empty path", "", 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The script is rewritten each pass, because the first case deletes it.
    testing_support::write_text(script_, "");
    if (c.remove_script) std::filesystem::remove(script_);
    // The case names count from one while the parameters count from zero: set 4 is "title set 5"
    // and position 8 is "title 9".
    job(c.folder, c.set, c.position, c.start, 0);
    // The non-null dummy value shows that a failed open writes nullptr back rather than leaving
    // the pointer as it was.
    AVFormatContext* ctx = reinterpret_cast<AVFormatContext*>(1);
    EXPECT_LT(open_frame_server_input(script_.c_str(), &ctx), 0) << c.name;
    EXPECT_EQ(ctx, nullptr) << c.name;
  }
}

}  // namespace
}  // namespace frameserver
