// CSliderThumb: a small child window that shows one frame of a BitmapStrip by its mouse state
// (0 normal, 1 hover, 2 pressed; see the thumb_frame_on_* functions) and, when asked, passes its
// mouse events on to its parent in the parent's coordinates, so that dragging it drags the
// parent's own handle. Toggle mode latches the pressed state on each press.
// User-interface thread only.
#pragma once

#include <QWidget>

#include "controls/bitmap_strip.h"

namespace controls {

class CSliderThumb : public QWidget {
  Q_OBJECT

 public:
  explicit CSliderThumb(QWidget* parent);

  // Takes the strip and the size of one frame.
  void SetStrip(BitmapStrip strip);
  void SetToggleMode(bool on) { toggle_ = on; }
  void SetForwardMouse(bool on) { forward_ = on; }
  int Frame() const { return frame_; }
  bool Pressed() const { return pressed_; }

 signals:
  // After every mouse event the thumb handled, once the event reached the parent.
  void MouseHandled();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Forward(QMouseEvent* event);
  void SetFrame(int frame);

  BitmapStrip strip_;
  int frame_ = kThumbNormal;
  bool pressed_ = false;
  bool toggle_ = false;
  bool forward_ = true;
};

}  // namespace controls
