// CSeekSlider: the preview's position slider. A QSlider underneath keeps the value, the keys and
// the mouse arithmetic; over it the channel is painted from two pictures (one left of the thumb,
// one right of it) and the thumb is a CSliderThumb child that follows the slider's handle and
// passes its mouse events on, so dragging it drags the handle. A tooltip on both shows the
// position in per cent. The wheel never moves it.
//
//   auto* seek = new controls::CSeekSlider(dialog);
//   seek->move(x, y);
//   seek->SetThumbBitmap(137, 6, 12);       // three frames: normal, hover, pressed
//   seek->SetChannelBitmaps(138, 139);      // right of the thumb, left of it; sizes the slider
//   seek->setRange(0, 100);
//   QObject::connect(seek, &controls::CSeekSlider::Scrolled, window, &Window::OnSeek);
//
// Scrolled comes for every change the user makes (keys, clicks, drag steps, the end of a drag),
// after the value has changed, never for setValue. User-interface thread only.
#pragma once

#include <QSlider>

#include "controls/bitmap_strip.h"
#include "controls/slider_thumb.h"

namespace controls {

class CSeekSlider : public QSlider {
  Q_OBJECT

 public:
  explicit CSeekSlider(QWidget* parent = nullptr, int thumb_top = 3);

  // Once: makes the thumb window from picture `number` cut into frames of this size.
  void SetThumbBitmap(int number, int frame_width, int frame_height);
  // Replaces the channel pictures and resizes the slider to the left-of-thumb picture's size.
  void SetChannelBitmaps(int right_of_thumb, int left_of_thumb);

  CSliderThumb* Thumb() const { return thumb_; }
  // The slider's own handle as the style places it, in slider coordinates.
  QRect HandleRect() const;
  // Where the thumb window belongs now.
  QRect ThumbRect() const;

 signals:
  void Scrolled(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void sliderChange(SliderChange change) override;

 private:
  void PlaceThumb();
  void UpdateTip();
  void OnAction(int action);

  CSliderThumb* thumb_ = nullptr;
  int thumb_top_ = 3;
  BitmapStrip left_strip_, right_strip_;
  bool action_pending_ = false;  // a user action whose value change is still to come
};

}  // namespace controls
