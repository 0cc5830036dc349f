#include "controls/skin_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace controls {

QString SkinFontFamily() {
  // Looked up once: the font database does not change while the program runs.
  static const QString family = [] {
    const QStringList installed = QFontDatabase::families();
    for (const char* name : {"Tahoma", "DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"}) {
      if (installed.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) return QString::fromLatin1(name);
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return family;
}

QFont SkinFont(int pixel_size, bool bold) {
  QFont font(SkinFontFamily());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size > 0 ? pixel_size : 1);
  font.setBold(bold);
  return font;
}

}  // namespace controls
