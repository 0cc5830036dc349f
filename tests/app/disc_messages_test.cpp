// A disc whose damaged information files leave a title set out: the window lists the rest and
// tells the user, in a warning box, what the command line prints on the terminal.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>

#include "app/disc_messages.h"
#include "app/main_dialog.h"
#include "qt_environment.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using app_test::MessageBoxAnswerer;
using app_test::ScopedHome;

// A copy of the generated two-set disc with an information file and its backup replaced by the
// fixture `damaged` ("A3.VTS_01_0.IFO" replaces VTS_01_0.IFO and .BUP; none: the disc stays whole).
std::string disc_copy(const QTemporaryDir& dir, const char* damaged) {
  // The shared generated disc is copied so that the damaged fixtures overwrite files only in the
  // copy. Each test passes a fresh temporary folder, so the copy target does not exist yet.
  const fs::path source = fs::path(DORVANE_TEST_DISCS) / "two_sets";
  const fs::path copy = fs::path(dir.path().toStdString()) / "two_sets";
  fs::copy(source, copy, fs::copy_options::recursive);
  if (damaged) {
    const fs::path fixture = fs::path(DORVANE_SOURCE_DIR) / "tests/data/damaged-ifo" / damaged;
    const std::string target = std::string(damaged).substr(3, 9);  // "VIDEO_TS." or "VTS_01_0."
    // The information file and its backup both get the same damaged content, so neither copy of
    // that file is whole.
    for (const char* kind : {"IFO", "BUP"})
      fs::copy_file(fixture, copy / "VIDEO_TS" / (target + kind), fs::copy_options::overwrite_existing);
  }
  return copy.string();
}

// What opening the disc left behind, collected while the window that produced it still exists.
struct Opened {
  OpenDiscResult result;
  QStringList messages;
  size_t rows;  // title rows shown (chapters stay folded)
  // Whether the main window accepts input again once the boxes are answered.
  bool usable;
};

Opened open_in_window(const std::string& disc) {
  const auto window = app_test::shown_main_window();
  QStringList messages;
  // Every message box raised while opening is recorded and answered with 1, so no box blocks the
  // test.
  MessageBoxAnswerer answer([&](const QString& text) {
    messages << text;
    return 1;
  });
  const OpenDiscResult result = window->OpenDiscAt(QString::fromStdString(disc));
  // The window is local to this function, so the row count and the input state must be read here,
  // before it is destroyed.
  return {result, messages, window->source_list().tree().shown_row_count(), window->input_enabled()};
}

TEST(DiscMessages, LeftOutTitleSetIsToldInAWarningBox) {
  ScopedHome home;
  QTemporaryDir dir;
  ASSERT_TRUE(fs::exists(fs::path(DORVANE_TEST_DISCS) / "two_sets/VIDEO_TS")) << "no generated test discs";
  const Opened opened = open_in_window(disc_copy(dir, "A3.VTS_01_0.IFO"));
  EXPECT_EQ(opened.result, OpenDiscResult::Loaded);
  ASSERT_EQ(opened.messages.size(), 1) << opened.messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(opened.messages[0].contains(QStringLiteral("title set 1 is left out"))) << opened.messages[0].toStdString();
  // The whole disc lists three rows and set 2 keeps its two, so the set that is left out held one
  // title.
  EXPECT_EQ(opened.rows, 2u);  // set 2's two titles still list
  EXPECT_TRUE(opened.usable);
}

TEST(DiscMessages, UnreadableDiscSaysWhyNothingListed) {
  ScopedHome home;
  QTemporaryDir dir;
  ASSERT_TRUE(fs::exists(fs::path(DORVANE_TEST_DISCS) / "two_sets/VIDEO_TS")) << "no generated test discs";
  const std::string disc = disc_copy(dir, "A1.VIDEO_TS.IFO");
  const Opened opened = open_in_window(disc);
  // Losing the disc-level information file still counts as loaded. The reason reaches the user in
  // the single box, which starts with the disc's path.
  EXPECT_EQ(opened.result, OpenDiscResult::Loaded);
  ASSERT_EQ(opened.messages.size(), 1) << opened.messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(opened.messages[0].contains(QString::fromStdString(disc + ": "))) << opened.messages[0].toStdString();
  EXPECT_EQ(opened.rows, 0u);
  EXPECT_TRUE(opened.usable);
}

TEST(DiscMessages, WholeDiscOpensWithoutABox) {
  ScopedHome home;
  QTemporaryDir dir;
  ASSERT_TRUE(fs::exists(fs::path(DORVANE_TEST_DISCS) / "two_sets/VIDEO_TS")) << "no generated test discs";
  const Opened opened = open_in_window(disc_copy(dir, nullptr));
  EXPECT_EQ(opened.result, OpenDiscResult::Loaded);
  EXPECT_TRUE(opened.messages.isEmpty()) << opened.messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(opened.rows, 3u);
}

struct TextCase {
  const char* name;
  std::vector<std::string> messages;
  // The column limit handed to DiscMessagesText for breaking lines.
  int width;
  const char* text;
};

class DiscMessagesTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(DiscMessagesTextTable, Lines) {
  const TextCase& c = GetParam();
  EXPECT_EQ(DiscMessagesText(c.messages, c.width).toStdString(), c.text);
}

// At width 7, "aaa bbb" is exactly seven characters and stays on one line, while adding " ccc"
// would pass seven, so the break falls before it. A word longer than the width, such as
// "verylongword" at 5, is not split. Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Messages, DiscMessagesTextTable,
    ::testing::Values(
        TextCase{"None", {}, 72, ""},
        TextCase{"EmptyMessagesLeaveNoLine", {"", "a b", ""}, 72, "a b"},
        TextCase{"OneALineInTheOrderGiven", {"first one", "second"}, 72, "first one\nsecond"},
        TextCase{"BrokenAfterEachSemicolon", {"x.IFO is damaged; x.BUP is used"}, 72, "x.IFO is damaged;\nx.BUP is used"},
        TextCase{"BrokenBetweenWords", {"aaa bbb ccc ddd"}, 7, "aaa bbb\nccc ddd"},
        TextCase{"ExactWidthStaysOnOneLine", {"aaa bbb"}, 7, "aaa bbb"},
        TextCase{"LongWordKeepsItsOwnLine", {"a verylongword b"}, 5, "a\nverylongword\nb"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace app
