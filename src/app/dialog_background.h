// STAND-IN for the controls library's small-dialog background painter (title strip over a tiled
// body, two-colour frame) and the "drag by any point" behaviour the small dialogs share.
#pragma once

#include <QPoint>

class QPainter;
class QWidget;
class QMouseEvent;

namespace app {

void PaintDialogBackgroundStandIn(QWidget* dialog, QPainter& painter);

// Moves a frameless window with the mouse from any point of its background.
class BackgroundDrag {
 public:
  void press(QWidget* window, QMouseEvent* event);
  void move(QWidget* window, QMouseEvent* event);
  void release() { dragging_ = false; }

 private:
  bool dragging_ = false;
  QPoint offset_;
};

}  // namespace app
