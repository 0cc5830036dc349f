#include "app/skin_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace app {

QFont SkinFont(int pixels, bool bold) {
  QFont font;
  static const bool have_tahoma = QFontDatabase::families().contains(QStringLiteral("Tahoma"));
  if (have_tahoma) {
    font.setFamily(QStringLiteral("Tahoma"));
  } else {
    // The usual fallback face is wider than Tahoma; a condensed width keeps the labels inside
    // the rectangles they were laid out for.
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStretch(QFont::Condensed);
  }
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace app
