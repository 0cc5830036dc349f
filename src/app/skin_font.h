// The program's text face: "Tahoma" where installed, else the desktop's clean sans face.
#pragma once

#include <QFont>

namespace app {

// `pixels` high; bold when asked.
QFont SkinFont(int pixels, bool bold);

}  // namespace app
