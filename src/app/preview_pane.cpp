#include "app/preview_pane.h"

#include <QPainter>

#include <cstring>

namespace app {

CPreviewPane::CPreviewPane(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted each time: nothing under the pane needs to be drawn first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPreviewPane::SetPicture(const uint8_t* pixels, int width, int height, int bits_per_pixel) {
  last_at_ = std::chrono::steady_clock::now();
  if (++pictures_set_ == 1) first_at_ = last_at_;
  if (!pixels || width <= 0 || height <= 0 || bits_per_pixel != 32) {
    ClearPicture();
    return;
  }
  // B,G,R,x bytes are QImage's RGB32 on a little-endian machine. The image is reused while the
  // size stays, so a running preview allocates nothing per picture.
  if (picture_.width() != width || picture_.height() != height || picture_.format() != QImage::Format_RGB32)
    picture_ = QImage(width, height, QImage::Format_RGB32);
  if (picture_.isNull()) return;
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(picture_.scanLine(y), pixels + row_bytes * y, row_bytes);
  update();
}

void CPreviewPane::ClearPicture() {
  picture_ = QImage();
  update();
}

void CPreviewPane::paintEvent(QPaintEvent*) {
  ++paints_;
  QPainter p(this);
  if (picture_.isNull()) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(rect(), picture_);
}

}  // namespace app
