// CFadeInPicture: shows one picture, fading it in over 52 steps (opacity 0, 5, … 255), one step
// per `delay_ms` on a timer of the user-interface thread; with 100 ms a fade lasts about 5.2 s.
// Each step blends the picture over what the control showed before it, so the parent's background
// under the control gives way to the picture.
//
//   auto* logo = new controls::CFadeInPicture(dialog);
//   logo->move(x, y);                       // Start resizes the control to the picture's size
//   if (!logo->Start(190, 100)) { ... }     // false: no such picture, nothing happens
//   connect(logo, &controls::CFadeInPicture::FadeFinished, ...);
//
// User-interface thread only.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace controls {

class CFadeInPicture : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSteps = 52;
  static constexpr int kAlphaStep = 5;

  explicit CFadeInPicture(QWidget* parent = nullptr);

  // Loads picture `number`, resizes the control to it without moving it and starts the fade.
  // False (and nothing happens) when the picture cannot be loaded.
  bool Start(int number, int delay_ms = 100);

  bool IsDone() const { return done_; }
  int Number() const { return number_; }
  int Delay() const { return delay_ms_; }
  // Opacity (0–255) of the last step drawn; -1 before the first.
  int LastAlpha() const { return last_alpha_; }

 signals:
  void FadeFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Step();
  void Blend(int alpha);

  QPixmap picture_;
  QPixmap canvas_;  // what the control shows during the fade
  int number_ = 0;
  int delay_ms_ = 100;
  int step_ = 0;
  int last_alpha_ = -1;
  bool done_ = false;
  QTimer timer_;
};

}  // namespace controls
