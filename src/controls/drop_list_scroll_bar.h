// CDropListScrollBar: the small scroll bar inside a skinned drop-down list (CSkinComboDropList).
// The drop list creates and places it; values are hundredths of an item: range = item count × 100,
// page = visible count × 100, value 0 … range − page. Every change is clamped, posted to the drop
// list as a DropListScrollEvent and repainted. Clicks above or below the thumb move a page, the
// thumb drags, Page Up / Page Down move a page; other keys go on to the drop list.
// User-interface thread only.
#pragma once

#include <QColor>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

#include "controls/combo_geometry.h"

namespace controls {

// The scroll bar's value message to its drop list.
constexpr QEvent::Type kDropListScrollEvent = static_cast<QEvent::Type>(QEvent::User + 0xFF);

class DropListScrollEvent : public QEvent {
 public:
  explicit DropListScrollEvent(int value) : QEvent(kDropListScrollEvent), value_(value) {}
  int value() const { return value_; }

 private:
  int value_;
};

class CDropListScrollBar : public QWidget {
  Q_OBJECT

 public:
  explicit CDropListScrollBar(QWidget* drop_list);

  void Setup(int range, int page, int value, const QPixmap& texture);
  // Clamps, posts the value to the drop list and repaints.
  void SetValue(int value);
  // Clamps and repaints without telling the drop list (the list moved itself).
  void ShowValue(int value);
  int Value() const { return bar_.value; }
  int Range() const { return bar_.range; }
  int Page() const { return bar_.page; }
  bool IsDragging() const { return dragging_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DropScrollBar bar_;
  bool dragging_ = false;
  int drag_start_y_ = 0;      // global y where the drag began
  int drag_start_value_ = 0;
  QColor light_{255, 255, 255};
  QColor dark_{0, 0, 0};
  QPixmap texture_;
};

}  // namespace controls
