/*
 * Turns a picture's pixels into the solid runs and batches a region is built from.
 * transparent_range widens the see-through colour by the tolerance, channel by channel. solid_runs
 * tests each pixel against that range with is_transparent and records one rectangle per unbroken
 * solid stretch of a row. run_batches then cuts the run list into fixed-size index ranges for the
 * caller to join piece by piece.
 */
#include "controls/bitmap_region_geometry.h"

#include <algorithm>
#include <cstddef>

namespace controls {
namespace {
// Index 0 shifts by 16 (red), 1 by 8 (green) and 2 by 0 (blue), so the top byte never takes part.
int Channel(uint32_t rgb, int index) { return static_cast<int>((rgb >> (16 - 8 * index)) & 0xFF); }
}  // namespace

TransparentRange transparent_range(uint32_t transparent_rgb, uint32_t tolerance_rgb) {
  TransparentRange r;
  for (int c = 0; c < 3; ++c) {
    r.low[c] = Channel(transparent_rgb, c);
    // For example, transparent 0x00FF00 with tolerance 0x101010 gives low {0, 255, 0} and high
    // {16, 255, 16}. The cap keeps a green of 255 from reaching 256 or more.
    r.high[c] = std::min(255, r.low[c] + Channel(tolerance_rgb, c));
  }
  return r;
}

bool is_transparent(uint32_t pixel_rgb, const TransparentRange& range) {
  for (int c = 0; c < 3; ++c) {
    const int v = Channel(pixel_rgb, c);
    if (v < range.low[c] || v > range.high[c]) return false;
  }
  return true;
}

std::vector<PixelRect> solid_runs(const uint32_t* pixels, int width, int height, int stride,
                                  const TransparentRange& range) {
  std::vector<PixelRect> runs;
  // A null buffer or a non-positive size gives no runs, and no row is read.
  if (!pixels || width <= 0 || height <= 0) return runs;
  for (int y = 0; y < height; ++y) {
    // Rows are `stride` pixels apart, which may be more than `width`; the ptrdiff_t keeps y ×
    // stride from overflowing int.
    const uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      // When the pixel at x0 is see-through, the while loop does not move and no run is recorded;
      // the for loop's ++x then moves on one pixel.
      const int x0 = x;
      while (x < width && !is_transparent(row[x], range)) ++x;
      if (x > x0) runs.push_back({x0, y, x, y + 1});
      // x now sits on the see-through pixel that ended the run (or at the width): step past it.
    }
  }
  return runs;
}

std::vector<RunBatch> run_batches(int count, int batch_size) {
  std::vector<RunBatch> batches;
  if (batch_size <= 0) batch_size = kRegionBatch;
  // For example, count 4500 gives {0,2000}, {2000,4000} and {4000,4500}; count 0 gives no batches.
  for (int first = 0; first < count; first += batch_size) batches.push_back({first, std::min(count, first + batch_size)});
  return batches;
}

}  // namespace controls
