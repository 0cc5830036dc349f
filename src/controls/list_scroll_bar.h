// CListScrollBar: one of the two skinned scroll bars of the source list, horizontal or vertical. It
// is a child of the list's parent, knows the list through ListScrollTarget, reads the list's scroll
// position and limit and scrolls the list itself. Pictures, colour and piece sizes come from the
// skin table (fill it first):
//
//   horizontal: first arrow 165, track 164 (stretched), second arrow 163, thumb 162
//   vertical:   first arrow 167, track 168 (stretched), second arrow 170 then the corner 172, thumb 169
//
// Mouse: a press on the thumb starts a drag (the thumb's centre follows the pointer and the list
// scrolls to what it stands for); a press on an arrow holds it: after 250 ms a 50 ms timer scrolls
// one line per tick while held; releasing on an arrow scrolls one more line; a release on the track
// (no arrow, no drag, not on the thumb) scrolls a page toward the pointer. The list asks the bar to
// Refresh() after it paints, scrolls or takes a key. User-interface thread only.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "controls/list_scroll_bar_geometry.h"

namespace controls {

// What a bar needs of its list. Positions are in the list's scroll units: whole rows vertically,
// pixels horizontally.
class ListScrollTarget {
 public:
  virtual ~ListScrollTarget() = default;
  virtual int ScrollPosition(Qt::Orientation orientation) const = 0;
  virtual int ScrollLimit(Qt::Orientation orientation) const = 0;  // 0: everything fits
  virtual int ScrollLineStep(Qt::Orientation orientation) const = 0;
  virtual int ScrollPageStep(Qt::Orientation orientation) const = 0;
  // Clamps to 0 … limit, repaints the list and refreshes its bars.
  virtual void ScrollListTo(Qt::Orientation orientation, int position) = 0;
  virtual void FocusList() = 0;
};

class CListScrollBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kArrowDelayMs = 250;
  static constexpr int kArrowRepeatMs = 50;
  static constexpr int kThickness = 16;

  CListScrollBar(Qt::Orientation orientation, ListScrollTarget* list, QWidget* parent);

  // Takes the position from the list and repaints.
  void Refresh();

  Qt::Orientation Orientation() const { return orientation_; }
  ListBarLayout Layout() const;
  int ThumbStart() const { return thumb_start_; }
  bool IsDragging() const { return dragging_; }
  ListBarHit HeldArrow() const { return held_; }
  const QTimer& RepeatTimer() const { return repeat_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int Along(const QPoint& point) const { return orientation_ == Qt::Horizontal ? point.x() : point.y(); }
  int BarLength() const;
  void ScrollLines(int lines);
  void RepeatTick();
  void StopRepeat();

  Qt::Orientation orientation_;
  ListScrollTarget* list_;
  QColor background_;
  QPixmap first_arrow_;
  QPixmap track_;
  QPixmap second_arrow_;
  QPixmap corner_;  // vertical bar only
  QPixmap thumb_;
  int first_size_ = 16;
  int second_size_ = 16;
  int corner_size_ = 0;
  int thumb_size_ = 75;
  int thumb_start_ = 0;
  ListBarHit held_ = ListBarHit::kNone;
  bool dragging_ = false;
  QTimer repeat_;
};

}  // namespace controls
