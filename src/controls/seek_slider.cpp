/*
 * Wraps a horizontal QSlider so that it paints its channel from two pictures split at the thumb.
 * It carries a separate thumb widget, which is moved onto the style's handle after every slider
 * change and resize. User actions become Scrolled only after the value settles: OnAction either
 * emits at once or sets action_pending_, which sliderChange consumes. The percent tooltip is
 * refreshed after mouse moves, releases and the thumb's own handled mouse events.
 */
#include "controls/seek_slider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

namespace controls {

CSeekSlider::CSeekSlider(QWidget* parent, int thumb_top) : QSlider(Qt::Horizontal, parent), thumb_top_(thumb_top) {
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  setRange(0, 100);
  connect(this, &QAbstractSlider::actionTriggered, this, &CSeekSlider::OnAction);
  // The end of a drag reports the final value even when no step changed it.
  connect(this, &QAbstractSlider::sliderReleased, this, [this] { emit Scrolled(value()); });
}

void CSeekSlider::SetThumbBitmap(int number, int frame_width, int frame_height) {
  // A second call is ignored, keeping the first thumb and its pictures.
  if (thumb_) return;
  thumb_ = new CSliderThumb(this);
  thumb_->SetStrip(BitmapStrip(number, frame_width, frame_height));
  connect(thumb_, &CSliderThumb::MouseHandled, this, &CSeekSlider::UpdateTip);
  thumb_->show();
  PlaceThumb();
  UpdateTip();
}

void CSeekSlider::SetChannelBitmaps(int right_of_thumb, int left_of_thumb) {
  right_strip_ = BitmapStrip(right_of_thumb, 0, 0);
  left_strip_ = BitmapStrip(left_of_thumb, 0, 0);
  // An empty left picture leaves the slider's size unchanged.
  if (!left_strip_.size().isEmpty()) resize(left_strip_.size());
  update();
}

QRect CSeekSlider::HandleRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

QRect CSeekSlider::ThumbRect() const {
  if (!thumb_) return {};
  const QRect handle = HandleRect();
  const PixelRect r = seek_thumb_rect(handle.left(), handle.width(), thumb_->width(), thumb_->height(), thumb_top_);
  return QRect(r.left, r.top, r.width(), r.height());
}

void CSeekSlider::PlaceThumb() {
  if (thumb_) thumb_->move(ThumbRect().topLeft());
}

void CSeekSlider::UpdateTip() {
  const QString text = QString::fromStdString(seek_tooltip_text(value(), maximum()));
  setToolTip(text);
  if (thumb_) thumb_->setToolTip(text);
}

void CSeekSlider::OnAction(int) {
  // The new position is set but not yet the value; the value follows at once unless it is the
  // same, in which case the user still gets the notification.
  if (sliderPosition() == value()) {
    emit Scrolled(value());
  } else {
    action_pending_ = true;
  }
}

void CSeekSlider::sliderChange(SliderChange change) {
  QSlider::sliderChange(change);
  PlaceThumb();
  // Only a value change that follows a user action emits, so setValue alone never sends Scrolled.
  if (change == SliderValueChange && action_pending_) {
    action_pending_ = false;
    emit Scrolled(value());
  }
}

void CSeekSlider::paintEvent(QPaintEvent* event) {
  if (left_strip_.empty() || right_strip_.empty()) {
    QSlider::paintEvent(event);
    return;
  }
  const QRect thumb = ThumbRect();
  // Without a thumb ThumbRect is empty at 0, so the whole channel comes from the right-of-thumb
  // picture.
  const ChannelSplit split = seek_channel_split({thumb.left(), thumb.top(), thumb.left() + thumb.width(),
                                                 thumb.top() + thumb.height()},
                                                width(), height());
  QPainter p(this);
  left_strip_.DrawArea(p, split.left);
  right_strip_.DrawArea(p, split.right);
}

// Accepting the event keeps the value still and stops the wheel reaching the parent.
void CSeekSlider::wheelEvent(QWheelEvent* event) { event->accept(); }

void CSeekSlider::mouseMoveEvent(QMouseEvent* event) {
  // The base class moves the value first, so the tip shows the new position.
  QSlider::mouseMoveEvent(event);
  UpdateTip();
}

void CSeekSlider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  UpdateTip();
}

void CSeekSlider::resizeEvent(QResizeEvent* event) {
  QSlider::resizeEvent(event);
  PlaceThumb();
}

}  // namespace controls
