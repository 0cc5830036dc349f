// The application icon (the taskbar's, the window manager's and the minimised window's), rendered
// from the program's SVG at every size a desktop asks for, so that no size is a blurred scale of
// another. Needs a QGuiApplication.
#pragma once

#include <QIcon>

namespace app {

QIcon ApplicationIcon();

}  // namespace app
