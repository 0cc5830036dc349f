// The one font family of the skin: "Tahoma" where it is installed, else a clean sans-serif
// (DejaVu Sans, Liberation Sans, Noto Sans or whatever the system's sans-serif is). Debian's
// fonts-wine ships Tahoma outside the folders fontconfig scans; the first call registers it with
// the application when it is there. Needs a QGuiApplication.
//
// Two ways to size a face, because the window's texts were laid out with both:
//  - SkinFont(em_pixels): the em is that many pixels. A dialog font of N points at 96 dpi asks
//    for N * 4 / 3 (Tahoma 8 is 11, Arial 9 is 12).
//  - SkinCellFont(cell_pixels): the whole character cell, ascent plus descent as the face's
//    Windows metrics give them, is that many pixels. "Tahoma 12 pixels high" is a cell of 12,
//    which is an em of 10: the labels and captions were fitted to that size.
#pragma once

#include <QFont>
#include <QString>

namespace controls {

// The family the skin writes with ("Tahoma" or the fallback chosen on this machine).
QString SkinFontFamily();

QFont SkinFont(int em_pixels, bool bold);

QFont SkinCellFont(int cell_pixels, bool bold);

// A face's lines measured by its cell: the baseline `ascent` pixels below the top of a line and
// lines `height` pixels tall. Qt's own metrics use the typographic ascent, which puts Tahoma's
// baseline two pixels higher, so a line written at the top of a label would lose its top row.
struct CellMetrics {
  int ascent = 0;
  int height = 0;
};
CellMetrics SkinCellMetrics(const QFont& font);

}  // namespace controls
