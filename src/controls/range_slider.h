// CRangeSlider: a horizontal slider with two thumbs that choose a sub-range of a value range (the
// preview's range in seconds). It paints pictures 198 (channel), 199 and 200 (left and right
// thumb) and 201 (the bar between them) over a copy of its parent's background, follows the mouse
// (either thumb, or the range between them, keeping its width) and the Left and Right arrows
// (Shift: the right thumb only), and reports every change through RangeChanged.
//
//   auto* slider = new controls::CRangeSlider(dialog);
//   slider->setGeometry(x, y, 300, 17);
//   QObject::connect(slider, &controls::CRangeSlider::RangeChanged, window, &Window::OnRangeChanged);
//   slider->SetLimits(0, title_seconds);
//   slider->SetThumbs(start, end);
//
// A missing picture leaves its place empty. The parent's background is copied at the first paint
// after a resize; call ResetBackground when the parent's look under the slider changes.
// All arithmetic is in range_slider_geometry.h. User-interface thread only.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "controls/range_slider_geometry.h"

namespace controls {

inline constexpr int kRangeChannelPicture = 198;     // 6 × 11
inline constexpr int kRangeLeftThumbPicture = 199;   // 13 × 17
inline constexpr int kRangeRightThumbPicture = 200;  // 13 × 17
inline constexpr int kRangeBarPicture = 201;         // 3 × 7

class CRangeSlider : public QWidget {
  Q_OBJECT

 public:
  explicit CRangeSlider(QWidget* parent = nullptr);

  // min = the smaller, max = the larger; then the thumbs are pulled inside (with notifications).
  void SetLimits(double a, double b);
  // left = first, right = second; then pulled inside the limits (with notifications).
  void SetThumbs(double left, double right);
  void GetThumbs(double& left, double& right) const;
  RangeValues Values() const { return values_; }
  // Where the pictures go at the current size.
  RangeLayout Layout() const;
  void ResetBackground();

 signals:
  // Sent synchronously for every change: the part that changed (0 left, 1 right, 2 both) and
  // whether a drag has just ended.
  void RangeChanged(int part, bool drag_ended);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Notify(const std::vector<RangeNote>& notes);
  void CaptureBackground();

  RangeValues values_;
  bool tracking_ = false;
  int tracked_part_ = kRangeNoPart;
  PixelPoint click_offset_;
  QPixmap background_;  // the parent's pixels under the slider, taken at the first paint
  QPixmap channel_, left_thumb_, right_thumb_, bar_;
};

}  // namespace controls
