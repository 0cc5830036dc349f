// CSkinComboDropList: the pop-up list of a CSkinComboBox. A borderless window of its own with arced
// corners and the skin's texture, shown without taking the focus (the box keeps it and passes the
// list its keys), fading in where window opacity works, with a CDropListScrollBar when the items do
// not fit. Only CSkinComboBox creates, opens and closes it; the accessors are for the window's own
// checks and tests.
//
// Mouse: moving highlights the item under the pointer (except for the first three moves after
// opening or after a key, so a resting pointer does not steal the highlight); a press or release on
// an item chooses it. Keys (from the box): Enter chooses the highlighted item and closes, Escape
// closes, Up/Down move the highlight with wrap-around and scroll it into view.
// User-interface thread only.
#pragma once

#include <QTimer>
#include <QWidget>

#include "controls/combo_geometry.h"

namespace controls {

class CSkinComboBox;
class CDropListScrollBar;

class CSkinComboDropList : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kIgnoredMoves = 3;
  static constexpr int kFadeIntervalMs = 20;
  static constexpr int kFadeStep = 20;

  explicit CSkinComboDropList(CSkinComboBox* owner);

  // Measures the items, places the list under (or above) the box and shows it, closing it first
  // when it is open. Returns whether the list is open afterwards (always, on every Qt platform).
  bool Open();
  void Close();
  bool IsOpen() const { return open_; }

  void KeyEnter();
  void KeyEscape();
  void KeyUp();
  void KeyDown();

  int Highlighted() const { return highlighted_; }
  int ItemCount() const { return item_count_; }
  int VisibleCount() const { return layout_.visible_count; }
  bool NeedsScrollBar() const { return layout_.needs_scroll_bar; }
  int ScrollOffset() const { return scroll_offset_; }
  int Alpha() const { return alpha_; }
  const DropListLayout& Layout() const { return layout_; }
  CDropListScrollBar* ScrollBar() const { return scroll_bar_; }
  // The item under a point of the list (list coordinates); −1 for none.
  int ItemAt(QPoint point) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  void MoveHighlight(int index);
  void ScrollHighlightIntoView();
  void ChooseAt(QPoint point);
  void FadeStep();
  QRect ItemRect(int index) const;  // on screen, after scrolling
  QRect ColumnRect() const;
  void RepaintItem(int index);

  CSkinComboBox* owner_;
  bool open_ = false;
  int highlighted_ = -1;
  int item_count_ = 0;
  DropListLayout layout_;
  int scroll_offset_ = 0;
  int ignore_moves_ = 0;
  int alpha_ = 255;
  QTimer fade_timer_;
  CDropListScrollBar* scroll_bar_ = nullptr;  // child widget
};

}  // namespace controls
