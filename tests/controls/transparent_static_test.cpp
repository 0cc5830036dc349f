/*
 * Checks static_text_format, which turns a style value into a horizontal alignment and four flags,
 * and checks that CTransparentStatic draws its text over its parent's background without filling
 * its own rectangle.
 */
#include "controls/transparent_static.h"

#include <gtest/gtest.h>

#include <string>

#include "widget_test_support.h"

namespace controls {
namespace {

using H = StaticTextFormat::Horizontal;

// The style value and the format that static_text_format should derive from it. The name labels
// the generated test.
struct FormatCase {
  const char* name;
  uint32_t style;
  H horizontal;
  bool vertical_centre, prefix, word_wrap, ellipsis;
};

class StaticFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(StaticFormat, FollowsTheStyle) {
  const FormatCase& c = GetParam();
  const StaticTextFormat f = static_text_format(c.style);
  EXPECT_EQ(f.horizontal, c.horizontal);
  EXPECT_EQ(f.vertical_centre, c.vertical_centre);
  EXPECT_EQ(f.prefix, c.prefix);
  EXPECT_EQ(f.word_wrap, c.word_wrap);
  EXPECT_EQ(f.ellipsis, c.ellipsis);
}

// By the table, a zero style gives left alignment with prefix handling and word wrap. Every row
// that expects an ellipsis or vertical centring also expects word wrap to be off, and only the
// "NoPrefix" row turns off prefix handling.
INSTANTIATE_TEST_SUITE_P(
    Styles, StaticFormat,
    ::testing::Values(FormatCase{"Left", 0x0, H::kLeft, false, true, true, false},
                      FormatCase{"Centre", 0x1, H::kCenter, false, true, true, false},
                      FormatCase{"Right", 0x2, H::kRight, false, true, true, false},
                      FormatCase{"LeftNoWrap", 0xC, H::kLeft, false, true, false, false},
                      FormatCase{"CentreImageOneLine", 0x201, H::kCenter, true, true, false, false},
                      FormatCase{"NoPrefix", 0x80, H::kLeft, false, false, true, false},
                      FormatCase{"EndEllipsis", 0x4000, H::kLeft, false, true, false, true},
                      FormatCase{"WordEllipsisRight", 0xC002, H::kRight, false, true, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CTransparentStatic, ParentBackgroundShowsAroundTheText) {
  controls_test::EnsureApplication();
  QWidget parent;
  parent.setAutoFillBackground(true);
  parent.setPalette(QPalette(QColor(12, 140, 70)));
  parent.resize(200, 60);
  auto* text = new CTransparentStatic(QStringLiteral("Loading"), &parent, static_style::kCenter);
  text->setGeometry(10, 10, 180, 40);
  // The parent is never shown; grab() renders it and its children off screen.
  const QImage shot = parent.grab().toImage();
  // Parent point (12, 45) lies inside the label's rectangle (10..190 × 10..50) but away from the
  // centred text. The parent's green there proves the label painted no background of its own.
  EXPECT_EQ(shot.pixelColor(12, 45), QColor(12, 140, 70));
  int ink = 0;
  // Counts every pixel of the label's area that differs from the parent's green; only the text can
  // account for them.
  for (int x = 10; x < 190; ++x)
    for (int y = 10; y < 50; ++y) ink += shot.pixelColor(x, y) != QColor(12, 140, 70) ? 1 : 0;
  EXPECT_GT(ink, 0) << "the text is drawn";
}

}  // namespace
}  // namespace controls
