/*
 * Wraps the range slider geometry in a widget: it keeps the RangeValues, hands each setter, drag
 * step and arrow key to a geometry function, and emits RangeChanged for every note that comes
 * back. A press records the hit part and the grab offset. Moves feed that part's new centre to
 * drag_range, and the release clears the drag and sends the drag-ended note. Painting lays the
 * copied parent background and the four pictures into an off-screen pixmap and draws it in one
 * step.
 */
#include "controls/range_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/pictures.h"

namespace controls {

CRangeSlider::CRangeSlider(QWidget* parent) : QWidget(parent) {
  // Strong focus lets both a click and Tab give the slider the keyboard, which the arrow keys
  // need.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::ArrowCursor);
  channel_ = LoadPicture(kRangeChannelPicture);
  left_thumb_ = LoadPicture(kRangeLeftThumbPicture);
  right_thumb_ = LoadPicture(kRangeRightThumbPicture);
  bar_ = LoadPicture(kRangeBarPicture);
}

void CRangeSlider::SetLimits(double a, double b) {
  // SetLimits(10, 0) gives min 0 and max 10.
  values_.min = std::min(a, b);
  values_.max = std::max(a, b);
  // Each note returned by normalise_range is emitted before the repaint is queued.
  Notify(normalise_range(values_));
  update();
}

void CRangeSlider::SetThumbs(double left, double right) {
  // The values are stored as given, not ordered; normalise_range decides what follows.
  values_.left = left;
  values_.right = right;
  Notify(normalise_range(values_));
  update();
}

void CRangeSlider::GetThumbs(double& left, double& right) const {
  left = values_.left;
  right = values_.right;
}

RangeLayout CRangeSlider::Layout() const { return range_layout(values_, width(), height()); }

void CRangeSlider::ResetBackground() {
  background_ = QPixmap();
  update();
}

void CRangeSlider::Notify(const std::vector<RangeNote>& notes) {
  for (const RangeNote& n : notes) emit RangeChanged(n.part, n.drag_ended);
}

void CRangeSlider::CaptureBackground() {
  const qreal dpr = devicePixelRatioF();
  background_ = QPixmap(size() * dpr);
  // The pixmap is sized in device pixels with a matching ratio, so its logical size equals the
  // widget size that paintEvent compares.
  background_.setDevicePixelRatio(dpr);
  background_.fill(Qt::transparent);
  QWidget* parent = parentWidget();
  // Without a parent the background stays transparent.
  if (!parent) return;
  // The parent alone (its background and its own painting), not its children: this slider is one.
  parent->render(&background_, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
}

void CRangeSlider::paintEvent(QPaintEvent*) {
  // The copy is null after construction, a resize or ResetBackground, and is then taken again.
  if (background_.isNull() || background_.deviceIndependentSize().toSize() != size()) CaptureBackground();
  const RangeLayout l = Layout();
  const auto to_rect = [](const PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); };
  // Through an off-screen picture, so a drag never shows a half-drawn slider.
  const qreal dpr = devicePixelRatioF();
  QPixmap picture(size() * dpr);
  picture.setDevicePixelRatio(dpr);
  picture.fill(Qt::transparent);
  {
    QPainter p(&picture);
    p.drawPixmap(0, 0, background_);
    if (!channel_.isNull()) p.drawPixmap(to_rect(l.channel), channel_);
    // The thumbs are drawn at their natural size from the top; only their x comes from the layout.
    if (!left_thumb_.isNull()) p.drawPixmap(l.left_thumb.left, 0, left_thumb_);
    if (!right_thumb_.isNull()) p.drawPixmap(l.right_thumb.left, 0, right_thumb_);
    if (!bar_.isNull() && !l.bar.empty()) p.drawPixmap(to_rect(l.bar), bar_);
  }
  QPainter(this).drawPixmap(0, 0, picture);
}

void CRangeSlider::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  background_ = QPixmap();
}

void CRangeSlider::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // Focus and repaint happen for any button and any spot, before the checks below.
  update();
  // A press of another button, or any press while a drag is under way, starts nothing.
  if (event->button() != Qt::LeftButton || tracking_) return;
  const QPoint at = event->position().toPoint();
  const RangeLayout l = Layout();
  const int part = range_hit_part(l, at.x(), at.y());
  if (part == kRangeNoPart) return;
  const PixelPoint centre = range_part_centre(l, part);
  // Keeps the grab point's distance from the part's centre so the part does not jump. Pressing at
  // x 105 on a thumb centred at 100 gives 5, and a move to 125 then passes 120.
  click_offset_ = {at.x() - centre.x, at.y() - centre.y};
  tracked_part_ = part;
  tracking_ = true;  // Qt keeps sending this widget the mouse while the button is held
}

void CRangeSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking_) return;
  const int x = event->position().toPoint().x() - click_offset_.x;
  Notify(drag_range(values_, tracked_part_, x, range_pixel_length(width())));
  update();
}

void CRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
  // Only the left button ends a drag; other releases leave it running.
  if (!tracking_ || event->button() != Qt::LeftButton) return;
  tracking_ = false;
  // The release note is sent once per drag, even when the pointer never moved.
  const RangeNote note = range_release_note(tracked_part_);
  tracked_part_ = kRangeNoPart;
  emit RangeChanged(note.part, note.drag_ended);
  update();
}

void CRangeSlider::keyPressEvent(QKeyEvent* event) {
  const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
  // Ctrl+arrows and all other keys go to QWidget's own handling.
  if (!arrow || (event->modifiers() & Qt::ControlModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  Notify(range_arrow_key(values_, event->key() == Qt::Key_Right, event->modifiers() & Qt::ShiftModifier,
                         range_pixel_length(width())));
  update();
}

void CRangeSlider::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void CRangeSlider::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace controls
