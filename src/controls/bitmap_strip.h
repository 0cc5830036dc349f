// BitmapStrip: one picture cut into equal frames (see strip_layout), drawn one frame at a time or
// as a whole. A missing picture is an empty strip that draws nothing. User-interface thread only.
#pragma once

#include <QPainter>
#include <QPixmap>

#include "controls/seek_slider_geometry.h"

namespace controls {

class BitmapStrip {
 public:
  BitmapStrip() = default;
  // Picture `number` from the picture provider; a frame size of 0 takes the whole picture's.
  BitmapStrip(int number, int frame_width, int frame_height);

  bool empty() const { return pixmap_.isNull() || layout_.frame_count == 0; }
  const StripLayout& layout() const { return layout_; }
  int frame_count() const { return layout_.frame_count; }
  QSize frame_size() const { return {layout_.frame_width, layout_.frame_height}; }
  QSize size() const;  // the whole picture, device-independent pixels

  // Frame `index` with its top-left at `at`; nothing for an index out of range.
  void DrawFrame(QPainter& painter, QPoint at, int index) const;
  // The part `area` of the whole picture, at the same place in the painter.
  void DrawArea(QPainter& painter, const PixelRect& area) const;

 private:
  QPixmap pixmap_;
  StripLayout layout_;
};

}  // namespace controls
