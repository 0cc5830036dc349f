/*
 * Implements the pop-up list window. Open measures every item with the box's font through
 * measure_drop_list, places the window through drop_list_position within the box's screen, sets up
 * the scroll bar and the arced mask, and starts the fade. The layout, scroll offset and
 * highlighted index are shared by painting, hit-testing and the key handlers. The offset changes
 * either from keys, with ScrollHighlightIntoView also moving the scroll bar, or from the scroll
 * bar's custom event. Choosing an item always goes through the box's UserSelect and CloseList, and
 * CloseList calls Close.
 */
#include "controls/skin_combo_drop_list.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QScreen>

#include "controls/drop_list_scroll_bar.h"
#include "controls/pictures.h"
#include "controls/skin_combo_box.h"

namespace controls {
namespace {

QRect ToQt(const PixelRect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// One-pixel outline: top and left in `top_left`, right and bottom in `bottom_right`.
void Frame(QPainter& p, const QRect& r, const QColor& top_left, const QColor& bottom_right) {
  // An empty rectangle draws nothing, which also keeps the widths below from going negative.
  if (r.width() <= 0 || r.height() <= 0) return;
  // The top and left lines stop one pixel short while the right and bottom lines run full length,
  // so the bottom-right colour takes the top-right and bottom-left corners. For a 10×4 rectangle
  // at the origin, the top line covers x 0–8 and the right line covers y 0–3.
  p.fillRect(r.x(), r.y(), r.width() - 1, 1, top_left);
  p.fillRect(r.x(), r.y(), 1, r.height() - 1, top_left);
  p.fillRect(r.x() + r.width() - 1, r.y(), 1, r.height(), bottom_right);
  p.fillRect(r.x(), r.y() + r.height() - 1, r.width(), 1, bottom_right);
}

QPainterPath ArcedRect(const QRectF& r) {
  QPainterPath path;
  // Both the window mask and the painted frame use this 5-pixel corner radius.
  path.addRoundedRect(r, 5, 5);
  return path;
}

}  // namespace

CSkinComboDropList::CSkinComboDropList(CSkinComboBox* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), owner_(owner) {
  // The window class name the box's focus rule recognises.
  setObjectName(QStringLiteral("SkComboWindowClass"));
  // The list is shown without activation so the box keeps the focus and forwards its keys here.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  setCursor(Qt::ArrowCursor);
  // The scroll bar stays hidden until Open finds that the items do not fit.
  scroll_bar_ = new CDropListScrollBar(this);
  scroll_bar_->hide();
  fade_timer_.setInterval(kFadeIntervalMs);
  connect(&fade_timer_, &QTimer::timeout, this, &CSkinComboDropList::FadeStep);
}

bool CSkinComboDropList::Open() {
  // Reopening closes the list first, stopping any fade in progress before the state is rebuilt.
  if (open_) Close();
  setFont(owner_->font());
  const QFontMetrics fm(owner_->font());
  item_count_ = owner_->count();
  std::vector<TextSize> sizes;
  sizes.reserve(static_cast<size_t>(item_count_));
  // Each item is measured by its text advance and the font's full height.
  for (int i = 0; i < item_count_; ++i) sizes.push_back({fm.horizontalAdvance(owner_->itemText(i)), fm.height()});
  layout_ = measure_drop_list(sizes, owner_->DropHeight(), owner_->width());

  const QPoint origin = owner_->mapToGlobal(QPoint(0, 0));
  QScreen* screen = owner_->screen();
  // Without a screen, a 65536-pixel square stands in as the area, so placement is effectively
  // unlimited.
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
  const PixelPoint at = drop_list_position({origin.x(), origin.y(), owner_->width(), owner_->height()},
                                           owner_->height(), layout_.width, layout_.height,
                                           {area.x(), area.y(), area.width(), area.height()});
  setGeometry(at.x, at.y, layout_.width, layout_.height);

  if (layout_.needs_scroll_bar) {
    // The bar is 10 pixels wide, 3 pixels in from the right edge and inset 3 pixels top and
    // bottom.
    scroll_bar_->setGeometry(layout_.width - 13, 3, 10, layout_.height - 6);
    // Counts go to the bar scaled by 100, starting at 0: 12 items with 5 visible become 1200 and
    // 500.
    scroll_bar_->Setup(item_count_ * 100, layout_.visible_count * 100, 0, owner_->ListTexture());
    scroll_bar_->show();
  } else {
    scroll_bar_->hide();
  }

  open_ = true;
  highlighted_ = -1;
  scroll_offset_ = 0;
  // The move counter is reset so the pointer's resting position does not pick an item the moment
  // the list appears.
  ignore_moves_ = kIgnoredMoves;
  // The mask comes from a rounded rectangle one pixel wider and taller than the window.
  const QPainterPath shape = ArcedRect(QRectF(0, 0, layout_.width + 1, layout_.height + 1));
  setMask(QRegion(shape.toFillPolygon().toPolygon()));

  // The fade starts fully transparent and adds 20 every 20 ms. After 12 ticks it reaches 240, and
  // the 13th tick clamps to 255 and stops, about 260 ms in all.
  if (owner_->FadesIn()) {
    alpha_ = 0;
    setWindowOpacity(0.0);
    fade_timer_.start();
  } else {
    alpha_ = 255;
    setWindowOpacity(1.0);
  }
  show();
  return true;
}

void CSkinComboDropList::Close() {
  // The timer is stopped first so a fade cut short does not keep changing the hidden window's
  // opacity.
  fade_timer_.stop();
  hide();
  open_ = false;
  highlighted_ = -1;
}

void CSkinComboDropList::FadeStep() {
  if (alpha_ + kFadeStep > 255) {
    alpha_ = 255;
    fade_timer_.stop();
  } else {
    alpha_ += kFadeStep;
  }
  setWindowOpacity(alpha_ / 255.0);
}

QRect CSkinComboDropList::ItemRect(int index) const {
  // Out-of-range indexes, −1 included, give an empty QRect, which RepaintItem skips as invalid.
  if (index < 0 || index >= static_cast<int>(layout_.items.size())) return {};
  // Layout rectangles are unscrolled, so the offset is subtracted to give on-screen positions.
  return ToQt(layout_.items[static_cast<size_t>(index)]).translated(0, -scroll_offset_);
}

QRect CSkinComboDropList::ColumnRect() const {
  if (layout_.items.empty()) return {};
  const PixelRect& first = layout_.items.front();
  // The column spans the items' horizontal extent, taken from the first item, inset 3 pixels top
  // and bottom.
  return QRect(first.left, 3, first.width(), height() - 6);
}

int CSkinComboDropList::ItemAt(QPoint point) const {
  // Every item is tested, including scrolled-out ones, but their shifted rectangles fall outside
  // the window.
  for (int i = 0; i < static_cast<int>(layout_.items.size()); ++i) {
    if (ItemRect(i).contains(point)) return i;
  }
  return -1;
}

void CSkinComboDropList::RepaintItem(int index) {
  const QRect r = ItemRect(index);
  if (r.isValid()) update(r);
}

void CSkinComboDropList::MoveHighlight(int index) {
  const int old = highlighted_;
  highlighted_ = index;
  // Both the old and the new item are repainted; either may be −1, which repaints nothing.
  RepaintItem(old);
  RepaintItem(highlighted_);
}

void CSkinComboDropList::ScrollHighlightIntoView() {
  const int offset = scroll_into_view(layout_.item_step, scroll_offset_, highlighted_, layout_.visible_count);
  // An unchanged offset means the highlight is already visible, so there is no repaint.
  if (offset == scroll_offset_) return;
  scroll_offset_ = offset;
  if (layout_.needs_scroll_bar) scroll_bar_->ShowValue(scroll_value_for_offset(offset, layout_.item_step));
  update(ColumnRect());
}

void CSkinComboDropList::KeyEnter() {
  // Closing goes through the box so it repaints; with nothing highlighted, Enter just closes.
  if (highlighted_ >= 0) owner_->UserSelect(highlighted_);
  owner_->CloseList();
}

void CSkinComboDropList::KeyEscape() {
  owner_->CloseList();
  owner_->update();
}

void CSkinComboDropList::KeyUp() {
  // An empty list has nothing to highlight.
  if (item_count_ <= 0) return;
  MoveHighlight(wrap_previous(highlighted_, item_count_));
  // After a key, the next three mouse moves are dropped so the pointer resting where it was does
  // not take the highlight back.
  ignore_moves_ = kIgnoredMoves;
  ScrollHighlightIntoView();
}

void CSkinComboDropList::KeyDown() {
  if (item_count_ <= 0) return;
  MoveHighlight(wrap_next(highlighted_, item_count_));
  ignore_moves_ = kIgnoredMoves;
  ScrollHighlightIntoView();
}

void CSkinComboDropList::mouseMoveEvent(QMouseEvent* event) {
  if (ignore_moves_ > 0) {
    --ignore_moves_;
    return;
  }
  const int index = ItemAt(event->position().toPoint());
  // A pointer outside every item keeps the current highlight.
  if (index >= 0 && index != highlighted_) MoveHighlight(index);
}

void CSkinComboDropList::ChooseAt(QPoint point) {
  const int index = ItemAt(point);
  // A click outside the items leaves the list open.
  if (index < 0) return;
  owner_->UserSelect(index);
  owner_->CloseList();
}

void CSkinComboDropList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ChooseAt(event->position().toPoint());
}

void CSkinComboDropList::mouseReleaseEvent(QMouseEvent* event) {
  // A press on an item has already closed the list, so open_ stops its release from choosing
  // again. A press elsewhere followed by a release on an item still chooses that item.
  if (event->button() == Qt::LeftButton && open_) ChooseAt(event->position().toPoint());
}

void CSkinComboDropList::customEvent(QEvent* event) {
  // Only the scroll bar's events matter; their value is converted back to a pixel offset.
  if (event->type() != kDropListScrollEvent) return;
  scroll_offset_ = scroll_offset_for_value(static_cast<DropListScrollEvent*>(event)->value(), layout_.item_step);
  update(ColumnRect());
}

void CSkinComboDropList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect client = rect();
  const QPixmap& texture = owner_->ListTexture();
  const int w = client.width();
  const int h = client.height();

  p.save();
  // The background is tiled inside a one-pixel inset, leaving the edge to the arced frame.
  p.setClipRect(client.adjusted(1, 1, -1, -1));
  if (!texture.isNull()) p.drawTiledPixmap(client, texture);
  p.restore();

  // Arced frame, light on the top and left, darker on the right and bottom.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPainterPath frame = ArcedRect(QRectF(client).adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(owner_->FrameColorA());
  p.drawPath(frame);
  // The triangle below the diagonal from the top-right to the bottom-left corner limits the second
  // pass, so the right and bottom halves of the frame are recoloured with colour B.
  p.setClipRegion(QRegion(QPolygon({QPoint(w, 0), QPoint(w, h), QPoint(0, h)})));
  p.setPen(owner_->FrameColorB());
  p.drawPath(frame);
  p.restore();

  if (layout_.items.empty()) return;
  const QRect column = ColumnRect();
  if (!texture.isNull()) {
    const int th = PictureSize(texture).height();
    // Starting the tiles at the offset modulo the texture height makes the texture scroll with the
    // items.
    p.drawTiledPixmap(column, texture, QPoint(0, th > 0 ? scroll_offset_ % th : 0));
  }
  // The colours are swapped relative to the outer frame, light at the bottom-right.
  Frame(p, column, owner_->FrameColorB(), owner_->FrameColorA());

  // With the scroll bar, text stops 15 pixels from the right, clear of the bar; without it, 5
  // pixels.
  const int right = layout_.needs_scroll_bar ? w - 15 : w - 5;
  const QRect clip(0, 4, right, h - 8);
  p.setClipRect(clip);
  p.setFont(font());
  const QPixmap& highlight = owner_->HighlightTexture();
  for (int i = 0; i < item_count_ && i < static_cast<int>(layout_.items.size()); ++i) {
    const QRect r = ItemRect(i);
    // Items outside the text clip are skipped entirely.
    if (!r.intersects(clip)) continue;
    const QString text = owner_->itemText(i);
    if (i == highlighted_) {
      // The highlight fill is one pixel shorter at the top and bottom, and its text sits one pixel
      // further right and down than a plain item's.
      const QRect fill = r.adjusted(0, 1, 0, -1);
      if (!highlight.isNull()) p.drawTiledPixmap(fill, highlight);
      Frame(p, fill, owner_->FrameColorB(), owner_->FrameColorA());
      p.setPen(owner_->HighlightTextColor());
      p.drawText(QRect(r.left() + 3, r.top() + 2, r.width() - 3, r.height()),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    } else {
      p.setPen(owner_->ItemTextColor());
      p.drawText(QRect(r.left() + 2, r.top() + 1, r.width() - 2, r.height()),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
  }
}

}  // namespace controls
