// The message box as a user meets it: which button answers what, Enter, Escape and the close
// button, and the single centred OK.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include "app/message_box.h"
#include "qt_environment.h"

namespace app {
namespace {

// Runs the box modally and lets `act` work on it once it is up; returns its answer.
int run_box(unsigned flags, const std::function<void(CMessageBoxDialog&)>& act, const QString& caption = {}) {
  CMessageBoxDialog box(nullptr, QStringLiteral("Converting now, are you sure to cancel?"), caption, flags);
  QTimer::singleShot(0, &box, [&] { act(box); });
  box.exec();
  return box.result_code();
}

QAbstractButton* button(CMessageBoxDialog& box, int id) {
  return box.findChild<QAbstractButton*>(QStringLiteral("control_%1").arg(id));
}

void click(CMessageBoxDialog& box, int id) { QTest::mouseClick(button(box, id), Qt::LeftButton); }
void key(CMessageBoxDialog& box, Qt::Key k) { QTest::keyClick(&box, k); }

TEST(MessageBox, InformationYesNoAnswers) {
  EXPECT_EQ(run_box(0x44, [](auto& b) { click(b, kMbFirstButton); }), 6);
  EXPECT_EQ(run_box(0x44, [](auto& b) { click(b, kMbSecondButton); }), 7);
  EXPECT_EQ(run_box(0x44, [](auto& b) { click(b, kMbCloseButton); }), 7);
  EXPECT_EQ(run_box(0x44, [](auto& b) { key(b, Qt::Key_Escape); }), 7);
  EXPECT_EQ(run_box(0x44, [](auto& b) { key(b, Qt::Key_Return); }), 6);
  EXPECT_EQ(run_box(0x44, [](auto& b) { b.close(); }), 7);
}

TEST(MessageBox, InformationOkHasOneCentredButton) {
  bool second_visible = true;
  int first_x = -1, width = 0;
  const int answer = run_box(0x40, [&](CMessageBoxDialog& b) {
    second_visible = button(b, kMbSecondButton)->isVisible();
    first_x = button(b, kMbFirstButton)->x();
    width = b.width();
    EXPECT_EQ(button(b, kMbFirstButton)->text(), QStringLiteral("OK"));
    click(b, kMbFirstButton);
  });
  EXPECT_EQ(answer, 1);
  EXPECT_FALSE(second_visible);
  EXPECT_EQ(first_x, width / 2 - 35);
  EXPECT_EQ(run_box(0x40, [](auto& b) { key(b, Qt::Key_Escape); }), 2);
  EXPECT_EQ(run_box(0x40, [](auto& b) { click(b, kMbCloseButton); }), 2);
}

TEST(MessageBox, SizeFollowsTheMeasuredText) {
  CMessageBoxDialog one(nullptr, QStringLiteral("a"), {}, 0x40);
  CMessageBoxDialog three(nullptr, QStringLiteral("a\nb\nc"), {}, 0x40);
  EXPECT_EQ(one.width(), 180);  // never narrower
  const int line = one.box_layout().label_h - 2 - 1;
  EXPECT_EQ(three.height(), 3 * (line + 1) + 2 + 100);
  // A long line widens the box so that nothing is cut off.
  CMessageBoxDialog wide(nullptr, QString(80, QChar('W')), {}, 0x40);
  EXPECT_GT(wide.width(), 500);
}

TEST(MessageBox, CaptionReplacesTheIconTitle) {
  QString title_text;
  auto read_title = [&](CMessageBoxDialog& b) {
    title_text = b.title_text();
    click(b, kMbFirstButton);
  };
  run_box(0x24, read_title);
  EXPECT_EQ(title_text, QStringLiteral("Question"));
  run_box(0x24, read_title, QStringLiteral("Query"));
  EXPECT_EQ(title_text, QStringLiteral("Query"));
}

}  // namespace
}  // namespace app
