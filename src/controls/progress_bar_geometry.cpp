/*
 * Maps a progress value to the pixels of the start and end caps, lays out the skin's nine cells
 * for a whole bar as a drawing plan, and finds the stretches that a move of the caps changes.
 * cells_in_span picks the plan cells that reach into one such span, so a repaint can redraw only
 * those, in plan order. Positions are computed in 64 bits and the pixel results go back to int.
 */
#include "controls/progress_bar_geometry.h"

#include <algorithm>

namespace controls {

ProgressPixels progress_pixels(int64_t position, int64_t minimum, int64_t maximum, int64_t start_value,
                               int length, int cell, bool reversed) {
  // g is the length between the two end pieces. Example: length 100, cell 10, range 0 … 100,
  // position 50 and start value 0 give g 80, filled 40, end 50 and start 0.
  const int64_t g = static_cast<int64_t>(length) - 2 * static_cast<int64_t>(cell);
  const int64_t range = maximum - minimum;
  const int64_t filled = range > 0 ? (position - minimum) * g / range : 0;
  const int64_t started = range > 0 ? (start_value - minimum) * g / range : 0;
  int64_t end = std::min<int64_t>(cell + filled, static_cast<int64_t>(length) - cell);
  // Keeps the start cap at least one cell left of the end cap.
  int64_t start = std::min<int64_t>(started, end - cell);
  if (reversed) {
    // Mirrors about length − cell: the example's 0 … 50 becomes 40 … 90.
    const int64_t mirrored_end = static_cast<int64_t>(length) - cell - start;
    start = static_cast<int64_t>(length) - cell - end;
    end = mirrored_end;
  }
  return {static_cast<int>(start), static_cast<int>(end)};
}

int64_t clamp_progress_position(int64_t value, int64_t minimum, int64_t maximum, int64_t start_value) {
  // The start value is applied last, so it wins even over the maximum.
  const int64_t clamped = maximum < minimum ? minimum : std::clamp(value, minimum, maximum);
  return std::max(clamped, start_value);
}

std::vector<CellDraw> progress_full_plan(int length, int cell, ProgressPixels at) {
  std::vector<CellDraw> plan;
  if (cell <= 0 || length <= 0) return plan;
  // This is the rightmost cell-aligned x inside the bar: 90 for length 100 and cell 10. The three
  // loops then step left through track cells, filled cells and track cells again.
  int x = ((length - 1) / cell) * cell;
  for (; x >= at.end && x >= 0; x -= cell) plan.push_back({kCellTrack, x});
  for (; x >= at.start && x >= 0; x -= cell) plan.push_back({kCellFilled, x});
  for (; x >= 0; x -= cell) plan.push_back({kCellTrack, x});
  plan.push_back({kCellMiddle, (at.start + at.end) / 2});
  // The pieces beside the caps are added only where they leave room for the end pieces.
  if (at.start > cell) plan.push_back({kCellBeforeStart, at.start - cell});
  if (at.end < length - 2 * cell) plan.push_back({kCellAfterEnd, at.end + cell});
  // The end pieces and caps come last so they cover the stepped cells under them.
  plan.push_back({kCellLeftEnd, 0});
  plan.push_back({kCellRightEnd, length - cell});
  plan.push_back({kCellStartCap, at.start});
  plan.push_back({kCellEndCap, at.end});
  return plan;
}

namespace {

void AddSpan(std::vector<PixelSpan>& spans, int left, int right, int length) {
  left = std::max(left, 0);
  right = std::min(right, length);
  if (left < right) spans.push_back({left, right});
}

// Merges overlapping or touching spans so that no pixel is drawn twice.
std::vector<PixelSpan> Merged(std::vector<PixelSpan> spans) {
  std::sort(spans.begin(), spans.end(), [](const PixelSpan& a, const PixelSpan& b) { return a.left < b.left; });
  std::vector<PixelSpan> out;
  for (const PixelSpan& s : spans) {
    // Spans that only touch merge too, since a left equal to the previous right passes this test.
    if (!out.empty() && s.left <= out.back().right) {
      out.back().right = std::max(out.back().right, s.right);
    } else {
      out.push_back(s);
    }
  }
  return out;
}

}  // namespace

std::vector<PixelSpan> progress_changed_spans(int length, int cell, ProgressPixels before, ProgressPixels after) {
  std::vector<PixelSpan> spans;
  if (before == after || cell <= 0) return spans;
  // A moved cap takes with it the piece beside it, the aligned steps it passed and the cell
  // straddling its old and new place; the middle mark moves whenever either cap does.
  if (before.start != after.start) {
    // Two cells on each side cover the piece beside the cap and the cell straddling its old and
    // new place. A start moving from 0 to 20 with cell 10 gives −20 … 40, which is clamped to 0 …
    // 40.
    AddSpan(spans, std::min(before.start, after.start) - 2 * cell, std::max(before.start, after.start) + 2 * cell,
            length);
  }
  if (before.end != after.end) {
    AddSpan(spans, std::min(before.end, after.end) - 2 * cell, std::max(before.end, after.end) + 2 * cell, length);
  }
  const int mid_before = (before.start + before.end) / 2;
  const int mid_after = (after.start + after.end) / 2;
  if (mid_before != mid_after) {
    // The mark is repainted one cell wide at both its old and its new place.
    AddSpan(spans, mid_before, mid_before + cell, length);
    AddSpan(spans, mid_after, mid_after + cell, length);
  }
  return Merged(std::move(spans));
}

std::vector<CellDraw> cells_in_span(const std::vector<CellDraw>& plan, int cell, PixelSpan span) {
  std::vector<CellDraw> out;
  for (const CellDraw& d : plan) {
    // This is a half-open overlap test: cell [x, x + cell) meets [left, right).
    if (d.x < span.right && d.x + cell > span.left) out.push_back(d);
  }
  return out;
}

}  // namespace controls
