/*
 * Two plain Qt sliders. The seek slider is a styled QSlider whose colours repeat those in
 * skin_colours.h. The range slider paints a track, the chosen sub-range and a thumb at each end
 * from four stored values.
 */
#include "app/stand_in_controls.h"

#include <QPainter>

#include "app/skin_colours.h"
#include "app/skin_pictures.h"

namespace app {

// ---- seek slider
StandInSeekSlider::StandInSeekSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setRange(0, 100);
  setPageStep(5);
  // With a single step of 0, arrow keys leave the value unchanged; page steps move it by 5.
  setSingleStep(0);
  // These hex colours are kLine, kAccent and kInk from skin_colours.h, so change them together.
  setStyleSheet(QStringLiteral(
      "QSlider::groove:horizontal { height: 3px; background: #cbd5e3; border-radius: 1px; }"
      "QSlider::sub-page:horizontal { background: #2f6fde; border-radius: 1px; }"
      "QSlider::handle:horizontal { width: 6px; margin: -5px 0; background: #1e2a3d; border-radius: 2px; }"));
}

// ---- range slider
void StandInRangeSlider::SetRange(double lower, double upper, double low, double high) {
  lower_ = lower;
  upper_ = upper;
  low_ = low;
  high_ = high;
  // The values are stored unclamped and only shown on the next paint.
  update();
}

void StandInRangeSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A zero or reversed range falls back to a span of 1, which avoids dividing by zero.
  const double span = upper_ > lower_ ? upper_ - lower_ : 1.0;
  // The track keeps 5 pixels clear on each side: with width 110, range 0 to 10 and low 2, left is
  // 5 + 100 × 0.2 = 25.
  const double left = 5 + (width() - 10) * (low_ - lower_) / span;
  const double right = 5 + (width() - 10) * (high_ - lower_) / span;
  const double mid = height() / 2.0;
  p.setPen(Qt::NoPen);
  p.setBrush(kLine);
  p.drawRoundedRect(QRectF(5, mid - 1.5, width() - 10, 3), 1.5, 1.5);
  p.setBrush(kAccent);
  p.drawRoundedRect(QRectF(left, mid - 1.5, right - left, 3), 1.5, 1.5);
  p.setBrush(kInk);
  p.drawRoundedRect(QRectF(left - 3, 2, 6, height() - 4), 2, 2);
  p.drawRoundedRect(QRectF(right - 3, 2, 6, height() - 4), 2, 2);
}

// ---- source list
}  // namespace app
