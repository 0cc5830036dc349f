// STAND-INS: plain Qt widgets in the places of controls that later work brings (the seek slider
// and the range slider). Each keeps the calls the main window makes, so that
// control_classes.h can point its name at the real class without touching the window. Remove a
// stand-in as soon as its control lands.
#pragma once

#include <QSlider>
#include <QWidget>

namespace app {

// Stand-in for the seek slider (0..100).
class StandInSeekSlider : public QSlider {
  Q_OBJECT
 public:
  explicit StandInSeekSlider(QWidget* parent);
};

// Stand-in for the two-thumb range slider: a track with the range drawn on it.
class StandInRangeSlider : public QWidget {
  Q_OBJECT
 public:
  explicit StandInRangeSlider(QWidget* parent) : QWidget(parent) {}
  void SetRange(double lower, double upper, double low, double high);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double lower_ = 0, upper_ = 1, low_ = 0, high_ = 1;
};

}  // namespace app
