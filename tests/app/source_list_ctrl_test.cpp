// The source list in the main window, on the offscreen platform, with generated test discs opened
// through the window: the rows it shows, the plus box, the tick, a chosen audio track, the
// window's list keys and reopening another disc.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/control_classes.h"
#include "app/main_dialog.h"
#include "app/main_dialog_template.h"
#include "app/progress_dialog.h"
#include "controls/cell_editors.h"
#include "dvd/source_list.h"
#include "frameserver/frame_server.h"
#include "qt_environment.h"

namespace app {
namespace {

using app_test::MessageBoxAnswerer;
using app_test::Poller;
using app_test::ScopedHome;

// The window's power guard without the desktop's D-Bus.
class NoInhibitors final : public PowerInhibitors {
 public:
  // Both calls do nothing, so whenever the window takes or releases its guard, nothing outside the
  // test is touched.
  void take() override {}
  void release() override {}
};

// DORVANE_TEST_DISCS is the folder of the generated test discs; each name is a disc folder under
// it that is expected to hold a VIDEO_TS folder.
std::string test_disc(const char* name) { return std::string(DORVANE_TEST_DISCS) + "/" + name; }

// home_ is a member, so every test gets a fresh settings folder before SetUp builds the window
// that reads it.
class SourceListWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes sure the one QApplication exists before any widget is constructed.
    app_test::application();
    MainDialogServices services;
    services.inhibitors = std::make_unique<NoInhibitors>();
    window_ = std::make_unique<CMainDialog>(std::move(services));
    window_->show();
    window_->activateWindow();
    // Key clicks go to the active window, so the tests wait until this window is active before
    // sending any.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // The assertion stops the test if bind gives no CSourceListCtrl for the source list's id.
    list_ = window_->controls().bind<CSourceListCtrl>(kIdSourceList);
    ASSERT_NE(list_, nullptr) << "the window's source list is the tree list";
  }
  // Drops the window while home_ still exists; the fixture's members are destroyed only after
  // TearDown.
  void TearDown() override { window_.reset(); }

  // Its ASSERTs end only this helper, not the calling test.
  void Open(const char* name) {
    const std::string disc = test_disc(name);
    ASSERT_TRUE(std::filesystem::exists(disc + "/VIDEO_TS")) << "no test disc at " << disc;
    ASSERT_EQ(window_->OpenDiscAt(QString::fromStdString(disc)), OpenDiscResult::Loaded);
  }
  // Tree and Item read the model, while Text and CellCentre read what the control draws; the tests
  // check both sides. Item needs a row that exists in the model.
  SourceTree& Tree() { return window_->source_list().tree(); }
  SourceItem& Item(int row) { return *SourceTree::item_of(Tree().node_at_row(row)); }
  // QStringList::value gives an empty string for a column the row lacks.
  QString Text(int row, int column) const { return list_->Rows().Row(row).texts.value(column); }
  QPoint CellCentre(int row, int column) const { return list_->CellRect(row, column).center(); }

  ScopedHome home_;
  std::unique_ptr<CMainDialog> window_;
  CSourceListCtrl* list_ = nullptr;
};

TEST_F(SourceListWindow, OpeningADiscShowsItsTitlesWithTheLongestTickedAndSelected) {
  Open("ntsc_4x3");
  // One title of 12 s; its 0.5 s sibling gets no row.
  ASSERT_EQ(list_->Rows().RowCount(), 1);
  const controls::TreeListRow title = list_->Rows().Row(0);
  EXPECT_EQ(title.texts.value(0), QStringLiteral("Title01.01"));
  EXPECT_EQ(title.level, 1);
  EXPECT_TRUE(title.has_children);
  EXPECT_FALSE(title.expanded);
  EXPECT_TRUE(title.checked);
  EXPECT_EQ(list_->selected_row(), 0);
  EXPECT_EQ(title.texts.value(1), QString::fromStdString(Item(0).cells[kSceneSpotKey]));
  EXPECT_TRUE(title.is_choice(2) && title.is_choice(3)) << "audio and subtitle are chosen from lists";
  EXPECT_FALSE(title.is_choice(0) || title.is_choice(1));
  EXPECT_NE(list_->VerticalBar(), nullptr);
  EXPECT_NE(list_->HorizontalBar(), nullptr);
}

TEST_F(SourceListWindow, PlusBoxShowsTheChaptersWithoutMovingTheSelection) {
  Open("ntsc_4x3");
  // Clicking the plus box of row 0 expands its three chapters; the selection does not move.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  ASSERT_EQ(list_->Rows().RowCount(), 4);
  EXPECT_TRUE(list_->Rows().Row(0).expanded);
  for (int row = 1; row <= 3; ++row) {
    const controls::TreeListRow chapter = list_->Rows().Row(row);
    EXPECT_EQ(chapter.level, 2);
    // The chapter number is two digits with a leading zero, so row 1 reads "Chapter 01" and row 3
    // reads "Chapter 03".
    EXPECT_EQ(chapter.texts.value(0), QStringLiteral("Chapter %1").arg(row, 2, 10, QLatin1Char('0')));
    EXPECT_GT(list_->PlusBoxRect(row).left(), list_->PlusBoxRect(0).left()) << "indented";
  }
  EXPECT_EQ(list_->selected_row(), 0);
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  EXPECT_EQ(list_->Rows().RowCount(), 1) << "the minus box hides them again";
}

TEST_F(SourceListWindow, SpaceTicksTheSelectedRowInTheModel) {
  Open("ntsc_4x3");
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  // Clicking the name cell of row 2 (the second chapter) selects it. Space then flips that row's
  // tick between 0 and 1 and leaves its siblings alone.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(2, 0));
  ASSERT_EQ(Tree().selected_row(), 2) << "a click on a name selects the row in the model";
  ASSERT_EQ(Item(2).checked, 0);
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_EQ(Item(2).checked, 1);
  EXPECT_TRUE(list_->Rows().Row(2).checked);
  EXPECT_EQ(Item(1).checked, 0) << "only the selected row";
  QTest::keyClick(list_, Qt::Key_Space);
  EXPECT_EQ(Item(2).checked, 0);
  // A press on the check box flips it without a selection.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->CheckBoxRect(3).center());
  EXPECT_EQ(Item(3).checked, 1);
}

TEST_F(SourceListWindow, ChosenAudioTrackIsStoredInTheRowAndEscapeKeepsTheOld) {
  Open("ntsc_4x3");
  const std::vector<std::string> tracks = Item(0).popup_lists[kAudioTrackKey];
  ASSERT_EQ(tracks.size(), 2u);
  ASSERT_EQ(Item(0).cells[kAudioTrackKey], tracks[0]);

  // The window swallows Enter and Escape for its controls, but not for the chooser; and the
  // arrows move the chooser's entry, not the list's selection.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 2));
  controls::CCstmComboBox* combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  // Down moves the chooser from tracks[0] to tracks[1] without storing it yet.
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  EXPECT_EQ(combo->EditPart()->text(), QString::fromStdString(tracks[1]));
  QTest::keyClick(combo->EditPart(), Qt::Key_Escape);
  // Runs the pending deleteLater requests, so a chooser closed by the key is gone before Chooser()
  // is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr) << "Escape reached the chooser";
  EXPECT_EQ(Item(0).cells[kAudioTrackKey], tracks[0]);

  // The chooser took activation; the second click and its keys need the window active again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 2));
  combo = list_->Chooser();
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo->EditPart(), Qt::Key_Down);
  QTest::keyClick(combo->EditPart(), Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr) << "Enter reached the chooser";
  EXPECT_EQ(Item(0).cells[kAudioTrackKey], tracks[1]) << "stored in the row the queue reads";
  EXPECT_EQ(Text(0, 2), QString::fromStdString(tracks[1]));
  EXPECT_EQ(Tree().selected_row(), 0);
}

TEST_F(SourceListWindow, WindowListKeysSelectThroughTheModel) {
  Open("ntsc_4x3");
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  ASSERT_EQ(Tree().selected_row(), 0);
  struct Step {
    Qt::Key key;
    int row;
  };
  // Each step gives the key and the row expected after it. Down at the last row and Up at the top
  // stay put. PageDown goes from 0 to the last row, 3, and PageUp goes back to 0. Delete keeps
  // both the selection and every node.
  for (const Step& step : {Step{Qt::Key_Down, 1}, Step{Qt::Key_End, 3}, Step{Qt::Key_Down, 3}, Step{Qt::Key_Up, 2},
                           Step{Qt::Key_Home, 0}, Step{Qt::Key_Up, 0}, Step{Qt::Key_PageDown, 3},
                           Step{Qt::Key_Delete, 3}, Step{Qt::Key_PageUp, 0}}) {
    QTest::keyClick(list_, step.key);
    EXPECT_EQ(Tree().selected_row(), step.row) << "after key " << step.key;
    EXPECT_EQ(list_->selected_row(), step.row);
  }
  // The four nodes are the title and its three chapters.
  EXPECT_EQ(Tree().node_count(), 4u) << "Delete removes nothing";
}

TEST_F(SourceListWindow, ReopeningAnotherDiscLeavesNoRowOfTheOld) {
  Open("ntsc_4x3");
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  // A chooser left open on the old disc must not outlive the reopening.
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(2, 2));  // a chooser left open
  ASSERT_NE(list_->Chooser(), nullptr);
  Open("pal_16x9_subs");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(list_->Chooser(), nullptr);
  ASSERT_EQ(list_->Rows().RowCount(), 1);
  // The new disc's title opens collapsed, so one row shows; it has three nodes, and expanding it
  // shows three rows.
  EXPECT_EQ(Tree().node_count(), 3u) << "one title and its two chapters";
  EXPECT_NE(Item(0).details->ifo_path.find("pal_16x9_subs"), std::string::npos);
  EXPECT_TRUE(list_->Rows().Row(0).checked);
  EXPECT_EQ(list_->selected_row(), 0);
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  EXPECT_EQ(list_->Rows().RowCount(), 3);
}

// A copy of ntsc_4x3 whose manager file and its backup list no titles at all.
std::string disc_listing_no_titles(const QString& folder) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(folder.toStdString()) / "no_titles";
  // The copy goes under the test's own fresh home folder, so the target does not exist yet.
  fs::copy(test_disc("ntsc_4x3"), copy, fs::copy_options::recursive);
  // Both the IFO and its BUP backup are edited, so that reading either file lists no titles.
  for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP"}) {
    const fs::path path = copy / "VIDEO_TS" / name;
    std::string bytes;
    {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The title search table's sector is at 0xC4; its first two bytes count the titles.
    const size_t table = (size_t{static_cast<uint8_t>(bytes.at(0xc4))} << 24 | size_t{static_cast<uint8_t>(bytes[0xc5])} << 16 |
                          size_t{static_cast<uint8_t>(bytes[0xc6])} << 8 | static_cast<uint8_t>(bytes[0xc7])) *
                         2048;
    // Zeroing the two-byte count leaves the rest of the table as it was.
    bytes.at(table) = 0;
    bytes.at(table + 1) = 0;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  return copy.string();
}

// Without a row, neither the list's keys nor Start Converting do anything: no selection, no tick,
// no current column moved, no message, no folder made, no conversion. Before any disc is opened
// and after opening one that lists no titles.
TEST_F(SourceListWindow, EmptyListTakesNoKeysAndStartConvertingDoesNothing) {
  // Every message box is answered with 1 and kept in seen, so any message the actions below raise
  // shows up in the checks.
  MessageBoxAnswerer answer([](const QString&) { return 1; });
  const std::string out = home_.path().toStdString() + "/out/";
  // The output folder sits under the test's home; whether it exists afterwards shows whether a
  // conversion began.
  window_->settings().output_folder = out;
  auto* start = window_->controls().widget(kIdStartConverting);
  ASSERT_NE(start, nullptr);
  const std::string no_titles = disc_listing_no_titles(home_.path());
  // The same checks run twice: on the fresh window, and after loading the copy that lists no
  // titles.
  for (const char* state : {"NothingOpened", "DiscListingNoTitles"}) {
    SCOPED_TRACE(state);
    if (std::string(state) == "DiscListingNoTitles") {
      ASSERT_EQ(window_->OpenDiscAt(QString::fromStdString(no_titles)), OpenDiscResult::Loaded);
      // Opening says why nothing is listed; what follows must add no message of its own.
      EXPECT_EQ(answer.seen.size(), 1) << answer.seen.join('|').toStdString();
      answer.seen.clear();
    }
    ASSERT_EQ(Tree().node_count(), 0u);
    list_->setFocus();
    // Right is pressed twice and Left once, so the current column would end at 1 if the arrows
    // moved it. Delete and Space must act on nothing.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_PageUp,
                              Qt::Key_Space, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Delete})
      QTest::keyClick(list_, key);
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Asterisk})
      QTest::keyClick(list_, key, Qt::KeypadModifier);
    EXPECT_EQ(Tree().selected_row(), -1);
    EXPECT_EQ(list_->selected_row(), -1);
    EXPECT_EQ(list_->Rows().RowCount(), 0);
    EXPECT_EQ(list_->CurrentColumn(), 0) << "no selected row: the arrows move nothing";

    QTest::mouseClick(start, Qt::LeftButton);
    // Lets any reaction posted by the click run before the checks.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answer.seen.isEmpty()) << answer.seen.join('|').toStdString();
    EXPECT_FALSE(window_->converting());
    EXPECT_TRUE(window_->queue().results().empty());
    EXPECT_FALSE(std::filesystem::exists(out)) << "the output folder is made only for a conversion";
    EXPECT_TRUE(window_->input_enabled());
  }
}

// A title without sound or subtitles says so in its cells, and their choosers open empty and
// store nothing, whichever key ends them.
TEST_F(SourceListWindow, TitleWithoutAudioOrSubtitlesHasEmptyChoosers) {
  Open("two_sets");
  ASSERT_EQ(list_->Rows().RowCount(), 3);
  const int row = 2;  // Title02.02: 3 s, no audio, no subtitle streams
  ASSERT_EQ(Text(row, 0), QStringLiteral("Title02.02"));
  EXPECT_EQ(Text(row, 2), QString::fromUtf8(kNoAudioTrack));
  EXPECT_EQ(Text(row, 3), QString::fromUtf8(kNoSubtitle));
  struct End {
    int column;
    Qt::Key key;
  };
  // Each entry gives the column whose chooser opens and the key that ends it. Escape cancels the
  // chooser; Down has nothing to move to, and a Return then ends it.
  for (const End& end : {End{2, Qt::Key_Return}, End{3, Qt::Key_Return}, End{2, Qt::Key_Escape}, End{3, Qt::Key_Down}}) {
    SCOPED_TRACE(end.column);
    // Each loop needs the window active before its click can open the next chooser.
    window_->activateWindow();  // the loading notice, then each chooser, took it
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, CellCentre(row, end.column));
    controls::CCstmComboBox* combo = list_->Chooser();
    ASSERT_NE(combo, nullptr) << "a choice cell opens its chooser even with nothing to choose";
    EXPECT_EQ(combo->PopupList()->count(), 0);
    EXPECT_TRUE(combo->EditPart()->text().isEmpty());
    QTest::keyClick(combo->EditPart(), end.key);
    if (end.key == Qt::Key_Down) QTest::keyClick(combo->EditPart(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(list_->Chooser(), nullptr);
    EXPECT_EQ(Item(row).cells[kAudioTrackKey], kNoAudioTrack);
    EXPECT_EQ(Item(row).cells[kSubtitleKey], kNoSubtitle);
    EXPECT_EQ(Text(row, end.column), QString::fromUtf8(end.column == 2 ? kNoAudioTrack : kNoSubtitle));
  }
}

// Chapter 2 of short_chapter is too short for a row, so the list goes from "Chapter 01" to
// "Chapter 03"; converting that row through the window says and writes chapter 3 as well.
TEST_F(SourceListWindow, ChapterAfterAShortOneConvertsUnderItsOwnNumber) {
  // The frame server is installed before the conversion that OnStartConverting runs below.
  frameserver::install_frame_server();
  window_->settings().output_folder = home_.path().toStdString() + "/out/";
  Open("short_chapter");
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->PlusBoxRect(0).center());
  ASSERT_EQ(list_->Rows().RowCount(), 4);
  ASSERT_EQ(Text(2, 0), QStringLiteral("Chapter 03"));
  // Unticking the title and ticking row 2 queues only the row shown as "Chapter 03".
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->CheckBoxRect(0).center());  // the title off
  QTest::mouseClick(list_, Qt::LeftButton, Qt::NoModifier, list_->CheckBoxRect(2).center());
  ASSERT_EQ(Item(0).checked, 0);
  ASSERT_EQ(Item(2).checked, 1);

  MessageBoxAnswerer answer([](const QString&) { return 1; });
  QStringList captions;
  // The poller runs from the event loop while OnStartConverting works, so it catches each distinct
  // caption the progress dialog shows.
  Poller watch([&] {
    if (window_->progress().active() && !captions.contains(window_->progress().caption_text()))
      captions << window_->progress().caption_text();
    return false;
  });
  // OnStartConverting returns only once the queue is done; the messages seen are printed if it did
  // not finish.
  EXPECT_EQ(window_->OnStartConverting(), convert::QueueOutcome::Finished) << answer.seen.join('|').toStdString();
  EXPECT_EQ(captions.join('|').toStdString(), "Converting Chapter 3 in Title01.01 ...");
  const std::vector<convert::ItemResult>& results = window_->queue().results();
  ASSERT_EQ(results.size(), 1u);
  const std::string& file = results[0].output_path;
  // The file name carries the disc's chapter number, 03, not the row's position.
  EXPECT_TRUE(file.ends_with("_Title01.01_Chapter03.mp4")) << file;
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

}  // namespace
}  // namespace app
