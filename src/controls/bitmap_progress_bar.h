// CBitmapProgressBar: a horizontal progress bar drawn from the nine cells of one skin bitmap (end
// pieces, empty track, filled part with its two caps and a middle mark; see progress_bar_geometry.h).
// It keeps its own range and position, draws into an off-screen picture and, when only the
// position moved, redraws only the stretches that changed.
//
//   // Takes the placeholder's rectangle in its parent; range 0 … 100, position 0.
//   auto* bar = new controls::CBitmapProgressBar(placeholder_label, 100, 186);
//   bar->SetProgressPos(42);
//
// The skin bitmap's width is nine cells; its cyan RGB(0,255,255) pixels are see-through. The bar
// has a sunken one-pixel edge, shows a wait cursor and re-checks its geometry every 500 ms.
// A missing skin bitmap leaves the bar empty. User-interface thread only.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>

#include "controls/progress_bar_geometry.h"

namespace controls {

class CBitmapProgressBar : public QWidget {
  Q_OBJECT

 public:
  // Over `placeholder` (in the placeholder's parent, at its geometry).
  CBitmapProgressBar(QWidget* placeholder, int maximum, int bitmap_number);
  // As a plain child of `parent`; place it with setGeometry.
  CBitmapProgressBar(QWidget* parent, int maximum, int bitmap_number, std::nullptr_t);

  void SetProgressRange(int64_t minimum, int64_t maximum, int64_t step = 1, bool repaint = true);
  // Clamps to the range, then to at least the start value; returns the stored position.
  int64_t SetProgressPos(int64_t value, bool repaint = true);
  // Where the filled part begins (the minimum unless set here).
  void SetProgressStart(int64_t value, bool repaint = true);
  void SetReversed(bool reversed, bool repaint = true);

  int64_t Minimum() const { return minimum_; }
  int64_t Maximum() const { return maximum_; }
  int64_t Step() const { return step_; }
  int64_t Position() const { return position_; }
  int CellWidth() const { return cell_; }
  // The geometry the next paint uses.
  ProgressPixels CurrentPixels() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Init(int maximum, int bitmap_number);
  void PrepareCells();
  void Refresh();
  QSize ClientSize() const;
  void DrawCells(QPainter& p, const std::vector<CellDraw>& cells) const;

  QPixmap skin_;
  QPixmap cells_[kProgressCellCount];
  int cell_ = 0;
  int64_t minimum_ = 0;
  int64_t maximum_ = 100;
  int64_t step_ = 1;
  int64_t position_ = 0;
  int64_t start_ = 0;
  bool start_set_ = false;
  bool reversed_ = false;
  QPixmap picture_;           // the whole bar as last drawn
  ProgressPixels drawn_{};    // geometry of picture_
  QTimer refresh_;
};

}  // namespace controls
