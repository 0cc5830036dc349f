#include "app/dialog_background.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "app/skin_pictures.h"

namespace app {

void PaintDialogBackgroundStandIn(QWidget* dialog, QPainter& painter) {
  const int w = dialog->width();
  const int h = dialog->height();
  const qreal ratio = dialog->devicePixelRatioF();
  const QPixmap body = SkinPictures::instance().bitmap(176, ratio);
  const QPixmap strip = SkinPictures::instance().bitmap(175, ratio);
  if (!body.isNull()) {
    const int step = static_cast<int>(body.deviceIndependentSize().height());
    for (int y = 0; y < h && step > 0; y += step) painter.drawPixmap(QRect(0, y, w, step), body);
  }
  if (!strip.isNull()) painter.drawPixmap(QRect(0, 0, w, static_cast<int>(strip.deviceIndependentSize().height())), strip);
  painter.setPen(QColor(179, 179, 179));
  painter.drawLine(0, 0, w - 1, 0);
  painter.drawLine(0, 0, 0, h - 1);
  painter.setPen(QColor(96, 96, 96));
  painter.drawLine(w - 1, 0, w - 1, h - 1);
  painter.drawLine(0, h - 1, w - 1, h - 1);
}

void BackgroundDrag::press(QWidget* window, QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  offset_ = event->globalPosition().toPoint() - window->frameGeometry().topLeft();
}

void BackgroundDrag::move(QWidget* window, QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) window->move(event->globalPosition().toPoint() - offset_);
}

}  // namespace app
