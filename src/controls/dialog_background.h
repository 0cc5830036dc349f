// PaintDialogBackground: the look of the small dialogs (message box, about dialog). Call it first
// thing from the dialog's paintEvent:
//
//   void CMessageBoxDialog::paintEvent(QPaintEvent*) {
//     QPainter p(this);
//     controls::PaintDialogBackground(*this, p);
//   }
//
// Paints the whole client area: the body tile (skin table) stretched to the width and repeated
// downwards, the title strip over its top, and a frame light at the top and left, dark at the right
// and bottom. Missing pictures leave their part unpainted.
#pragma once

#include <QPainter>
#include <QWidget>

namespace controls {

void PaintDialogBackground(const QWidget& dialog, QPainter& painter);

}  // namespace controls
