/*
 * Stores the cursor's offset from the window's frame corner on a left press, and while the left
 * button stays down moves the window so that offset is kept.
 */
#include "app/dialog_background.h"

#include <QMouseEvent>
#include <QWidget>

namespace app {

void BackgroundDrag::press(QWidget* window, QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  offset_ = event->globalPosition().toPoint() - window->frameGeometry().topLeft();
}

void BackgroundDrag::move(QWidget* window, QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) window->move(event->globalPosition().toPoint() - offset_);
}

}  // namespace app
