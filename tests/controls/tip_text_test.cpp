/*
 * Checks WrapTipText, which breaks tip text into lines no wider than a pixel limit in a given
 * font. The long sentence must wrap into more than two lines, each within 200 pixels, without
 * losing or reordering words. Text that already fits and existing line feeds are left alone, and a
 * single word wider than the limit keeps all its characters.
 */
#include "controls/tip_text.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStringList>

#include "controls/skin_font.h"
#include "widget_test_support.h"

namespace controls {
namespace {

TEST(WrapTipText, NoLineWiderThanTheLimit) {
  controls_test::EnsureApplication();
  const QFont font = SkinFont(12, false);
  const QString words = QStringLiteral(
      "Converts every ticked title and chapter of the disc into an MP4 file in the output folder, "
      "one after the other, and shows the progress of each in its own window");
  const QString wrapped = WrapTipText(words, font, 200);
  const QStringList lines = wrapped.split(QLatin1Char('\n'));
  EXPECT_GT(lines.size(), 2);
  const QFontMetrics fm(font);
  for (const QString& line : lines) EXPECT_LE(fm.horizontalAdvance(line), 200) << line.toStdString();
  // simplified() folds every run of whitespace, including the inserted line feeds, into one space,
  // so equality proves that only the breaks changed.
  EXPECT_EQ(wrapped.simplified(), words.simplified()) << "no word lost or reordered";
}

TEST(WrapTipText, ShortTextAndLineFeedsStay) {
  controls_test::EnsureApplication();
  const QFont font = SkinFont(12, false);
  // With no width argument the function's default limit applies. These short texts fit it and come
  // back unchanged.
  EXPECT_EQ(WrapTipText(QStringLiteral("Open a disc"), font), QStringLiteral("Open a disc"));
  EXPECT_EQ(WrapTipText(QStringLiteral("one\n\ntwo"), font), QStringLiteral("one\n\ntwo"));
  const QString long_word(80, QLatin1Char('W'));
  // Whether or not the 80-character word is broken, removing the line feeds must give back the
  // word whole.
  EXPECT_EQ(WrapTipText(long_word, font, 50).remove(QLatin1Char('\n')), long_word);
}

}  // namespace
}  // namespace controls
