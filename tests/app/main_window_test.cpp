// The main window on the offscreen platform: keys that must never reach a control, the settings
// it shows and saves, the close rule while a real conversion runs, and the power guard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "app/progress_dialog.h"
#include "frameserver/frame_server.h"
#include "qt_environment.h"

namespace app {
namespace {

using app_test::MessageBoxAnswerer;
using app_test::Poller;
using app_test::ScopedHome;

class CountingInhibitors final : public PowerInhibitors {
 public:
  CountingInhibitors(int& taken, int& released) : taken_(taken), released_(released) {}
  void take() override { ++taken_; }
  void release() override { ++released_; }

 private:
  int& taken_;
  int& released_;
};

struct Counts {
  int taken = 0, released = 0;
};

std::unique_ptr<CMainDialog> make_window(Counts& counts) {
  MainDialogServices services;
  services.inhibitors = std::make_unique<CountingInhibitors>(counts.taken, counts.released);
  auto window = std::make_unique<CMainDialog>(std::move(services));
  window->show();
  return window;
}

// Counts the keys that reach a widget past the application's filters.
class KeySpy : public QObject {
 public:
  int returns = 0, escapes = 0, others = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    (k == Qt::Key_Return || k == Qt::Key_Enter) ? ++returns : k == Qt::Key_Escape ? ++escapes : ++others;
    return false;
  }
};

TEST(MainWindow, EnterAndEscapeNeverReachAControl) {
  ScopedHome home;
  Counts counts;
  auto window = make_window(counts);
  auto* profile = window->controls().bind<SkinComboBox>(kIdProfile);
  auto* shutdown = window->controls().bind<SkinButton>(kIdShutdown);
  KeySpy spy;
  profile->installEventFilter(&spy);
  shutdown->installEventFilter(&spy);
  const int before = profile->currentIndex();
  for (QWidget* target : {static_cast<QWidget*>(profile), static_cast<QWidget*>(shutdown),
                          static_cast<QWidget*>(window.get())}) {
    QTest::keyClick(target, Qt::Key_Return);
    QTest::keyClick(target, Qt::Key_Enter);
    QTest::keyClick(target, Qt::Key_Escape);
  }
  QTest::keyClick(profile, Qt::Key_Down);  // the spy does see other keys
  QCoreApplication::processEvents();
  EXPECT_EQ(spy.returns, 0);
  EXPECT_EQ(spy.escapes, 0);
  EXPECT_EQ(spy.others, 1);
  EXPECT_TRUE(window->isVisible());  // Escape did not end the window
  EXPECT_EQ(shutdown->GetCheckState(), 0);
  EXPECT_EQ(profile->currentIndex(), before == 5 ? 0 : before + 1);
}

TEST(MainWindow, ShowsTheLoadedSettingsAndSavesChanges) {
  ScopedHome home;
  home.write_settings(
      "[Profiles Settings]\nValue=1\n[Frame Size]\nValue=6\nWidth=720\nHeight=306\n[Frame Rate]\nValue=3\n"
      "[Video Bitrate]\nValue0=2\nValue1=256\n[Audio Bitrate]\nValue0=0\nValue1=32\n[Aspect]\nValue0=1\n"
      "[Output Folder]\nValue=/media/films/\n[Shutdown]\nValue=1\n[Split Mode]\nValue0=700\n");
  Counts counts;
  {
    auto window = make_window(counts);
    const DialogControls& c = window->controls();
    EXPECT_EQ(c.bind<SkinComboBox>(kIdProfile)->currentIndex(), 1);
    EXPECT_EQ(c.bind<SkinComboBox>(kIdSize)->currentIndex(), 6);
    EXPECT_EQ(c.bind<SkinComboBox>(kIdFrameRate)->currentIndex(), 3);
    EXPECT_EQ(c.bind<SkinComboBox>(kIdVideoBitrate)->currentIndex(), 2);
    EXPECT_EQ(c.bind<SkinComboBox>(kIdAudioBitrate)->currentIndex(), 0);
    EXPECT_EQ(c.bind<SkinComboBox>(kIdAspect)->currentIndex(), 1);
    EXPECT_EQ(c.bind<SkinButton>(kIdShutdown)->GetCheckState(), 1);
    EXPECT_EQ(c.bind<PathEdit>(kIdOutputFolder)->GetPathText(), QStringLiteral("/media/films/"));
    EXPECT_FALSE(c.widget(kIdOutputFolder)->isEnabled());
    EXPECT_EQ(c.bind<QLineEdit>(kIdCustomSplit)->text(), QStringLiteral("700"));
    // The output-format layout: the MP4 rows shown, split and TV rows hidden.
    EXPECT_TRUE(c.widget(kIdProfile)->isVisible());
    EXPECT_FALSE(c.widget(kIdSplitMode)->isVisible());
    EXPECT_FALSE(c.widget(kIdTvMode)->isVisible());
    EXPECT_EQ(c.bind<SkinButton>(kIdFormatXvid)->GetCheckState(), 1);
    // A profile chosen by the user also moves the size and rate lists.
    c.bind<SkinComboBox>(kIdProfile)->UserSelect(5);
    QCoreApplication::processEvents();  // the change notification is posted
    EXPECT_EQ(c.bind<SkinComboBox>(kIdSize)->currentIndex(), 7);
    EXPECT_EQ(c.bind<SkinComboBox>(kIdVideoBitrate)->currentIndex(), 9);
    EXPECT_EQ(c.bind<SkinComboBox>(kIdAudioBitrate)->currentIndex(), 6);
    EXPECT_EQ(counts.taken, 1);
    EXPECT_EQ(counts.released, 0);
  }
  EXPECT_EQ(counts.released, 1);  // the guard is gone with the window
  QFile saved(home.path() + "/Option.ini");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(saved.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("[Profiles Settings]\nValue=5"))) << text.toStdString();
}

TEST(MainWindow, MissingDiscArgumentGetsTheOpenButtonsMessage) {
  ScopedHome home;
  Counts counts;
  auto window = make_window(counts);
  QStringList messages;
  MessageBoxAnswerer answer([&](const QString& text) {
    messages << text;
    return 1;
  });
  EXPECT_EQ(window->OpenDiscAt(QStringLiteral("/no/such/disc")), OpenDiscResult::NoDisc);
  EXPECT_EQ(messages, QStringList{QString::fromUtf8(kNoDiscText)});
  EXPECT_TRUE(window->input_enabled());  // the window stays usable
  EXPECT_EQ(window->source_list().tree().node_count(), 0u);
}

TEST(MainWindow, DraggedByItsTopBandOnly) {
  ScopedHome home;
  Counts counts;
  auto window = make_window(counts);
  window->move(100, 100);
  auto drag = [&](int y) {
    const QPoint start = window->pos();
    QWidget* page = window->page();
    QTest::mousePress(page, Qt::LeftButton, {}, QPoint(400, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(430, y + 20), page->mapToGlobal(QPointF(430, y + 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page, &move);
    QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(430, y + 20));
    return window->pos() - start;
  };
  EXPECT_EQ(drag(10), QPoint(30, 20));
  EXPECT_EQ(drag(29), QPoint(30, 20));
  EXPECT_EQ(drag(30), QPoint(0, 0));  // below the band nothing moves
  EXPECT_EQ(drag(200), QPoint(0, 0));
}

TEST(MainWindow, MissingVersionReadsDefault) {
  ScopedHome home;
  EXPECT_EQ(VersionText(), QStringLiteral("4.38"));
}

// A configuration folder that cannot be made (its parent is a file; root ignores permission bits):
// the window still starts with the default settings, works, and closes without a crash.
TEST(MainWindow, UnwritableConfigurationFolderStillRuns) {
  ScopedHome home;
  QFile blocker(home.path() + "/not-a-folder");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  setenv("DORVANE_HOME", (home.path() + "/not-a-folder/dorvane").toUtf8().constData(), 1);
  Counts counts;
  QStringList messages;
  MessageBoxAnswerer answer([&](const QString& text) {
    messages << text;
    return 1;
  });
  {
    auto window = make_window(counts);
    EXPECT_EQ(window->controls().bind<SkinComboBox>(kIdProfile)->currentIndex(),
              convert::ConversionSettings{}.profile_index);
    EXPECT_EQ(window->OpenDiscAt(QStringLiteral("/no/such/disc")), OpenDiscResult::NoDisc);
    EXPECT_TRUE(window->input_enabled());
  }
  EXPECT_EQ(messages, QStringList{QString::fromUtf8(kNoDiscText)});
  EXPECT_EQ(counts.released, 1);
  EXPECT_FALSE(QFile::exists(home.path() + "/not-a-folder/dorvane/Option.ini"));
}

// A real conversion of a generated test disc, with the window's progress window and pump.
class MainWindowConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    disc_ = std::string(DORVANE_TEST_DISCS) + "/ntsc_4x3";
    ASSERT_TRUE(std::filesystem::exists(disc_ + "/VIDEO_TS")) << "no test disc at " << disc_;
    out_ = home_.path().toStdString() + "/out/";
    home_.write_settings("[Output Folder]\nValue=" + out_ + "\n");
    frameserver::install_frame_server();
    window_ = make_window(counts_);
    ASSERT_EQ(window_->OpenDiscAt(QString::fromStdString(disc_)), OpenDiscResult::Loaded);
  }
  void TearDown() override { window_.reset(); }

  // The progress window keeps the main window disabled; its minimise button gives the input back,
  // and only then can the close button be pressed.
  void close_during_conversion() {
    auto* close = window_->controls().bind<QAbstractButton>(kIdClose);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(window_->input_enabled());
    QTest::mouseClick(window_->progress().window()->controls.bind<QAbstractButton>(kPdMinimise), Qt::LeftButton);
    EXPECT_TRUE(window_->input_enabled());
    QTest::mouseClick(close, Qt::LeftButton);
  }

  ScopedHome home_;
  Counts counts_;
  std::string disc_, out_;
  std::unique_ptr<CMainDialog> window_;
};

TEST_F(MainWindowConversion, CloseButtonAnsweredNoLeavesItRunning) {
  QStringList questions;
  MessageBoxAnswerer answer([&](const QString& text) {
    questions << text;
    return text == QString::fromUtf8(kConvertingCloseQuestion) ? 2 : 1;  // "No", then the finish box's OK
  });
  bool asked = false;
  Poller close_once([&] {
    if (!window_->converting() || window_->progress().bar_position() < 0) return false;
    asked = true;
    close_during_conversion();
    return true;
  });
  const convert::QueueOutcome outcome = window_->OnStartConverting();
  EXPECT_TRUE(asked);
  ASSERT_EQ(questions.size(), 2);
  EXPECT_EQ(questions[0], QString::fromUtf8(kConvertingCloseQuestion));
  EXPECT_EQ(questions[1], QString::fromUtf8(convert::kFinishedText));
  EXPECT_EQ(outcome, convert::QueueOutcome::Finished);
  EXPECT_TRUE(window_->isVisible());
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out_))
    if (entry.path().extension() == ".mp4" && entry.file_size() > 50000) ++written;
  EXPECT_EQ(written, 1);
}

TEST_F(MainWindowConversion, CloseButtonAnsweredYesStopsAndEndsTheWindow) {
  QStringList questions;
  MessageBoxAnswerer answer([&](const QString& text) {
    questions << text;
    return 1;  // "Yes"
  });
  Poller close_once([&] {
    if (!window_->converting() || window_->progress().bar_position() < 0) return false;
    close_during_conversion();
    return true;
  });
  const convert::QueueOutcome outcome = window_->OnStartConverting();
  EXPECT_EQ(outcome, convert::QueueOutcome::Cancelled);
  ASSERT_FALSE(questions.isEmpty());
  EXPECT_EQ(questions.first(), QString::fromUtf8(kConvertingCloseQuestion));
  EXPECT_EQ(questions.size(), 1);  // no finish message after a cancel
  EXPECT_TRUE(window_->ending());
  EXPECT_FALSE(window_->isVisible());  // the window's run has ended
  EXPECT_TRUE(window_->input_enabled());  // the progress window gave the input back
}

TEST_F(MainWindowConversion, AltF4EndsWithoutAQuestionOnceTheQueueReturns) {
  QStringList messages;
  MessageBoxAnswerer answer([&](const QString& text) {
    messages << text;
    return 1;
  });
  bool visible_after_close = true;
  Poller close_once([&] {
    if (!window_->converting() || window_->progress().bar_position() < 0) return false;
    window_->close();  // what the window manager's Alt+F4 delivers
    visible_after_close = window_->isVisible();
    return true;
  });
  const convert::QueueOutcome outcome = window_->OnStartConverting();
  EXPECT_FALSE(visible_after_close);
  EXPECT_TRUE(window_->ending());
  // No question: the running queue went on to its end.
  EXPECT_EQ(outcome, convert::QueueOutcome::Finished);
  EXPECT_EQ(messages, QStringList{QString::fromUtf8(convert::kFinishedText)});
}

TEST_F(MainWindowConversion, ProgressCancelAsksAndStops) {
  // This short title can convert within one report interval: a millisecond per turn of the event
  // loop makes it outlast the interval, so the status line shows before Cancel is clicked.
  QTimer slow_turns;
  QObject::connect(&slow_turns, &QTimer::timeout, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
  slow_turns.start(0);
  QStringList questions;
  MessageBoxAnswerer answer([&](const QString& text) {
    questions << text;
    return 1;
  });
  int shown_position = -1;
  QString status;
  Poller cancel_once([&] {
    if (!window_->converting() || window_->progress().status_text().isEmpty()) return false;
    shown_position = window_->progress().bar_position();
    status = window_->progress().status_text();
    QTest::mouseClick(window_->progress().window()->controls.bind<QAbstractButton>(kPdCancel), Qt::LeftButton);
    return true;
  });
  EXPECT_EQ(window_->OnStartConverting(), convert::QueueOutcome::Cancelled);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_EQ(questions.first(), QStringLiteral("Are you sure to cancel ripping?"));
  EXPECT_GE(shown_position, 0);
  EXPECT_TRUE(status.startsWith(QStringLiteral("Remain: "))) << status.toStdString();
  EXPECT_TRUE(window_->isVisible());  // cancelling the queue keeps the window
}

}  // namespace
}  // namespace app
