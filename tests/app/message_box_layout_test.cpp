#include "app/message_box_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

struct LayoutCase {
  const char* name;
  std::vector<TextLine> lines;
  int buttons;
  PixelRect area;
  int label_w, label_h, width, height, x, y;
  int first_x, second_x;  // second_x unused with one button
};

class MessageBoxLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MessageBoxLayoutTable, SizesAndPlaces) {
  const LayoutCase& c = GetParam();
  const MessageBoxLayout l = layout_message_box(c.lines, c.buttons, c.area);
  EXPECT_EQ(l.label_w, c.label_w);
  EXPECT_EQ(l.label_h, c.label_h);
  EXPECT_EQ(l.width, c.width);
  EXPECT_EQ(l.height, c.height);
  EXPECT_EQ(l.x, c.x);
  EXPECT_EQ(l.y, c.y);
  EXPECT_EQ(l.first_button, (PixelRect{c.first_x, c.height - 40, 70, 20}));
  if (c.buttons == 2) {
    EXPECT_EQ(l.second_button, (PixelRect{c.second_x, c.height - 40, 70, 20}));
  }
  // The fixed parts hang off the computed size.
  EXPECT_EQ(l.icon, (PixelRect{4, (c.height - 32) / 2, 32, 32}));
  EXPECT_EQ(l.label, (PixelRect{36, (c.height - c.label_h) / 2, c.label_w, c.label_h}));
  EXPECT_EQ(l.close_button, (PixelRect{c.width - 32, 5, 18, 18}));
  EXPECT_EQ(l.title, (PixelRect{4, 5, 120, 16}));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageBoxLayoutTable,
    ::testing::Values(
        // A short line: never narrower than 180.
        LayoutCase{"ShortLineKeepsMinimumWidth", {{40, 14}}, 1, {0, 0, 1000, 800}, 60, 17, 180, 117, 410, 341, 55, 0},
        // Three lines: height is the three line heights + 3 + 2 + 100; W follows the widest line
        // only when a line is wider than the W so far (which already holds its +10).
        LayoutCase{"ThreeLines", {{50, 14}, {200, 14}, {205, 14}}, 2, {0, 0, 1000, 800}, 220, 47, 270, 147, 365, 326,
                   63, 137},
        LayoutCase{"WiderLaterLineWins", {{50, 14}, {200, 14}, {211, 14}}, 1, {0, 0, 1000, 800}, 231, 47, 281, 147,
                   359, 326, 105, 0},
        // Centring in an owner smaller than the box truncates toward zero, not down.
        LayoutCase{"OwnerSmallerThanBox", {{300, 15}}, 2, {100, 50, 101, 31}, 320, 18, 370, 118, 100 - 134, 50 - 43,
                   113, 187},
        LayoutCase{"EmptyText", {{0, 14}}, 1, {0, 0, 800, 600}, 10, 17, 180, 117, 310, 241, 55, 0}),
    [](const auto& row) { return std::string(row.param.name); });

struct FlagsCase {
  const char* name;
  unsigned flags;
  int icon;
  const char* title;
  int buttons;
  const char* first;
  int first_result, second_result;
};

class MessageFlagsTable : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(MessageFlagsTable, IconTitleButtonsAndAnswers) {
  const FlagsCase& c = GetParam();
  EXPECT_EQ(message_kind(c.flags).icon, c.icon);
  EXPECT_STREQ(message_kind(c.flags).title, c.title);
  EXPECT_EQ(message_buttons(c.flags).count, c.buttons);
  EXPECT_STREQ(message_buttons(c.flags).first, c.first);
  EXPECT_EQ(first_button_result(c.flags), c.first_result);
  EXPECT_EQ(second_button_result(c.flags), c.second_result);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MessageFlagsTable,
    ::testing::Values(FlagsCase{"InformationOk", 0x40, 132, "Information", 1, "OK", 1, 2},
                      FlagsCase{"InformationYesNo", 0x44, 132, "Information", 2, "Yes", 6, 7},
                      FlagsCase{"QuestionYesNo", 0x24, 130, "Question", 2, "Yes", 6, 7},
                      FlagsCase{"ErrorOk", 0x10, 131, "Error", 1, "OK", 1, 2},
                      FlagsCase{"WarningOkCancel", 0x31, 129, "Warning", 2, "OK", 1, 2},
                      // Outside the table: still a box, one OK and the information icon.
                      FlagsCase{"UnknownFlags", 0x9B, 132, "Information", 1, "OK", 1, 2},
                      // Bit 2 decides the answers even where the buttons read otherwise.
                      FlagsCase{"Bit2WithoutYesNo", 0x46, 132, "Information", 1, "OK", 6, 7}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace app
