// CPreviewPane: the main window's picture pane (control 1000). It keeps the last picture the
// preview handed over and paints it stretched over the whole pane with smoothing, without aspect
// correction; black before the first picture. User-interface thread only.
#pragma once

#include <QImage>
#include <QWidget>

#include <chrono>
#include <cstdint>

namespace app {

class CPreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit CPreviewPane(QWidget* parent = nullptr);

  // Copies one picture of `width` × `height` pixels, rows packed top-down, and schedules a paint.
  // 32 bits per pixel are B,G,R,x bytes; other depths are not drawn (the pane turns black).
  void SetPicture(const uint8_t* pixels, int width, int height, int bits_per_pixel);
  // Forgets the picture: the pane is black again.
  void ClearPicture();

  const QImage& Picture() const { return picture_; }
  // Pictures handed over and paints done since the pane was made.
  int64_t PicturesSet() const { return pictures_set_; }
  int64_t Paints() const { return paints_; }
  // When the first and the last of those pictures were handed over.
  std::chrono::steady_clock::time_point FirstPictureAt() const { return first_at_; }
  std::chrono::steady_clock::time_point LastPictureAt() const { return last_at_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  int64_t pictures_set_ = 0;
  int64_t paints_ = 0;
  std::chrono::steady_clock::time_point first_at_, last_at_;
};

}  // namespace app
