/*
 * Shows one frame of its strip and forwards mouse input to its parent. SetStrip sizes the widget
 * to one frame and resets it to the normal frame. Enter, leave, press and release each pick the
 * next frame through the thumb_frame_on_* helpers, from the pressed_ latch and the strip's frame
 * count. Every mouse event then goes through Forward, which re-sends it to the parent in the
 * parent's coordinates and emits MouseHandled.
 */
#include "controls/slider_thumb.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace controls {

CSliderThumb::CSliderThumb(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // Mouse tracking delivers moves with no button held, so even plain hovering reaches the parent
  // through Forward.
  setMouseTracking(true);
}

void CSliderThumb::SetStrip(BitmapStrip strip) {
  strip_ = std::move(strip);
  resize(strip_.frame_size());
  SetFrame(kThumbNormal);
}

void CSliderThumb::SetFrame(int frame) {
  // Setting the same frame again is ignored, so repeated enters or presses cause no extra
  // repaints.
  if (frame == frame_) return;
  frame_ = frame;
  update();
}

void CSliderThumb::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The black fill goes down first, so any part of the widget the frame does not cover shows
  // black.
  p.fillRect(rect(), Qt::black);
  strip_.DrawFrame(p, QPoint(0, 0), frame_);
}

void CSliderThumb::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  SetFrame(thumb_frame_on_enter(pressed_, strip_.frame_count()));
}

void CSliderThumb::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  SetFrame(thumb_frame_on_leave(pressed_, strip_.frame_count()));
}

void CSliderThumb::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The frame is chosen from pressed_ as it stood before this press. In toggle mode pressed_
    // flips only afterwards, so the release handler sees the new state.
    SetFrame(thumb_frame_on_press(pressed_, strip_.frame_count()));
    if (toggle_) pressed_ = !pressed_;
  }
  Forward(event);
}

// A double click acts as a second press, so a quick second click still changes the frame and
// toggles.
void CSliderThumb::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void CSliderThumb::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    SetFrame(thumb_frame_on_release(pressed_, strip_.frame_count(), frame_));
  Forward(event);
}

void CSliderThumb::mouseMoveEvent(QMouseEvent* event) { Forward(event); }

void CSliderThumb::Forward(QMouseEvent* event) {
  QWidget* parent = parentWidget();
  if (forward_ && parent) {
    // The event position is thumb-local, and adding pos() converts it to parent coordinates. For
    // example, (3,4) on a thumb at (50,10) reaches the parent as (53,14).
    const QPointF local = event->position() + QPointF(pos());
    QMouseEvent copy(event->type() == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : event->type(), local,
                     event->scenePosition(), event->globalPosition(), event->button(), event->buttons(),
                     event->modifiers());
    QCoreApplication::sendEvent(parent, &copy);
  }
  // Emitted even when forwarding is off or there is no parent.
  emit MouseHandled();
}

}  // namespace controls
