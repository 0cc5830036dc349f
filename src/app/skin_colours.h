// The few colours the windows paint themselves; they match the palette of the pictures
// (src/app/pictures/make_pictures.py), so change both together.
#pragma once

#include <QColor>

namespace app {

inline const QColor kInk(0x1e, 0x2a, 0x3d);
inline const QColor kMuted(0x6b, 0x78, 0x90);
inline const QColor kLine(0xcb, 0xd5, 0xe3);
inline const QColor kLineDark(0x9a, 0xa8, 0xbd);
inline const QColor kCard(0xff, 0xff, 0xff);
inline const QColor kWindow(0xf4, 0xf6, 0xfa);
inline const QColor kAccent(0x2f, 0x6f, 0xde);
inline const QColor kAccentSoft(0xdc, 0xe8, 0xfb);
inline const QColor kCaptionGrey(130, 130, 130);  // the bottom buttons' caption while the mouse is away

}  // namespace app
