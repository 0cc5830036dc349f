/*
 * Draws pieces of one loaded picture through a StripLayout computed once, from the picture's size,
 * in the constructor. DrawFrame takes a frame's rectangle from strip_frame_rect and DrawArea clips
 * a given rectangle to the picture. Both turn the rectangle into a device-pixel source rectangle
 * before drawing.
 */
#include "controls/bitmap_strip.h"

#include "controls/pictures.h"

namespace controls {

namespace {
QRectF ToSource(const PixelRect& r, qreal dpr) {
  // The source rectangle of drawPixmap is in the pixmap's device pixels while the layout is in
  // device-independent ones. At ratio 2 the rectangle {10,0,30,16} reads source (20, 0, 40, 32).
  return QRectF(r.left * dpr, r.top * dpr, r.width() * dpr, r.height() * dpr);
}
}  // namespace

BitmapStrip::BitmapStrip(int number, int frame_width, int frame_height) : pixmap_(LoadPicture(number)) {
  const QSize s = PictureSize(pixmap_);
  // The layout is taken once here; the pixmap is never replaced afterwards, so it stays valid.
  layout_ = strip_layout(s.width(), s.height(), frame_width, frame_height);
}

QSize BitmapStrip::size() const { return PictureSize(pixmap_); }

void BitmapStrip::DrawFrame(QPainter& painter, QPoint at, int index) const {
  if (empty()) return;
  const PixelRect r = strip_frame_rect(layout_, index);
  if (r.empty()) return;
  // The target keeps the frame's device-independent size, so a HiDPI picture is drawn at its
  // logical size.
  painter.drawPixmap(QRectF(at, QSizeF(r.width(), r.height())), pixmap_, ToSource(r, pixmap_.devicePixelRatio()));
}

void BitmapStrip::DrawArea(QPainter& painter, const PixelRect& area) const {
  if (pixmap_.isNull() || area.empty()) return;
  const QSize s = size();
  // Only the right and bottom edges are cut to the picture. An area of {0,0,500,40} on a 300 × 20
  // picture draws {0,0,300,20}.
  const PixelRect r{area.left, area.top, std::min(area.right, s.width()), std::min(area.bottom, s.height())};
  if (r.empty()) return;
  painter.drawPixmap(QRectF(r.left, r.top, r.width(), r.height()), pixmap_, ToSource(r, pixmap_.devicePixelRatio()));
}

}  // namespace controls
