// Arithmetic of the bitmap progress bar: where the filled part starts and ends, which of the skin
// bitmap's nine cells go where, and which stretches of the bar a change of position repaints.
// Plain pixels; x is measured from the left of the bar's client area.
#pragma once

#include <cstdint>
#include <vector>

namespace controls {

// Cells of the skin bitmap, left to right.
enum ProgressCell : int {
  kCellLeftEnd = 0,
  kCellBeforeStart = 1,
  kCellStartCap = 2,
  kCellMiddle = 3,
  kCellFilled = 4,
  kCellEndCap = 5,
  kCellAfterEnd = 6,
  kCellTrack = 7,
  kCellRightEnd = 8,
  kProgressCellCount = 9,
};

struct ProgressPixels {
  int start = 0;  // where the start cap is drawn
  int end = 0;    // where the end cap is drawn
  friend bool operator==(const ProgressPixels&, const ProgressPixels&) = default;
};

// With g = length − 2 × cell: end = cell + (position − minimum) × g / (maximum − minimum), at most
// length − cell; start = (start_value − minimum) × g / (maximum − minimum), at most end − cell;
// reversed mirrors both. Products in 64 bits. An empty range (maximum ≤ minimum) counts as 0 %.
ProgressPixels progress_pixels(int64_t position, int64_t minimum, int64_t maximum, int64_t start_value,
                               int length, int cell, bool reversed);

// The stored position: clamped to minimum … maximum, then raised to at least the start value.
int64_t clamp_progress_position(int64_t value, int64_t minimum, int64_t maximum, int64_t start_value);

struct CellDraw {
  int cell = 0;
  int x = 0;
  friend bool operator==(const CellDraw&, const CellDraw&) = default;
};

// Every cell of a whole bar in drawing order (later cells cover earlier ones): the track and the
// filled part in cell-aligned steps from the right end leftward, then the middle mark, the pieces
// around the caps, both end pieces and the two caps.
std::vector<CellDraw> progress_full_plan(int length, int cell, ProgressPixels at);

// [left, right) stretches that differ between the bar drawn at `before` and at `after`; outside
// them the two whole-bar drawings are identical. Empty when nothing moved.
struct PixelSpan {
  int left = 0;
  int right = 0;
  friend bool operator==(const PixelSpan&, const PixelSpan&) = default;
};
std::vector<PixelSpan> progress_changed_spans(int length, int cell, ProgressPixels before, ProgressPixels after);

// The cells of `plan` that reach into `span`, in plan order.
std::vector<CellDraw> cells_in_span(const std::vector<CellDraw>& plan, int cell, PixelSpan span);

}  // namespace controls
