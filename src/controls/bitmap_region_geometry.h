// The pixel walk behind BitmapToRegion: which horizontal runs of a picture are solid, and how
// the runs are grouped into the batches a region is built from. Plain pixels, no Qt.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/pixel_rect.h"

namespace controls {

// Inclusive per-channel ranges of see-through colours.
struct TransparentRange {
  int low[3] = {};   // red, green, blue
  int high[3] = {};
};

// low is the transparent colour's channel, high is low plus the tolerance's channel, at most 255.
// Colours are 0xRRGGBB (any top byte is ignored).
TransparentRange transparent_range(uint32_t transparent_rgb, uint32_t tolerance_rgb);

// A pixel is see-through when all three of its channels lie in their ranges.
bool is_transparent(uint32_t pixel_rgb, const TransparentRange& range);

// One rectangle one pixel high per horizontal run of solid pixels, rows from the top, runs from the
// left. `pixels` holds `height` rows of `stride` 32-bit 0xAARRGGBB pixels (QImage::Format_RGB32 or
// ARGB32); only the first `width` of each row count.
std::vector<PixelRect> solid_runs(const uint32_t* pixels, int width, int height, int stride,
                                  const TransparentRange& range);

// Runs per batch: a region is built from at most this many rectangles at a time and joined to the
// result, which keeps building a big window shape fast.
constexpr int kRegionBatch = 2000;

// [first, end) index ranges of the batches for `count` runs: full batches, then the rest.
struct RunBatch {
  int first = 0;
  int end = 0;
  friend bool operator==(const RunBatch&, const RunBatch&) = default;
};
std::vector<RunBatch> run_batches(int count, int batch_size = kRegionBatch);

}  // namespace controls
