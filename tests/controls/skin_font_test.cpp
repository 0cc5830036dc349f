// The skin's faces: Tahoma from fonts-wine even where fontconfig does not list it, and the
// "pixels high" of the labels and captions taken as the whole character cell, as the texts were
// fitted to it.
#include "controls/skin_font.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>

#include "controls/skin_button.h"
#include "controls/skin_label.h"
#include "widget_test_support.h"

namespace controls {
namespace {

bool tahoma_here() {
  return SkinFontFamily() == QStringLiteral("Tahoma") || QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
}

TEST(SkinFont, ResolvesToTahomaWhereInstalled) {
  controls_test::EnsureApplication();
  if (!tahoma_here()) GTEST_SKIP() << "no Tahoma on this machine";
  for (const QFont& font : {CSkinLabel::LabelFont(), CSkinButton::CaptionFont(), SkinFont(11, false)})
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Tahoma"));
}

// Tahoma's cell (usWinAscent 2049 + usWinDescent 423) is 2472/2048 of its em.
TEST(SkinFont, CellHeightGivesTahomasEm) {
  controls_test::EnsureApplication();
  if (SkinFontFamily() != QStringLiteral("Tahoma")) GTEST_SKIP() << "no Tahoma on this machine";
  struct Case {
    int cell, em;
  };
  for (const Case c : {Case{12, 10}, Case{16, 13}, Case{24, 20}, Case{29, 24}, Case{0, 1}}) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(testing::Message() << "cell " << c.cell << (bold ? " bold" : ""));
      const QFont font = SkinCellFont(c.cell, bold);
      EXPECT_EQ(font.pixelSize(), c.em);
      EXPECT_EQ(font.bold(), bold);
      EXPECT_EQ(SkinFont(c.em, bold).pixelSize(), c.em);  // an em size is taken as it is
    }
  }
}

}  // namespace
}  // namespace controls
