/*
 * The drop list's scroll bar keeps a DropScrollBar (range, page, value) and leaves clamping, thumb
 * placement, hit testing and drag mapping to the combo_geometry functions. Changes the user makes
 * go through SetValue, which posts a DropListScrollEvent to the parent drop list; ShowValue only
 * repaints, for when the list scrolled itself. A thumb drag records the global pointer y and the
 * starting value on press, maps each move's offset to a value, and ends on left release.
 */
#include "controls/drop_list_scroll_bar.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace controls {
namespace {

// One-pixel bevel inside r: top and left in top_left, then right and bottom in bottom_right, drawn
// last so they own the far corners.
void Frame(QPainter& p, const QRect& r, const QColor& top_left, const QColor& bottom_right) {
  if (r.width() <= 0 || r.height() <= 0) return;
  p.fillRect(r.x(), r.y(), r.width() - 1, 1, top_left);
  p.fillRect(r.x(), r.y(), 1, r.height() - 1, top_left);
  p.fillRect(r.x() + r.width() - 1, r.y(), 1, r.height(), bottom_right);
  p.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, bottom_right);
}

}  // namespace

CDropListScrollBar::CDropListScrollBar(QWidget* drop_list) : QWidget(drop_list) { setFocusPolicy(Qt::NoFocus); }

void CDropListScrollBar::Setup(int range, int page, int value, const QPixmap& texture) {
  bar_.range = range;
  bar_.page = page;
  // Clamps against the range and page assigned just above, so these assignments must come first.
  bar_.value = clamp_scroll_value(bar_, value);
  texture_ = texture;
  dragging_ = false;
  update();
}

void CDropListScrollBar::SetValue(int value) {
  bar_.value = clamp_scroll_value(bar_, value);
  // Posted rather than sent, so the list sees the value on a later pass of the event loop; Qt owns
  // the posted event.
  if (QWidget* list = parentWidget()) QCoreApplication::postEvent(list, new DropListScrollEvent(bar_.value));
  update();
}

void CDropListScrollBar::ShowValue(int value) {
  bar_.value = clamp_scroll_value(bar_, value);
  update();
}

void CDropListScrollBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = width();
  const int h = height();
  // The texture lines up with the drop list's own tiling around the bar.
  if (!texture_.isNull()) p.drawTiledPixmap(rect(), texture_, pos());
  Frame(p, rect(), light_, dark_);

  const int t = scroll_thumb_top(bar_, h);
  const int l = scroll_thumb_length(bar_, h);
  // The thumb box starts one pixel below t and is l + 9 tall: t 20 and l 30 cover rows 21 to 59.
  const QRect thumb(0, t + 1, w, l + 9);
  if (!texture_.isNull()) p.drawTiledPixmap(thumb.adjusted(1, 1, -1, -1), texture_, pos() + thumb.topLeft());
  // While dragging the bevel colours swap, so the thumb looks pressed.
  Frame(p, thumb, dragging_ ? dark_ : light_, dragging_ ? light_ : dark_);
  const int grip = t + l / 2 + 5;
  for (int i = 0; i < 6; ++i) p.fillRect(QRect(2, grip - 3 + i, w - 4, 1), i % 2 == 0 ? light_ : dark_);
}

void CDropListScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int y = event->position().toPoint().y();
  switch (scroll_hit(bar_, height(), y)) {
    case ScrollHit::kPageDown:
      SetValue(bar_.value + bar_.page);
      break;
    case ScrollHit::kThumb:
      dragging_ = true;
      drag_start_y_ = event->globalPosition().toPoint().y();
      drag_start_value_ = bar_.value;
      update();
      break;
    case ScrollHit::kPageUp:
      SetValue(bar_.value - bar_.page);
      break;
  }
}

void CDropListScrollBar::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const int dy = event->globalPosition().toPoint().y() - drag_start_y_;
  const int value = scroll_drag_value(bar_, height(), drag_start_value_, dy);
  // Unchanged values are skipped so the list is not sent redundant events.
  if (value != bar_.value) SetValue(value);
}

void CDropListScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  update();
}

void CDropListScrollBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_PageUp) {
    SetValue(bar_.value - bar_.page);
  } else if (event->key() == Qt::Key_PageDown) {
    SetValue(bar_.value + bar_.page);
  } else if (QWidget* list = parentWidget()) {
    // Sent synchronously as a fresh event that carries only type, key, modifiers and text.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QCoreApplication::sendEvent(list, &copy);
  }
}

}  // namespace controls
