/*
 * Checks the label's text helpers and then a real CSkinLabel. The helpers split text at line
 * feeds, find a line's left edge from its alignment, and find its top from its line index. The
 * painting tests put the label on a white parent, take the parent's grab of the label's area and
 * compare the rows that hold ink, so the layout can be checked without knowing the font's exact
 * pixels.
 */
#include "controls/skin_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTest>

#include "controls/skin_font.h"
#include "widget_test_support.h"

namespace controls {
namespace {

// Empty text still counts as one empty line. An index past the end, or a negative one, gives an
// empty line instead of failing. "\n\n" holds three empty lines, and a trailing line feed adds an
// empty last line.
TEST(LabelLines, SplitAtLineFeeds) {
  EXPECT_EQ(label_line_count(u""), 1);
  EXPECT_EQ(label_line(u"", 0), u"");
  EXPECT_EQ(label_line_count(u"one\ntwo"), 2);
  EXPECT_EQ(label_line(u"one\ntwo", 0), u"one");
  EXPECT_EQ(label_line(u"one\ntwo", 1), u"two");
  EXPECT_EQ(label_line(u"one\ntwo", 2), u"");
  EXPECT_EQ(label_line(u"one\ntwo", -1), u"");
  EXPECT_EQ(label_line_count(u"\n\n"), 3);
  EXPECT_EQ(label_line(u"a\n\nc", 1), u"");
  EXPECT_EQ(label_line(u"a\n\nc", 2), u"c");
  EXPECT_EQ(label_line(u"trailing\n", 1), u"");
}

// The name labels the generated test. The row expects x as the left edge of a line of line_width
// inside a client area of client_width.
struct AlignCase {
  const char* name;
  LabelAlign align;
  int client_width, line_width, x;
};

class LabelLineX : public ::testing::TestWithParam<AlignCase> {};

TEST_P(LabelLineX, Places) {
  const AlignCase& c = GetParam();
  EXPECT_EQ(label_line_x(c.align, c.client_width, c.line_width), c.x);
}

// The rows trace as follows. Left gives 2. Centre gives (100 − 40) / 2 = 30. Right gives 100 − 40
// − 2 = 58, so the same 2-pixel inset shows on both sides. With a 140-wide line, centre gives −20
// and right gives −42, so a negative x is kept, not clamped to 0.
INSTANTIATE_TEST_SUITE_P(Alignments, LabelLineX,
                         ::testing::Values(AlignCase{"Left", LabelAlign::kLeft, 100, 40, 2},
                                           AlignCase{"Centre", LabelAlign::kCenter, 100, 40, 30},
                                           AlignCase{"Right", LabelAlign::kRight, 100, 40, 58},
                                           AlignCase{"CentreTooWide", LabelAlign::kCenter, 100, 140, -20},
                                           AlignCase{"RightTooWide", LabelAlign::kRight, 100, 140, -42}),
                         [](const auto& row) { return std::string(row.param.name); });

// Line n starts at n × (height + 1), so 14-pixel lines start at 0, 15 and 30.
TEST(LabelLineY, SecondLineOneLineHeightAndOnePixelLower) {
  EXPECT_EQ(label_line_y(0, 14), 0);
  EXPECT_EQ(label_line_y(1, 14), 15);
  EXPECT_EQ(label_line_y(2, 14), 30);
}

// Rows of the picture that hold at least one dark pixel.
std::vector<int> InkRows(const QImage& image) {
  // Lightness below 100 counts as ink. The break records each row once, and rows come out in
  // increasing order, which the exact vector comparisons below rely on.
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).lightness() < 100) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

// A label at `geometry` on a white, shown parent (made after the application).
CSkinLabel* label_on_white(QWidget& parent, const QString& text, const QRect& geometry) {
  // The auto-filled white palette makes every pixel the label leaves unpainted read as white in a
  // grab. The label is a child of `parent` and is destroyed with it.
  parent.setAutoFillBackground(true);
  parent.setPalette(QPalette(Qt::white));
  parent.resize(200, 80);
  auto* label = new CSkinLabel(text, &parent);
  label->setGeometry(geometry);
  parent.show();
  return label;
}

// The one-line rendering of "Hello" is the reference. With two identical lines, the ink rows
// should be the reference rows followed by the same rows shifted by one line step.
TEST(SkinLabel, TwoLinesPaintedOneLineHeightPlusOneApart) {
  controls_test::EnsureApplication();
  QWidget parent;
  auto* label = label_on_white(parent, QStringLiteral("Hello"), QRect(10, 10, 150, 60));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  // Grabbing the parent instead of the label includes the parent's white background behind the
  // label.
  const std::vector<int> one = InkRows(parent.grab(QRect(10, 10, 150, 60)).toImage());
  ASSERT_FALSE(one.empty());

  label->SetText(QStringLiteral("Hello\nHello"));
  EXPECT_EQ(label->LineCount(), 2);
  EXPECT_EQ(label->GetLabelLine(1), QStringLiteral("Hello"));
  const std::vector<int> two = InkRows(parent.grab(QRect(10, 10, 150, 60)).toImage());
  // Line height plus one pixel, the same step label_line_y uses.
  const int step = SkinCellMetrics(label->font()).height + 1;
  // The second line is the same text as the first, so its ink rows are the first line's rows, each
  // moved down by `step`.
  std::vector<int> expected = one;
  for (int y : one) expected.push_back(y + step);
  EXPECT_EQ(two, expected);

  // Empty text still reports one line but paints no ink at all.
  label->SetText(QString());
  EXPECT_EQ(label->LineCount(), 1);
  EXPECT_TRUE(InkRows(parent.grab(QRect(10, 10, 150, 60)).toImage()).empty());
}

// The label clips its top row away; the tallest letters of its first line sit below it, whole.
TEST(SkinLabel, TallLettersKeepTheirTopRow) {
  controls_test::EnsureApplication();
  QWidget parent;
  label_on_white(parent, QStringLiteral("Profile Settings: fl|"), QRect(10, 10, 150, 19));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  const std::vector<int> rows = InkRows(parent.grab(QRect(10, 10, 150, 19)).toImage());
  ASSERT_FALSE(rows.empty());
  // In a 19-pixel-high label, ink starts below the top two rows and ends before the last row, so
  // neither the tall letters nor the descenders are clipped.
  EXPECT_GT(rows.front(), 1);
  EXPECT_LT(rows.back(), 18);
}

}  // namespace
}  // namespace controls
