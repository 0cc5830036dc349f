#include "controls/skin_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>
#include <cmath>
#include <map>
#include <utility>

namespace controls {
namespace {

const char* const kTahoma = "Tahoma";

// Where Debian's fonts-wine puts its Tahoma; fontconfig does not look there.
const char* const kTahomaFiles[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

bool installed(const char* family) {
  return QFontDatabase::families().contains(QString::fromLatin1(family), Qt::CaseInsensitive);
}

// Ascent and descent over the em, from the face's OS/2 table (usWinAscent and usWinDescent over
// unitsPerEm): the measure the window's pixel heights were given in. Faces without those tables
// fall back to the ascent and descent Qt reports.
struct CellPerEm {
  double ascent = 0, descent = 0;
};

CellPerEm cell_per_em(const QFont& font) {
  const QRawFont raw = QRawFont::fromFont(font);
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  if (os2.size() >= 78 && head.size() >= 20) {
    const auto u16 = [](const QByteArray& table, int offset) {
      return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(table.constData()) + offset);
    };
    const double units_per_em = u16(head, 18);
    const double ascent = u16(os2, 74), descent = u16(os2, 76);
    if (units_per_em > 0 && ascent + descent > 0) return {ascent / units_per_em, descent / units_per_em};
  }
  QFont probe(font);
  probe.setPixelSize(100);
  const QFontMetricsF metrics(probe);
  if (metrics.ascent() + metrics.descent() <= 0) return {0.8, 0.2};
  return {metrics.ascent() / 100.0, metrics.descent() / 100.0};
}

// Per family and weight; user-interface thread only.
const CellPerEm& cached_cell_per_em(const QFont& font) {
  static std::map<std::pair<QString, bool>, CellPerEm> ratios;
  const std::pair<QString, bool> key{font.family(), font.bold()};
  auto found = ratios.find(key);
  if (found == ratios.end()) {
    QFont probe(font);
    probe.setPixelSize(100);
    found = ratios.emplace(key, cell_per_em(probe)).first;
  }
  return found->second;
}

QFont family_font(const QString& family, int em_pixels, bool bold) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  // The fallback faces are wider than Tahoma; a condensed width keeps the texts inside the
  // rectangles they were laid out for.
  if (family.compare(QString::fromLatin1(kTahoma), Qt::CaseInsensitive) != 0) font.setStretch(QFont::Condensed);
  font.setPixelSize(em_pixels > 0 ? em_pixels : 1);
  font.setBold(bold);
  return font;
}

// The em, in whole pixels, of `family` (bold or not) whose cell is `cell_pixels` high.
int cell_em_pixels(const QString& family, bool bold, int cell_pixels) {
  if (cell_pixels <= 0) return 1;
  const CellPerEm& ratio = cached_cell_per_em(family_font(family, 100, bold));
  const long em = std::lround(cell_pixels / (ratio.ascent + ratio.descent));
  return em > 0 ? static_cast<int>(em) : 1;
}

}  // namespace

QString SkinFontFamily() {
  // Looked up once: the font database does not change while the program runs.
  static const QString family = [] {
    if (!installed(kTahoma))
      for (const char* file : kTahomaFiles) QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    for (const char* name : {kTahoma, "DejaVu Sans", "Liberation Sans", "Noto Sans", "FreeSans"}) {
      if (installed(name)) return QString::fromLatin1(name);
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return family;
}

QFont SkinFont(int em_pixels, bool bold) { return family_font(SkinFontFamily(), em_pixels, bold); }

QFont SkinCellFont(int cell_pixels, bool bold) {
  const QString family = SkinFontFamily();
  return family_font(family, cell_em_pixels(family, bold, cell_pixels), bold);
}

CellMetrics SkinCellMetrics(const QFont& font) {
  const CellPerEm& ratio = cached_cell_per_em(font);
  const double em = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
  const int ascent = static_cast<int>(std::lround(ratio.ascent * em));
  return {ascent, ascent + static_cast<int>(std::lround(ratio.descent * em))};
}

}  // namespace controls
