// Plain pixel rectangles and points for the controls' geometry functions, which stay free of Qt
// widgets so that tables of cases can check them. Rectangles are half-open: `right` and `bottom`
// are the first column and row outside.
#pragma once

namespace controls {

struct PixelPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  PixelRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace controls
