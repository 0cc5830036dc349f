// The preview in the main window on the offscreen platform, with a generated test disc: the range
// slider follows the selected row and steers its range, Play shows the disc's pictures in the pane
// at the right time, and closing the window, opening another disc or converting during a preview
// stop it first.
#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "app/main_preview.h"
#include "dvd/source_list.h"
#include "frameserver/frame_server.h"
#include "qt_environment.h"

namespace app {
namespace {

using app_test::MessageBoxAnswerer;
using app_test::Poller;
using app_test::ScopedHome;

std::string test_disc(const char* name) { return std::string(DORVANE_TEST_DISCS) + "/" + name; }

constexpr double kNtscFrame = 1001.0 / 30000;

// Full-range grey of second `s` of the test discs (luma 16 + 6 s).
int grey_of_second(int s) { return static_cast<int>(std::lround(6.0 * s * 255 / 219)); }

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_test::application();
    out_ = home_.path().toStdString() + "/out/";
    home_.write_settings("[Output Folder]\nValue=" + out_ + "\n[Frame Rate]\nValue=3\n");  // the disc's 29.97
    MainDialogServices services;
    services.preview.open_sound = [] { return platform::make_sound_output(false); };
    window_ = app_test::shown_main_window(std::move(services));
    list_ = window_->controls().bind<SourceListCtrl>(kIdSourceList);
    slider_ = window_->controls().bind<RangeSlider>(kIdRangeSlider);
    ASSERT_NE(slider_, nullptr) << "the window's range slider is the two-thumb slider";
    ASSERT_NE(window_->controls().bind<SeekSlider>(kIdSeekSlider), nullptr);
    const std::string disc = test_disc("ntsc_4x3");
    ASSERT_TRUE(std::filesystem::exists(disc + "/VIDEO_TS")) << "no test disc at " << disc;
    ASSERT_EQ(window_->OpenDiscAt(QString::fromStdString(disc)), OpenDiscResult::Loaded);
    // Title 1 (12 s) with its three chapters of 4 s shown under it.
    ASSERT_EQ(list_->selected_row(), 0);
    QTest::keyClick(list_, Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(list_->Rows().RowCount(), 4);
  }
  void TearDown() override { window_.reset(); }

  SourceTree& Tree() { return window_->source_list().tree(); }
  SourceItem& Item(int row) { return *SourceTree::item_of(Tree().node_at_row(row)); }
  // A click on a row's "Scene Spot" cell, which selects the row and opens nothing.
  void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(list_, button, {}, list_->CellRect(row, 1).center());
  }
  QAbstractButton* Button(int id) { return window_->controls().bind<QAbstractButton>(id); }
  // The slider's thumbs as set, without the one-second rule the row applies.
  std::pair<double, double> Thumbs() const {
    double left = 0, right = 0;
    slider_->GetThumbs(left, right);
    return {left, right};
  }
  // Sends a mouse event with the left button held (QTest's moves carry no buttons).
  void SendMouse(QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }
  void DragLeftThumb(int dx) {
    const controls::RangeLayout layout = slider_->Layout();
    const QPoint at((layout.left_thumb.left + layout.left_thumb.right) / 2, slider_->height() / 2);
    SendMouse(slider_, QEvent::MouseButtonPress, at);
    for (int step = 1; step <= 4; ++step) SendMouse(slider_, QEvent::MouseMove, at + QPoint(dx * step / 4, 0));
    SendMouse(slider_, QEvent::MouseButtonRelease, at + QPoint(dx, 0));
  }

  ScopedHome home_;
  std::string out_;
  std::unique_ptr<CMainDialog> window_;
  SourceListCtrl* list_ = nullptr;
  RangeSlider* slider_ = nullptr;
};

TEST_F(PreviewWindowTest, SelectingARowSetsTheRangeSliderToItsRange) {
  const double title_seconds = Item(0).details->duration_seconds;
  EXPECT_NEAR(title_seconds, 12.0, 0.1);
  // The longest title, selected by the opening, spans the slider.
  EXPECT_EQ(slider_->Values(), (controls::RangeValues{0.0, title_seconds, 0.0, title_seconds}));

  const std::string scene_spot = Item(2).cells[kSceneSpotKey];
  ClickRow(2);  // chapter 2
  EXPECT_EQ(list_->selected_row(), 2);
  EXPECT_NEAR(Item(2).start_seconds, 4.0, 0.1);
  EXPECT_EQ(slider_->Values(), (controls::RangeValues{0.0, title_seconds, Item(2).start_seconds, Item(2).end_seconds}));
  EXPECT_EQ(Item(2).cells[kSceneSpotKey], scene_spot) << "setting the slider is not an edit of the row";

  // The window's list keys run the same handling.
  QTest::keyClick(list_, Qt::Key_Down);
  EXPECT_EQ(list_->selected_row(), 3);
  EXPECT_EQ(Thumbs(), std::make_pair(Item(3).start_seconds, Item(3).end_seconds));
  QTest::keyClick(list_, Qt::Key_Home);
  EXPECT_EQ(Thumbs(), std::make_pair(0.0, title_seconds));

  // A right click leaves the selection and puts the slider back on the selected row's range.
  slider_->SetThumbs(3.0, 5.0);
  ClickRow(1, Qt::RightButton);
  EXPECT_EQ(list_->selected_row(), 0);
  EXPECT_EQ(Thumbs(), std::make_pair(0.0, Item(0).end_seconds));
}

TEST_F(PreviewWindowTest, DraggingTheRangeUpdatesTheRowsSceneSpotCell) {
  ClickRow(2);
  const double end = Item(2).end_seconds;
  const controls::RangeValues before = slider_->Values();
  const int length = controls::range_pixel_length(slider_->width());
  const int left_pixel = controls::range_value_pixel(before.left, before.min, before.max, length);

  DragLeftThumb(30);
  // The left thumb lands where its pixel says: 30 pixels on, past the chapter's first second.
  const double expected = before.max * (left_pixel + 30) / length;
  EXPECT_NEAR(Item(2).start_seconds, expected, 1e-9);
  EXPECT_EQ(Item(2).end_seconds, end);
  const std::string cell = range_text(expected, end);
  EXPECT_EQ(Item(2).cells[kSceneSpotKey], cell);
  EXPECT_EQ(list_->Rows().Row(2).texts.value(1).toStdString(), cell) << "the list shows the new range";
  EXPECT_NE(cell, range_text(before.left, end));

  // Dragged past the right thumb, the thumbs meet and the row keeps one second.
  DragLeftThumb(200);
  EXPECT_EQ(Thumbs().first, Thumbs().second);
  EXPECT_DOUBLE_EQ(Item(2).start_seconds, end);
  EXPECT_DOUBLE_EQ(Item(2).end_seconds, end + 1.0);
}

// What was seen in the pane every 5 ms while a preview ran.
struct Sample {
  double at;  // seconds since Play was clicked
  int green;  // the pane's picture at its centre
  int seek;   // the seek bar's position
};

TEST_F(PreviewWindowTest, PlayShowsTheDiscsPicturesInThePaneAtTheRightTime) {
  Item(2).end_seconds = 6.5;  // chapter 2, from 4.004 s, narrowed to end at 6.5 s
  ClickRow(2);
  const double start = Item(2).start_seconds;
  CPreviewPane& pane = window_->preview().Pane();
  auto* seek = window_->controls().bind<SeekSlider>(kIdSeekSlider);

  std::vector<Sample> samples;
  bool pane_in_place = false, pause_in_place = false;
  int seek_maximum = -1;
  QImage painted;
  const auto clicked = std::chrono::steady_clock::now();
  Poller watch([&] {
    if (pane.Picture().isNull()) return false;
    const QImage& picture = pane.Picture();
    samples.push_back(
        {seconds_since(clicked), qGreen(picture.pixel(picture.width() / 2, picture.height() / 2)), seek->value()});
    if (samples.size() == 150) {
      pane_in_place = pane.isVisible() && !window_->controls().widget(kIdFadeIn)->isVisible();
      pause_in_place = Button(kIdPause)->isVisible() && !Button(kIdPlay)->isVisible();
      seek_maximum = seek->maximum();
      painted = pane.grab().toImage();
    }
    return false;
  });
  QTest::mouseClick(Button(kIdPlay), Qt::LeftButton);  // returns when the range has played
  const double played = seconds_since(clicked);

  ASSERT_GT(samples.size(), 150u);
  EXPECT_TRUE(pane_in_place);
  EXPECT_TRUE(pause_in_place);
  EXPECT_EQ(seek_maximum, 12);
  // Every picture is the disc's picture of the second the seek bar shows (a white flash opens each
  // second). Frame 121 (the first after the one that measures the sound) is shown first, and from
  // then on the pictures keep the disc's time: never ahead of it. They may fall behind when the
  // machine is too busy to keep the sound queue filled (more so under the sanitizers).
  const double first_time = 121 * kNtscFrame;
  const double t0 = samples.front().at;
  int seconds_seen = 0;
  for (const Sample& s : samples) {
    if (s.green < 250) {
      EXPECT_NEAR(s.green, grey_of_second(s.seek), 4) << "at " << s.at << " s";
    }
    const double disc_time = first_time + (s.at - t0);
    EXPECT_LE(s.seek, static_cast<int>(disc_time + 0.05)) << "at " << s.at << " s";
    EXPECT_GE(s.seek, static_cast<int>(disc_time - 0.3 - 0.2 * (s.at - t0))) << "at " << s.at << " s";
    seconds_seen |= 1 << s.seek;
  }
  EXPECT_EQ(seconds_seen, (1 << 4) | (1 << 5) | (1 << 6)) << "the pictures of seconds 4, 5 and 6";
  EXPECT_GE(played, 6.5 - start - 0.1);
  EXPECT_LE(played, 6.5 - start + 0.8);
  // Painted: stretched over the whole pane (no bars), smoothed.
  ASSERT_EQ(painted.size(), QSize(350, 176));
  EXPECT_NEAR(qGreen(painted.pixel(175, 88)), qGreen(painted.pixel(2, 2)), 2);
  EXPECT_NEAR(qGreen(painted.pixel(175, 88)), qGreen(painted.pixel(347, 173)), 2);
  EXPECT_GT(qGreen(painted.pixel(175, 88)), 20);

  // The end of the range stops it: idle picture and Play back, the seek bar at the start.
  EXPECT_FALSE(pane.isVisible());
  EXPECT_TRUE(window_->controls().widget(kIdFadeIn)->isVisible());
  EXPECT_TRUE(Button(kIdPlay)->isVisible());
  EXPECT_FALSE(Button(kIdPause)->isVisible());
  EXPECT_EQ(seek->value(), static_cast<int>(start));
  EXPECT_EQ(window_->preview().Player().state(), PlayerState::Stopped);
}

TEST_F(PreviewWindowTest, PauseStopAndTheSeekBarSteerAPlayingPreview) {
  ClickRow(0);  // the whole title, 0 … 12 s
  CPreviewPane& pane = window_->preview().Pane();
  PreviewPlayer& player = window_->preview().Player();
  auto* seek = window_->controls().bind<SeekSlider>(kIdSeekSlider);
  int step = 0, ticks = 0;
  int64_t at_pause = 0, at_seek = 0;
  bool paused = false, still_while_paused = false, resumed = false;
  int seek_after = -1, green_after = -1;
  Poller steer([&] {
    ++ticks;
    switch (step) {
      case 0:  // playing: Pause swaps the buttons and holds the picture
        if (pane.PicturesSet() < 5) return false;
        QTest::mouseClick(Button(kIdPause), Qt::LeftButton);
        paused = player.state() == PlayerState::Paused && !Button(kIdPlay)->isHidden() && Button(kIdPause)->isHidden();
        at_pause = pane.PicturesSet();
        ticks = 0;
        break;
      case 1:  // 200 ms later nothing new was shown; Play resumes
        if (ticks < 40) return false;
        still_while_paused = pane.PicturesSet() == at_pause;
        QTest::mouseClick(Button(kIdPlay), Qt::LeftButton);
        resumed = player.state() == PlayerState::Playing && Button(kIdPlay)->isHidden();
        break;
      case 2:  // a page click on the seek bar moves it 5 s on: the preview plays from second 5
        if (pane.PicturesSet() < at_pause + 5) return false;
        seek->triggerAction(QAbstractSlider::SliderPageStepAdd);
        at_seek = pane.PicturesSet();
        break;
      case 3:  // the next picture is second 5's; then Stop
        if (pane.PicturesSet() == at_seek) return false;
        seek_after = seek->value();
        green_after = qGreen(pane.Picture().pixel(pane.Picture().width() / 2, pane.Picture().height() / 2));
        QTest::mouseClick(Button(kIdStopPlay), Qt::LeftButton);
        break;
      default:
        return true;
    }
    ++step;
    return false;
  });
  QTest::mouseClick(Button(kIdPlay), Qt::LeftButton);
  EXPECT_EQ(step, 4);
  EXPECT_TRUE(paused);
  EXPECT_TRUE(still_while_paused);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(seek_after, 5);
  EXPECT_TRUE(green_after > 250 || std::abs(green_after - grey_of_second(5)) <= 4) << green_after;
  // Stop ended the loop and put the seek bar back to the row's start.
  EXPECT_EQ(player.state(), PlayerState::Stopped);
  EXPECT_FALSE(player.is_running());
  EXPECT_EQ(seek->value(), 0);
  EXPECT_TRUE(pane.isHidden());
  EXPECT_FALSE(Button(kIdPlay)->isHidden());
}

// Something the user does in the middle of a preview that must end it first.
struct Interruption {
  const char* name;
  std::function<void(PreviewWindowTest&, CMainDialog&)> act;
  std::function<void(CMainDialog&)> check_after;
};

void PrintTo(const Interruption& interruption, std::ostream* out) { *out << interruption.name; }

class PreviewInterrupted : public PreviewWindowTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(PreviewInterrupted, StopsThePreviewFirst) {
  ClickRow(2);
  CPreviewPane& pane = window_->preview().Pane();
  PreviewPlayer& player = window_->preview().Player();
  bool acted = false;
  Poller act([&] {
    if (pane.PicturesSet() < 10) return false;
    acted = true;
    GetParam().act(*this, *window_);
    return true;
  });
  QTest::mouseClick(Button(kIdPlay), Qt::LeftButton);  // the whole chapter would take 4 s
  ASSERT_TRUE(acted);
  EXPECT_EQ(player.state(), PlayerState::Stopped);
  EXPECT_FALSE(player.is_running());
  // Hidden or shown in the window, which itself may be hidden by now.
  EXPECT_TRUE(pane.isHidden());
  EXPECT_FALSE(Button(kIdPlay)->isHidden());
  EXPECT_TRUE(Button(kIdPause)->isHidden());
  GetParam().check_after(*window_);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, PreviewInterrupted,
    ::testing::Values(
        Interruption{"CloseButton",
                     [](PreviewWindowTest&, CMainDialog& window) {
                       QTest::mouseClick(window.controls().bind<QAbstractButton>(kIdClose), Qt::LeftButton);
                     },
                     [](CMainDialog& window) {
                       EXPECT_TRUE(window.ending());
                       EXPECT_FALSE(window.isVisible());
                     }},
        Interruption{"OpeningAnotherDisc",
                     [](PreviewWindowTest&, CMainDialog& window) {
                       EXPECT_EQ(window.OpenDiscAt(QString::fromStdString(test_disc("two_sets"))),
                                 OpenDiscResult::Loaded);
                     },
                     [](CMainDialog& window) { EXPECT_EQ(window.source_list().disc_label, "two_sets"); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(PreviewWindowTest, StartConvertingDuringAPreviewStopsItBeforeTheConversion) {
  frameserver::install_frame_server();
  // Only chapter 2, narrowed to 4.004 … 5.5 s, is converted.
  Item(0).checked = 0;
  Item(2).checked = 1;
  Item(2).end_seconds = 5.5;
  ClickRow(2);
  CPreviewPane& pane = window_->preview().Pane();
  PreviewPlayer& player = window_->preview().Player();
  MessageBoxAnswerer answer([](const QString&) { return 1; });

  bool stopped_while_converting = true, converted = false;
  int64_t pictures_at_start = -1, pictures_while_converting = -1;
  convert::QueueOutcome outcome = convert::QueueOutcome::NotStarted;
  Poller start([&] {
    if (pane.PicturesSet() < 10) return false;
    pictures_at_start = pane.PicturesSet();
    Poller watch([&] {
      if (!window_->converting()) return false;
      converted = true;
      stopped_while_converting = stopped_while_converting && player.state() == PlayerState::Stopped;
      pictures_while_converting = pane.PicturesSet();
      return false;
    });
    outcome = window_->OnStartConverting();
    return true;
  });
  QTest::mouseClick(Button(kIdPlay), Qt::LeftButton);

  EXPECT_EQ(outcome, convert::QueueOutcome::Finished);
  EXPECT_TRUE(converted);
  EXPECT_TRUE(stopped_while_converting);
  EXPECT_EQ(pictures_while_converting, pictures_at_start) << "no picture was shown while converting";
  EXPECT_EQ(player.state(), PlayerState::Stopped);
  EXPECT_FALSE(pane.isVisible());
  EXPECT_TRUE(Button(kIdPlay)->isVisible());
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out_))
    if (entry.path().extension() == ".mp4" && entry.file_size() > 10000) ++written;
  EXPECT_EQ(written, 1);
}

}  // namespace
}  // namespace app
