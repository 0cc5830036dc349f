// The preview player's states and loop against a generated disc, on a fake clock that the
// message pump moves on, with the silent sound output and a window that records what it is told.
#include "dvd/preview_player.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dvd/dvd_reader_api.h"
#include "dvd/source_list.h"
#include "dvd/source_tree.h"
#include "dvd_test_discs.h"

namespace {

// ---- the arithmetic ----

struct SeekCase {
  const char* name;
  int64_t position;
  double start, end;
  int64_t expected;
};
class PreviewSeekTarget : public ::testing::TestWithParam<SeekCase> {};
TEST_P(PreviewSeekTarget, StaysInsideTheRowAfterItsFirstSecond) {
  const SeekCase& c = GetParam();
  EXPECT_EQ(preview_seek_target(c.position, c.start, c.end), c.expected);
}
INSTANTIATE_TEST_SUITE_P(
    Seeks, PreviewSeekTarget,
    ::testing::Values(SeekCase{"Inside", 6, 4.004, 8.008, 6}, SeekCase{"BeforeStartPlaysFromStartPlusOne", 1, 4.004, 8.008, 5},
                      SeekCase{"InFirstSecondMovesOn", 4, 4.004, 8.008, 5},
                      SeekCase{"PastEndStopsAtEnd", 11, 4.004, 8.008, 8},
                      SeekCase{"RowShorterThanASecond", 0, 2.0, 2.5, 3},
                      SeekCase{"TitleRowToItsEnd", 12, 0.0, 12.012, 12}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RowRangeFromThumbs, KeepsAtLeastOneSecond) {
  EXPECT_DOUBLE_EQ(row_range_from_thumbs(4.2, 4.7).end, 5.2);
  EXPECT_DOUBLE_EQ(row_range_from_thumbs(4.2, 4.7).start, 4.2);
  EXPECT_DOUBLE_EQ(row_range_from_thumbs(3.0, 3.0).end, 4.0);
  EXPECT_DOUBLE_EQ(row_range_from_thumbs(3.0, 4.0).end, 4.0);
  EXPECT_DOUBLE_EQ(row_range_from_thumbs(3.0, 9.5).end, 9.5);
}

TEST(PreviewFrameRates, FollowTheSettingsIndex) {
  EXPECT_EQ(preview_frame_interval_us(0), 41708);
  EXPECT_EQ(preview_frame_interval_us(1), 41666);
  EXPECT_EQ(preview_frame_interval_us(2), 40000);
  EXPECT_EQ(preview_frame_interval_us(3), 33366);
  EXPECT_EQ(preview_frame_interval_us(4), 33333);
  EXPECT_EQ(preview_frame_interval_us(9), 33366);
}

TEST(PreviewChunkValues, FillsAShortFrameWithSilenceToItsInterval) {
  struct Case {
    int64_t values;
    int rate;
    int64_t interval_us, expected;
  };
  for (const Case& c : {Case{3202, 48000, 33366, 3202},   // 1601 samples: a full NTSC frame (1601.6)
                        Case{3204, 48000, 33366, 3204},   // 1602 samples: kept whole
                        Case{3840, 48000, 40000, 3840},   // a PAL frame
                        Case{1000, 48000, 40000, 3840},   // the disc's sound ran short
                        Case{0, 48000, 41708, 4002},      // none at all (2001 samples at 23.976)
                        Case{9000, 48000, 33366, 9000},   // a long first chunk is not cut
                        Case{100, 0, 40000, 100}})
    EXPECT_EQ(preview_chunk_values(c.values, c.rate, c.interval_us), c.expected) << c.values << " " << c.interval_us;
  // Room for three frames, by the longer of the first chunk and one interval.
  EXPECT_EQ(preview_sound_buffer_bytes(3202, 48000, 33366), 3 * 6404);
  EXPECT_EQ(preview_sound_buffer_bytes(5000, 48000, 33366), 3 * 10000);
  EXPECT_EQ(preview_sound_buffer_bytes(0, 48000, 40000), 3 * 7680);
}

TEST(PreviewBeforeEnd, MeasuresFrameTimesFromTheSeekPoint) {
  EXPECT_TRUE(preview_before_end(4, 3.9, 4.004, 8.008));
  EXPECT_FALSE(preview_before_end(4, 4.008, 4.004, 8.008));
  EXPECT_FALSE(preview_before_end(4, 5.0, 4.004, 8.008));
  EXPECT_TRUE(preview_before_end(0, 0.0, 0.0, 12.0));
}

TEST(PreviewRuntimeDefaults, TakeTheSilentOutputWithoutAnAudioDevice) {
  static int argc = 1;
  static char name[] = "dvd_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);  // Qt's audio needs one; lives on
  const PreviewRuntime runtime;
  const auto expected =
      platform::audio_device_available() ? platform::SoundOutput::Kind::AudioSink : platform::SoundOutput::Kind::Null;
  EXPECT_EQ(runtime.open_sound()->kind(), expected);
}

// ---- the player on a disc ----

constexpr double kFrame = 1001.0 / 30000;  // NTSC

// Full-range grey of NTSC frame n of the test discs: a white flash on each second's first frame.
int expected_level(int n) {
  const int second = static_cast<int>(std::floor(n * kFrame + 1e-9));
  if (n == static_cast<int>(std::ceil(second / kFrame - 1e-9))) return 255;
  return static_cast<int>(std::lround(6.0 * second * 255 / 219));
}

struct Picture {
  int64_t at_us;
  int level;          // centre pixel's green
  int seek = -1;      // the seek bar position set with it
};

class RecordingWindow : public PreviewWindow {
 public:
  PreviewPlayer* player = nullptr;
  bool converting_ = false;
  int64_t* clock = nullptr;
  bool pane = false;
  int pane_shows = 0;
  std::vector<Picture> pictures;
  int seek_min = -1, seek_max = -1, seek_pos = -1, seek_range_sets = 0;
  bool pause_shown = false;
  int64_t draw_cost_us = 0;  // how far the clock moves while a picture is drawn
  double slider_min = -1, slider_max = -1, left = 0, right = 0;

  bool converting() const override { return converting_; }
  void show_picture_pane(bool shown) override {
    pane = shown;
    pane_shows += shown;
  }
  void draw_picture(const uint8_t* pixels, int width, int height, int bits) override {
    EXPECT_EQ(bits, 32);
    const size_t centre = (static_cast<size_t>(height / 2) * width + width / 2) * 4;
    pictures.push_back({*clock, pixels[centre + 1]});
    *clock += draw_cost_us;
  }
  void set_seek_range(int minimum, int maximum) override {
    seek_min = minimum;
    seek_max = maximum;
    ++seek_range_sets;
  }
  void set_seek_position(int position) override {
    seek_pos = position;
    if (!pictures.empty() && pictures.back().seek < 0) pictures.back().seek = position;
  }
  int seek_position() const override { return seek_pos; }
  int seek_maximum() const override { return seek_max; }
  void show_pause_button(bool shown) override { pause_shown = shown; }
  // Like the real slider: it notifies synchronously while it is set.
  void set_range_slider(double minimum, double maximum, double l, double r) override {
    slider_min = minimum;
    slider_max = maximum;
    left = l;
    right = r;
    if (player) player->on_range_changed();
  }
  void range_thumbs(double& l, double& r) const override {
    l = left;
    r = right;
  }
};

class PreviewPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(v_vorbisfile_open_func(dvd_test::disc("ntsc_4x3").c_str(), 0, 0), 1);
    window_.clock = &now_;
    // Title 1 of ntsc_4x3 (12.012 s) with its three chapters of 4.004 s.
    title_ = tree_.insert_root(MakeItem(-1, 0.0, 12.012, 12.012));
    SourceTree::item_of(title_)->details->title_node = title_;
  }
  void TearDown() override { v_vorbisfile_disconnect_func(); }

  std::unique_ptr<SourceItem> MakeItem(int chapter, double start, double end, double duration) {
    auto item = std::make_unique<SourceItem>();
    item->chapter_index = chapter;
    item->start_seconds = start;
    item->end_seconds = end;
    item->cells = {"unchanged", "", ""};
    item->details = std::make_unique<SourceDetails>();
    item->details->title_node = title_;
    item->details->duration_seconds = duration;
    return item;
  }

  void AddChapters() {
    for (int c = 0; c < 3; ++c)
      chapters_.push_back(tree_.insert_child(title_, MakeItem(c, 4.004 * c, 4.004 * (c + 1), 4.004 * (c + 1)), true));
  }

  void Select(TreeNode* node) {
    tree_.select_node(node);
    player_.on_selection_changed();
  }

  // Every pump moves the clock 0.1 ms on and runs the script.
  PreviewRuntime Runtime() {
    PreviewRuntime runtime;
    runtime.clock_us = [this] { return now_; };
    runtime.pump = [this](int64_t) {
      now_ += pump_step_us_;
      ++pumps_;
      if (script_) script_(now_);
    };
    runtime.open_sound = [this] { return platform::make_sound_output(false, [this] { return now_; }); };
    return runtime;
  }

  int64_t now_ = 0;
  int64_t pump_step_us_ = 100;  // how far the clock moves in each pump
  int64_t pumps_ = 0;
  std::function<void(int64_t)> script_;
  SourceTree tree_;
  TreeNode* title_ = nullptr;
  std::vector<TreeNode*> chapters_;
  RecordingWindow window_;
  PreviewPlayer player_{tree_, window_, Runtime()};
};

TEST_F(PreviewPlayerTest, PlaysAChapterWithTheRightPictureAtTheRightTime) {
  AddChapters();
  window_.player = &player_;
  Select(chapters_[1]);
  player_.preview_play();  // returns when the chapter has played

  // The seek lands on second 4; frame 120 (4.004 s) only measures the sound, so frame 121 comes
  // first, then every frame to the chapter's end at frame 240, each one frame interval apart.
  ASSERT_GE(window_.pictures.size(), 119u);
  ASSERT_LE(window_.pictures.size(), 120u);
  for (size_t i = 0; i < window_.pictures.size(); ++i) {
    const int n = 121 + static_cast<int>(i);
    const Picture& p = window_.pictures[i];
    EXPECT_NEAR(p.level, expected_level(n), 4) << "frame " << n;
    EXPECT_EQ(p.seek, static_cast<int>(n * kFrame)) << "frame " << n;
    if (i > 0) {
      const int64_t gap = p.at_us - window_.pictures[i - 1].at_us;
      EXPECT_GE(gap, 33300) << "frame " << n;
      EXPECT_LE(gap, 33600) << "frame " << n;
    }
  }
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
  EXPECT_FALSE(player_.is_running());
  EXPECT_FALSE(window_.pause_shown);
  EXPECT_FALSE(window_.pane);
  EXPECT_EQ(window_.pane_shows, 1);
  EXPECT_EQ(window_.seek_min, 0);
  EXPECT_EQ(window_.seek_max, 12);
  EXPECT_EQ(window_.seek_pos, 4);  // back to the start
  EXPECT_EQ(player_.picture_width(), 640);
  EXPECT_EQ(player_.sample_rate(), 48000);
}

// Source grey of frame n of a title at `fps` (test-disc pattern): a flash on each second's first frame.
int expected_level_at(int n, double fps) {
  const int second = static_cast<int>(std::floor(n / fps + 1e-9));
  if (n == static_cast<int>(std::ceil(second * fps - 1e-9))) return 255;
  return static_cast<int>(std::lround(6.0 * second * 255 / 219));
}

TEST_F(PreviewPlayerTest, SettingsAtAnotherRatePlayTheDiscAtItsRealSpeed) {
  // The NTSC disc (29.97 fps) with the settings at 25 fps: 25 pictures a second, each the disc's
  // picture of that moment, and the 4.004 s chapter takes 4.004 s, not 4.8 s.
  AddChapters();
  player_.set_frame_rate_index(2);
  Select(chapters_[1]);
  const int64_t started = now_;
  player_.preview_play();
  // It ends when the frame after the last has been decoded, as the last picture is shown.
  EXPECT_NEAR(static_cast<double>(now_ - started) / 1e6, 4.004 - 0.04, 0.02);
  // Frame 0 (at the seek, 4.004 s) only measures the sound; frames 1 … 100 of 40 ms are shown,
  // the last at 4.0 s just before the range's end.
  ASSERT_GE(window_.pictures.size(), 99u);
  ASSERT_LE(window_.pictures.size(), 100u);
  for (size_t i = 0; i < window_.pictures.size(); ++i) {
    const double at = 0.04 * static_cast<double>(i + 1);  // since the seek
    const int n = 120 + static_cast<int>(std::floor(at / kFrame + 0.5));
    const Picture& p = window_.pictures[i];
    EXPECT_NEAR(p.level, expected_level_at(n, 1 / kFrame), 4) << "picture " << i << ", disc frame " << n;
    EXPECT_EQ(p.seek, static_cast<int>(4.004 + at)) << "picture " << i;
    if (i > 0) {
      const int64_t gap = p.at_us - window_.pictures[i - 1].at_us;
      EXPECT_GE(gap, 39900) << "picture " << i;
      EXPECT_LE(gap, 40200) << "picture " << i;
    }
  }
}

// The silent output on the test clock, recording what was still queued at each hand-over.
class RecordingOutput final : public platform::SoundOutput {
 public:
  RecordingOutput(std::function<int64_t()> clock, std::vector<int64_t>* queued, std::vector<int64_t>* starts)
      : clock_(clock), inner_(clock), queued_(queued), starts_(starts) {}
  Kind kind() const override { return Kind::Null; }
  bool create_buffer(const platform::SoundFormat& format, int64_t bytes) override {
    return inner_.create_buffer(format, bytes);
  }
  int64_t play(const int16_t* samples, int64_t values) override {
    const int64_t before = inner_.queued_us();
    queued_->push_back(before);
    starts_->push_back(clock_() + before);  // where this chunk starts to play
    return inner_.play(samples, values);
  }
  int64_t queued_us() const override { return inner_.queued_us(); }
  void stop() override { inner_.stop(); }

 private:
  std::function<int64_t()> clock_;
  platform::NullSoundOutput inner_;
  std::vector<int64_t>* queued_;
  std::vector<int64_t>* starts_;
};

TEST_F(PreviewPlayerTest, ALateWakingLoopKeepsTheSoundWithoutGapsAndThePicturesOnIt) {
  // The loop wakes only every 4 ms (a busy window): each frame's sound is still handed over while
  // the one before plays, so the sound never stops between frames and the chapter takes its own
  // time; each picture appears when its sound starts.
  AddChapters();
  pump_step_us_ = 4000;
  std::vector<int64_t> queued, starts;
  PreviewRuntime runtime = Runtime();
  runtime.open_sound = [&] { return std::make_unique<RecordingOutput>([this] { return now_; }, &queued, &starts); };
  PreviewPlayer player(tree_, window_, runtime);
  tree_.select_node(chapters_[1]);
  player.on_selection_changed();
  const int64_t started = now_;
  player.preview_play();
  // It ends as the last picture is shown, 118 intervals after the first, give or take the few
  // wake-ups it takes to notice the range's end.
  const double took = static_cast<double>(now_ - started) / 1e6;
  EXPECT_GE(took, 118 * kFrame - 0.002);
  EXPECT_LE(took, 118 * kFrame + 0.013);
  ASSERT_GE(window_.pictures.size(), 118u);
  ASSERT_GE(queued.size(), window_.pictures.size());
  for (size_t i = 1; i < queued.size(); ++i) {
    EXPECT_GT(queued[i], 0) << "the sound ran dry before chunk " << i;
    EXPECT_LE(queued[i], 33375) << "more than the chunk before queued at chunk " << i;  // 1602 samples
  }
  for (size_t i = 0; i < window_.pictures.size(); ++i) {
    EXPECT_GE(window_.pictures[i].at_us, starts[i]) << "picture " << i << " ran ahead of its sound";
    EXPECT_LE(window_.pictures[i].at_us, starts[i] + 4000) << "picture " << i << " lags its sound";
  }
}

TEST_F(PreviewPlayerTest, TheTimeAPictureTakesToDrawDoesNotSlowThePreview) {
  AddChapters();
  window_.draw_cost_us = 6000;  // every picture takes 6 ms to reach the screen
  Select(chapters_[1]);
  player_.preview_play();
  // Still one picture per frame interval on average, and so the chapter's 4 s of sound without a
  // gap: a pace counted from each decode would stretch every interval by the drawing time.
  ASSERT_GE(window_.pictures.size(), 119u);
  const double span_us = static_cast<double>(window_.pictures.back().at_us - window_.pictures.front().at_us);
  EXPECT_NEAR(span_us / static_cast<double>(window_.pictures.size() - 1), 1e6 * kFrame, 100);
}

TEST_F(PreviewPlayerTest, PausesResumesSeeksAndStops) {
  AddChapters();
  Select(chapters_[1]);
  size_t at_pause = 0, at_seek = 0;
  bool pause_shown_while_playing = false, resumed = false, paused = false, seeked = false;
  script_ = [&](int64_t t) {
    if (t == 500'000) {
      pause_shown_while_playing = window_.pause_shown && player_.state() == PlayerState::Playing;
      player_.preview_pause();
      paused = player_.state() == PlayerState::Paused && !window_.pause_shown;
      at_pause = window_.pictures.size();
    } else if (t == 800'000) {
      EXPECT_EQ(window_.pictures.size(), at_pause);  // nothing shown while paused
      player_.preview_play();                         // resumes
      resumed = player_.state() == PlayerState::Playing && window_.pause_shown;
    } else if (t == 1'000'000) {
      window_.seek_pos = 2;  // before the chapter: plays from its start plus one second
      player_.preview_seek();
      seeked = player_.state() == PlayerState::Playing && player_.preview_position() == 5;
      at_seek = window_.pictures.size();
    } else if (t == 1'500'000) {
      player_.preview_stop();
    }
  };
  player_.preview_play();
  EXPECT_TRUE(pause_shown_while_playing);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(seeked);
  EXPECT_GT(at_pause, 10u);
  ASSERT_GT(window_.pictures.size(), at_seek + 2);
  EXPECT_EQ(window_.pictures[at_seek].level, 255);  // the flash of second 5
  EXPECT_EQ(window_.pictures[at_seek].seek, 5);
  EXPECT_NEAR(window_.pictures[at_seek + 1].level, expected_level(151), 4);
  // Stop ends the loop at once and puts the seek bar back to the row's start.
  EXPECT_LE(now_, 1'600'000);
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
  EXPECT_EQ(window_.seek_pos, 4);
  EXPECT_FALSE(window_.pause_shown);
  EXPECT_FALSE(window_.pane);
}

TEST_F(PreviewPlayerTest, ASeekLateInTheRangePlaysOnToTheRangesEnd) {
  AddChapters();
  Select(chapters_[1]);  // 4.004 … 8.008
  size_t at_seek = 0;
  script_ = [&](int64_t t) {
    if (t == 2'500'000) {  // frames 2.5 s after the start: the frame time before the seek is large
      window_.seek_pos = 7;
      player_.preview_seek();
      at_seek = window_.pictures.size();
    }
  };
  player_.preview_play();
  ASSERT_GT(window_.pictures.size(), at_seek);
  EXPECT_EQ(window_.pictures[at_seek].level, 255);  // the flash of second 7
  EXPECT_EQ(window_.pictures[at_seek].seek, 7);
  // From frame 210 to the range's end at frame 240.
  EXPECT_NEAR(static_cast<double>(window_.pictures.size() - at_seek), 30, 1);
  EXPECT_LE(window_.pictures.back().seek, 8);  // frame 240 sits on the range end itself
}

TEST_F(PreviewPlayerTest, PlayDoesNothingWithoutARowWhileConvertingOrWhilePlaying) {
  AddChapters();
  player_.preview_play();  // nothing selected
  EXPECT_EQ(window_.seek_range_sets, 0);
  EXPECT_EQ(window_.pane_shows, 0);

  Select(chapters_[0]);
  window_.converting_ = true;
  player_.preview_play();
  EXPECT_EQ(window_.seek_range_sets, 0);
  window_.converting_ = false;

  script_ = [&](int64_t t) {
    if (t == 300'000) player_.preview_play();  // while playing: no second loop
    if (t == 400'000) player_.preview_stop();
  };
  player_.preview_play();
  EXPECT_EQ(window_.seek_range_sets, 1);
  EXPECT_EQ(window_.pane_shows, 1);
  EXPECT_LE(now_, 500'000);
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
}

TEST_F(PreviewPlayerTest, ARangeEndReachedStopsAndPlayStartsAgain) {
  AddChapters();
  window_.player = &player_;
  Select(chapters_[0]);
  window_.left = 1.0;  // the user narrows the range
  window_.right = 2.5;
  player_.on_range_changed();
  EXPECT_EQ(SourceTree::item_of(chapters_[0])->cells[0], "00:00:01 <-> 00:00:02");

  player_.preview_play();
  const size_t first_run = window_.pictures.size();
  // From second 1 (frame 30 measures the sound) until 1.5 s later.
  EXPECT_NEAR(static_cast<double>(first_run), 1.5 / kFrame, 2);
  EXPECT_NEAR(window_.pictures.front().level, expected_level(31), 4);
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
  EXPECT_EQ(window_.seek_pos, 1);
  EXPECT_FALSE(window_.pause_shown);

  player_.preview_play();
  EXPECT_NEAR(static_cast<double>(window_.pictures.size() - first_run), 1.5 / kFrame, 2);
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
}

TEST_F(PreviewPlayerTest, PlaysFromTheExactFractionalStartOfTheRange) {
  AddChapters();
  window_.player = &player_;
  Select(chapters_[1]);
  window_.left = 5.5;  // between frames 164 and 165
  window_.right = 7.0;
  player_.on_range_changed();
  player_.preview_play();
  // Frame 165 measures the sound; frame 166 is shown first and second 6's flash (frame 180)
  // fifteen pictures later. A start cut to second 5 would show frames 151 … 165 before it.
  ASSERT_GT(window_.pictures.size(), 20u);
  EXPECT_NEAR(window_.pictures[0].level, expected_level(166), 4);
  EXPECT_EQ(window_.pictures[14].level, 255);
  EXPECT_EQ(window_.pictures[13].seek, 5);
  EXPECT_EQ(window_.pictures[14].seek, 6);
  // Until the range's end at 7.0 s: frames 166 … 209 or 210.
  EXPECT_NEAR(static_cast<double>(window_.pictures.size()), 44, 1);
  EXPECT_EQ(window_.seek_pos, 5);  // back to the start, in whole seconds
}

TEST_F(PreviewPlayerTest, SeekingToTheSeekBarsEndStops) {
  Select(title_);
  bool stopped_by_seek = false;
  script_ = [&](int64_t t) {
    if (t == 300'000) {
      window_.seek_pos = window_.seek_maximum();
      player_.preview_seek();
      stopped_by_seek = player_.state() == PlayerState::Stopped;
    }
    if (t == 2'000'000) player_.preview_stop();  // a failed seek would leave it paused
  };
  player_.preview_play();
  EXPECT_TRUE(stopped_by_seek);
  EXPECT_LT(now_, 400'000);
  EXPECT_EQ(window_.seek_pos, 0);
}

TEST_F(PreviewPlayerTest, ATitleThatCannotSeekToTheRangeStaysStopped) {
  SourceItem* item = SourceTree::item_of(title_);
  item->start_seconds = 30.0;  // beyond the 12 s title
  item->end_seconds = 40.0;
  Select(title_);
  player_.preview_play();
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
  EXPECT_EQ(window_.pane_shows, 0);
  EXPECT_TRUE(window_.pictures.empty());
  EXPECT_FALSE(window_.pause_shown);
  // Nothing is left open: the next preview starts normally.
  item->start_seconds = 0.0;
  item->end_seconds = 1.2;
  Select(title_);
  player_.preview_play();
  EXPECT_GT(window_.pictures.size(), 20u);
}

TEST_F(PreviewPlayerTest, SelectionSetsTheRangeSliderWithoutTakingItAsAnEdit) {
  AddChapters();
  window_.player = &player_;  // the slider's notifications come back while it is set
  Select(chapters_[1]);
  EXPECT_DOUBLE_EQ(window_.slider_min, 0.0);
  EXPECT_DOUBLE_EQ(window_.slider_max, 12.012);
  EXPECT_DOUBLE_EQ(window_.left, 4.004);
  EXPECT_DOUBLE_EQ(window_.right, 8.008);
  EXPECT_EQ(SourceTree::item_of(chapters_[1])->cells[0], "unchanged");

  // A user edit: thumbs less than a second apart store a one-second range.
  window_.left = 4.2;
  window_.right = 4.7;
  player_.on_range_changed();
  const SourceItem* item = SourceTree::item_of(chapters_[1]);
  EXPECT_DOUBLE_EQ(item->start_seconds, 4.2);
  EXPECT_DOUBLE_EQ(item->end_seconds, 5.2);
  EXPECT_EQ(item->cells[0], "00:00:04 <-> 00:00:05");

  // While converting neither the selection nor the slider touches anything.
  window_.converting_ = true;
  window_.left = 6.0;
  window_.right = 7.5;
  player_.on_range_changed();
  EXPECT_DOUBLE_EQ(item->start_seconds, 4.2);
  Select(chapters_[2]);
  EXPECT_DOUBLE_EQ(window_.left, 6.0);
}

TEST_F(PreviewPlayerTest, OpeningAnotherDiscDuringAPreviewEndsIt) {
  AddChapters();
  Select(chapters_[0]);
  script_ = [&](int64_t t) {
    if (t == 300'000) {
      EXPECT_EQ(v_vorbisfile_open_func(dvd_test::disc("pal_16x9_subs").c_str(), 0, 0), 1);
    }
  };
  player_.preview_play();
  EXPECT_LT(now_, 400'000);  // the reader closed the preview title; the loop noticed at once
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
  EXPECT_FALSE(window_.pane);
  EXPECT_FALSE(window_.pause_shown);
}

TEST_F(PreviewPlayerTest, PauseAndSeekDoNothingWhileStopped) {
  AddChapters();
  Select(chapters_[1]);
  player_.preview_pause();
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
  window_.seek_pos = 6;
  window_.seek_max = 12;
  player_.preview_seek();
  EXPECT_EQ(player_.state(), PlayerState::Stopped);
  // Play after them still starts a new preview from the row's start.
  script_ = [&](int64_t t) {
    if (t == 200'000) player_.preview_stop();
  };
  player_.preview_play();
  ASSERT_FALSE(window_.pictures.empty());
  EXPECT_NEAR(window_.pictures.front().level, expected_level(121), 4);
}

// A sound output whose device refuses the format.
class RefusingOutput final : public platform::SoundOutput {
 public:
  Kind kind() const override { return Kind::AudioSink; }
  bool create_buffer(const platform::SoundFormat&, int64_t) override { return false; }
  int64_t play(const int16_t*, int64_t) override { return 0; }
  int64_t queued_us() const override { return 0; }
  void stop() override {}
};

TEST_F(PreviewPlayerTest, ADeviceThatRefusesTheFormatStillPacesByTheClock) {
  AddChapters();
  Select(chapters_[1]);
  PreviewRuntime runtime = Runtime();
  runtime.open_sound = [] { return std::make_unique<RefusingOutput>(); };
  PreviewPlayer player(tree_, window_, runtime);
  script_ = [&](int64_t t) {
    if (t == 1'000'000) player.preview_stop();
  };
  player.preview_play();
  // One second of pictures, not one per pump.
  EXPECT_NEAR(static_cast<double>(window_.pictures.size()), 1.0 / kFrame, 2);
}

TEST_F(PreviewPlayerTest, OnTheRealClockEveryFrameIsShownInItsInterval) {
  // The default clock and pump with the silent output: every frame is shown, in order, none
  // before its time.
  AddChapters();
  PreviewRuntime runtime;
  runtime.open_sound = [] { return platform::make_sound_output(false); };
  RecordingWindow window;
  int64_t clock_now = 0;
  window.clock = &clock_now;
  PreviewPlayer player(tree_, window, runtime);
  tree_.select_node(chapters_[0]);
  player.on_selection_changed();
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  const int64_t start = platform::steady_microseconds();
  player.preview_play();
  const int64_t wall = platform::steady_microseconds() - start;
  getrusage(RUSAGE_SELF, &after);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                     seconds(before.ru_stime);
  // Chapter 1 from second 0: frame 0 measures the sound, frames 1 … 119 are shown.
  const double expected_frames = 4.004 / kFrame - 1;
  std::printf("preview of %.3f s: %zu frames shown of %.0f, %.3f s wall, %.3f CPU s per second\n", 4.004,
              window.pictures.size(), expected_frames, wall / 1e6, cpu / (wall / 1e6));
  EXPECT_GE(static_cast<double>(window.pictures.size()), expected_frames - 1);
  // Never faster than the sound: the last picture (frame 119) comes 118 frame intervals after the
  // first, and the preview ends as it is shown (the silent output counts whole microseconds of
  // each chunk: 2 ms less over 118 frames). How much longer it takes is a matter of speed, which
  // the preview benchmark measures (bench/gui/run); a loaded machine only makes it run long.
  EXPECT_GE(wall / 1e6, 118 * kFrame - 0.002);
  for (size_t i = 0; i < window.pictures.size(); ++i)
    EXPECT_NEAR(window.pictures[i].level, expected_level(1 + static_cast<int>(i)), 4) << i;
}

}  // namespace
