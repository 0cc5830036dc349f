/*
 * A skinned scroll bar, horizontal or vertical, that drives a ListScrollTarget through its scroll
 * position, limit, line step and page step. Pictures and sizes come from the skin table, with
 * fallbacks. A ListBarLayout (bar length, arrow sizes, thumb length) and the list_bar functions
 * map between pixels and list positions. Pressing the thumb starts a drag that scrolls the list on
 * each move, and pressing an arrow starts a repeat timer; arrow and page clicks act on release.
 * Refresh copies the list's position into thumb_start_ except while dragging.
 */
#include "controls/list_scroll_bar.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/pictures.h"
#include "controls/skin_table.h"

namespace controls {
namespace {

// The picture's length along the bar, or `fallback` when there is no picture.
int LengthAlong(const QPixmap& pixmap, Qt::Orientation orientation, int fallback) {
  const QSize size = PictureSize(pixmap);
  const int length = orientation == Qt::Horizontal ? size.width() : size.height();
  // A picture with no length along the bar uses the fallback.
  return length > 0 ? length : fallback;
}

}  // namespace

CListScrollBar::CListScrollBar(Qt::Orientation orientation, ListScrollTarget* list, QWidget* parent)
    : QWidget(parent), orientation_(orientation), list_(list) {
  setFocusPolicy(Qt::NoFocus);
  const SkinTable& skin = Skin();
  if (orientation_ == Qt::Horizontal) {
    // The table holds 162, 163, 164, 165 in that order.
    thumb_ = skin.hscroll_pictures[0];
    second_arrow_ = skin.hscroll_pictures[1];
    track_ = skin.hscroll_pictures[2];
    first_arrow_ = skin.hscroll_pictures[3];
    background_ = skin.hscroll_color;
    // Table sizes of zero or less fall back to 16 pixels.
    first_size_ = skin.hscroll_sizes[0] > 0 ? skin.hscroll_sizes[0] : 16;
    second_size_ = skin.hscroll_sizes[1] > 0 ? skin.hscroll_sizes[1] : 16;
    // The thumb picture's own length wins; 75 is used only when both the picture and the table
    // give no size.
    thumb_size_ = LengthAlong(thumb_, orientation_, skin.hscroll_sizes[6] > 0 ? skin.hscroll_sizes[6] : 75);
  } else {
    // The table holds 167, 168, 169, 170, 172 in that order.
    first_arrow_ = skin.vscroll_pictures[0];
    track_ = skin.vscroll_pictures[1];
    thumb_ = skin.vscroll_pictures[2];
    second_arrow_ = skin.vscroll_pictures[3];
    corner_ = skin.vscroll_pictures[4];
    background_ = skin.vscroll_color;
    first_size_ = skin.vscroll_sizes[0] > 0 ? skin.vscroll_sizes[0] : 16;
    second_size_ = skin.vscroll_sizes[1] > 0 ? skin.vscroll_sizes[1] : 16;
    corner_size_ = skin.vscroll_sizes[2] > 0 ? skin.vscroll_sizes[2] : 16;
    thumb_size_ = LengthAlong(thumb_, orientation_, skin.vscroll_sizes[8] > 0 ? skin.vscroll_sizes[8] : 75);
  }
  // A skin without a valid colour gets a fixed fallback.
  if (!background_.isValid()) background_ = QColor(74, 82, 107);
  // The timer repeats; RepeatTick switches it from the first delay to the repeat rate.
  repeat_.setSingleShot(false);
  connect(&repeat_, &QTimer::timeout, this, &CListScrollBar::RepeatTick);
}

int CListScrollBar::BarLength() const {
  // The corner square at the end is not part of the bar: height 200 and corner 16 give length 184.
  return (orientation_ == Qt::Horizontal ? width() : height()) - corner_size_;
}

ListBarLayout CListScrollBar::Layout() const { return {BarLength(), first_size_, second_size_, thumb_size_}; }

void CListScrollBar::Refresh() {
  // While dragging, thumb_start_ follows the pointer and is not overwritten from the list's
  // position.
  if (!dragging_ && list_) thumb_start_ = list_thumb_start(Layout(), list_->ScrollPosition(orientation_),
                                                          list_->ScrollLimit(orientation_));
  update();
}

void CListScrollBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
  const ListBarLayout bar = Layout();
  const bool horizontal = orientation_ == Qt::Horizontal;
  const int thick = horizontal ? height() : width();
  auto piece = [&](int start, int length, int across_offset = 0) {
    return horizontal ? QRect(start, across_offset, length, thick) : QRect(across_offset, start, thick - across_offset, length);
  };
  const int track_start = bar.first_arrow;
  // Length 184 with 16-pixel arrows puts the track from 16 to 168.
  const int track_end = bar.length - bar.second_arrow;
  if (!track_.isNull() && track_end > track_start) p.drawPixmap(piece(track_start, track_end - track_start), track_);
  if (!first_arrow_.isNull()) p.drawPixmap(piece(0, bar.first_arrow), first_arrow_);
  if (!second_arrow_.isNull()) p.drawPixmap(piece(track_end, bar.second_arrow), second_arrow_);
  // The corner is drawn just past bar.length, in the part BarLength leaves out.
  if (!corner_.isNull() && corner_size_ > 0) p.drawPixmap(piece(bar.length, corner_size_), corner_);
  const int limit = list_ ? list_->ScrollLimit(orientation_) : 0;
  // No thumb when the list cannot scroll in this direction.
  if (limit > 0 && !thumb_.isNull()) {
    // During a drag the thumb is painted where the pointer put it, not where the list position
    // maps.
    const int start = dragging_ ? thumb_start_
                                : list_thumb_paint_start(bar, list_->ScrollPosition(orientation_), limit);
    // The vertical thumb sits one pixel in from the left edge.
    const QRect r = horizontal ? QRect(start, 0, bar.thumb, thick) : QRect(1, start, thick - 1, bar.thumb);
    p.drawPixmap(r, thumb_);
  }
}

void CListScrollBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !list_) return;
  // The bar itself takes no focus, so focus goes to the list.
  list_->FocusList();
  const int limit = list_->ScrollLimit(orientation_);
  // Hit testing uses thumb_start_ from the last Refresh or drag move.
  const ListBarHit hit = list_bar_hit(Layout(), thumb_start_, limit, Along(event->position().toPoint()));
  if (hit == ListBarHit::kThumb) {
    dragging_ = true;
  } else if (hit == ListBarHit::kFirstArrow || hit == ListBarHit::kSecondArrow) {
    held_ = hit;
    // The press scrolls nothing itself; the first repeat waits kArrowDelayMs, and the click's own
    // line comes on release.
    repeat_.start(kArrowDelayMs);
  }
}

void CListScrollBar::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !list_) return;
  const ListBarLayout bar = Layout();
  const int limit = list_->ScrollLimit(orientation_);
  thumb_start_ = list_thumb_start_for_pointer(bar, Along(event->position().toPoint()));
  // Each move maps the new thumb start back to a list position, so the list follows the drag live.
  list_->ScrollListTo(orientation_, list_position_for_thumb(bar, thumb_start_, limit));
  update();
}

void CListScrollBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !list_) return;
  const ListBarLayout bar = Layout();
  const int limit = list_->ScrollLimit(orientation_);
  const int pointer = Along(event->position().toPoint());
  const ListBarHit hit = list_bar_hit(bar, thumb_start_, limit, pointer);
  // Captured before dragging_ is cleared, so a drag that ends over an arrow or the track does not
  // also scroll.
  const bool was_dragging = dragging_;
  StopRepeat();
  dragging_ = false;
  if (!was_dragging) {
    if (hit == ListBarHit::kFirstArrow || hit == ListBarHit::kSecondArrow) {
      // The release still scrolls one line, even after repeat ticks have already scrolled some.
      ScrollLines(hit == ListBarHit::kFirstArrow ? -1 : 1);
    } else if (hit == ListBarHit::kPageBefore || hit == ListBarHit::kPageAfter) {
      const int page = list_->ScrollPageStep(orientation_);
      // With position 40 and page 10, a click before the thumb asks for 30.
      list_->ScrollListTo(orientation_, list_->ScrollPosition(orientation_) +
                                            (hit == ListBarHit::kPageBefore ? -page : page));
    }
  }
  held_ = ListBarHit::kNone;
  // Runs after dragging_ is cleared, so the thumb snaps back to the list's actual position.
  Refresh();
}

void CListScrollBar::ScrollLines(int lines) {
  // With position 12, line step 3 and lines −1, this asks for 9.
  list_->ScrollListTo(orientation_, list_->ScrollPosition(orientation_) + lines * list_->ScrollLineStep(orientation_));
  Refresh();
}

void CListScrollBar::RepeatTick() {
  // A tick with no arrow held stops the timer.
  if (held_ != ListBarHit::kFirstArrow && held_ != ListBarHit::kSecondArrow) {
    StopRepeat();
    return;
  }
  // The interval tells the first delay apart from the repeat phase; the tick that switches over
  // scrolls nothing.
  if (repeat_.interval() != kArrowRepeatMs) {
    // The first wait is over: from now on one line per short tick.
    repeat_.start(kArrowRepeatMs);
    return;
  }
  // The held arrow keeps scrolling even after the pointer has moved off it, until release.
  ScrollLines(held_ == ListBarHit::kFirstArrow ? -1 : 1);
}

void CListScrollBar::StopRepeat() { repeat_.stop(); }

}  // namespace controls
