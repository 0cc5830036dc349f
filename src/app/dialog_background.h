// The "drag by any point of the background" behaviour the small borderless dialogs share.
#pragma once

#include <QPoint>

class QWidget;
class QMouseEvent;

namespace app {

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
