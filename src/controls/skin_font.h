// The one font family of the skin: "Tahoma" where it is installed, else a clean sans-serif
// (DejaVu Sans, Liberation Sans, Noto Sans or whatever the system's sans-serif is). Sizes are in
// pixels, as the skin's layouts are measured in pixels. Needs a QGuiApplication.
#pragma once

#include <QFont>
#include <QString>

namespace controls {

// The family the skin writes with ("Tahoma" or the fallback chosen on this machine).
QString SkinFontFamily();

QFont SkinFont(int pixel_size, bool bold);

}  // namespace controls
