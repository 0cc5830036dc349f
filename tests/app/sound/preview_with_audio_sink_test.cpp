// The window's preview with its sound going to a real QAudioSink (a PulseAudio null sink that
// on_a_sound_server.sh starts): the preview opens the sink, shows every picture of the range, in
// the disc's order, and the sound paces them: the range takes about as long as it lasts.
#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "app/main_preview.h"
#include "dvd/source_list.h"
#include "qt_environment.h"

namespace app {
namespace {

using app_test::Poller;
using app_test::ScopedHome;

// Full-range grey of second `s` of the test discs (luma 16 + 6 s); a white flash opens each second.
int grey_of_second(int s) { return static_cast<int>(std::lround(6.0 * s * 255 / 219)); }

struct PreviewRun {
  std::vector<platform::SoundOutput::Kind> outputs;  // the kind of each output the preview opened
  int64_t pictures = 0;
  double seconds = 0;           // from Play until the preview stopped
  double pictures_span = 0;     // from the first picture to the last
  std::vector<std::pair<int, int>> seen;  // (the seek bar's second, the picture's green) every 5 ms
};

// Plays chapter 2 of the NTSC test disc, narrowed to end at 6.5 s, with the output `open` gives.
PreviewRun play_chapter_two(std::function<std::unique_ptr<platform::SoundOutput>()> open) {
  PreviewRun run;
  ScopedHome home;
  home.write_settings("[Frame Rate]\nValue=3\n");  // the disc's 29.97
  MainDialogServices services;
  services.preview.open_sound = [&run, open] {
    auto out = open();
    run.outputs.push_back(out->kind());
    return out;
  };
  auto window = app_test::shown_main_window(std::move(services));
  const std::string disc = std::string(DORVANE_TEST_DISCS) + "/ntsc_4x3";
  EXPECT_TRUE(std::filesystem::exists(disc + "/VIDEO_TS")) << "no test disc at " << disc;
  if (window->OpenDiscAt(QString::fromStdString(disc)) != OpenDiscResult::Loaded) {
    ADD_FAILURE() << "the test disc did not load";
    return run;
  }
  auto* list = window->controls().bind<SourceListCtrl>(kIdSourceList);
  QTest::keyClick(list, Qt::Key_Plus, Qt::KeypadModifier);  // the title's chapters under it
  SourceTree& tree = window->source_list().tree();
  SourceTree::item_of(tree.node_at_row(2))->end_seconds = 6.5;
  QTest::mouseClick(list, Qt::LeftButton, {}, list->CellRect(2, 1).center());

  CPreviewPane& pane = window->preview().Pane();
  auto* seek = window->controls().bind<SeekSlider>(kIdSeekSlider);
  Poller watch([&] {
    if (!pane.Picture().isNull()) {
      const QImage& picture = pane.Picture();
      run.seen.emplace_back(seek->value(), qGreen(picture.pixel(picture.width() / 2, picture.height() / 2)));
    }
    return false;
  });
  const auto clicked = std::chrono::steady_clock::now();
  QTest::mouseClick(window->controls().bind<QAbstractButton>(kIdPlay), Qt::LeftButton);  // returns at the end
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
  run.pictures = pane.PicturesSet();
  run.pictures_span = std::chrono::duration<double>(pane.LastPictureAt() - pane.FirstPictureAt()).count();
  return run;
}

TEST(PreviewWithAudioSink, ShowsEveryPicturePacedByTheSink) {
  const PreviewRun silent = play_chapter_two([] { return platform::make_sound_output(false); });
  const PreviewRun heard = play_chapter_two([] { return platform::open_sound_output(); });

  ASSERT_EQ(heard.outputs, std::vector<platform::SoundOutput::Kind>{platform::SoundOutput::Kind::AudioSink})
      << "the preview did not play into the sound server's sink";
  // The same pictures as the silent output shows, none left out.
  ASSERT_GT(silent.pictures, 60);
  EXPECT_EQ(heard.pictures, silent.pictures);
  // Each picture seen is the disc's picture of the second the seek bar shows, seconds 4 to 6.
  int seconds_seen = 0;
  for (const auto& [second, green] : heard.seen) {
    if (green < 250) {
      EXPECT_NEAR(green, grey_of_second(second), 4) << "in second " << second;
    }
    seconds_seen |= 1 << second;
  }
  EXPECT_EQ(seconds_seen, (1 << 4) | (1 << 5) | (1 << 6));
  // Paced by the sound: one NTSC frame's sound per picture, so the pictures span at least most of
  // the time their sound lasts.
  const double on_time = static_cast<double>(heard.pictures - 1) * 1001.0 / 30000;
  EXPECT_GE(heard.pictures_span, 0.9 * on_time);
  std::printf("%lld pictures in %.3f s (their sound lasts %.3f s); Play to the end %.3f s (silent output: %.3f s)\n",
              static_cast<long long>(heard.pictures), heard.pictures_span, on_time, heard.seconds, silent.seconds);
}

}  // namespace
}  // namespace app
