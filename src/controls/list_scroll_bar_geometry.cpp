/*
 * Converts between a list's scroll position and the pixel where the bar's thumb starts, and
 * classifies a press along the bar. The two mappings use the same free track and both round to
 * nearest, so one undoes the other. Every thumb start is held between the minimum and the maximum
 * below.
 */
#include "controls/list_scroll_bar_geometry.h"

#include <algorithm>

namespace controls {

int list_bar_free_track(const ListBarLayout& bar) {
  // Example: length 200, arrows 16 and thumb 75 give 200 − 16 − 16 − 75 + 1 = 94.
  return bar.length - bar.first_arrow - bar.second_arrow - bar.thumb + 1;
}

int list_bar_min_thumb_start(const ListBarLayout& bar) { return bar.first_arrow - 1; }

int list_bar_max_thumb_start(const ListBarLayout& bar) {
  // The max stops the upper bound from falling below the lower one on a bar too short for its
  // thumb, which std::clamp needs.
  return std::max(list_bar_min_thumb_start(bar), bar.length - bar.second_arrow - bar.thumb + 1);
}

int list_thumb_start(const ListBarLayout& bar, int position, int limit) {
  const int lo = list_bar_min_thumb_start(bar);
  const int track = list_bar_free_track(bar);
  if (limit <= 0 || track <= 0) return lo;
  // Adding limit / 2 rounds to nearest. With track 94 and limit 100, position 50 gives (4700 + 50)
  // / 100 = 47, so the start is 15 + 47 = 62.
  const long long offset = (static_cast<long long>(std::clamp(position, 0, limit)) * track + limit / 2) / limit;
  return std::clamp(lo + static_cast<int>(offset), lo, list_bar_max_thumb_start(bar));
}

int list_thumb_paint_start(const ListBarLayout& bar, int position, int limit) {
  const int start = list_thumb_start(bar, position, limit);
  if (limit <= 0 || position < limit) return start;
  return std::min(start + 10, list_bar_max_thumb_start(bar));
}

int list_thumb_start_for_pointer(const ListBarLayout& bar, int pointer) {
  return std::clamp(pointer - bar.thumb / 2, list_bar_min_thumb_start(bar), list_bar_max_thumb_start(bar));
}

int list_position_for_thumb(const ListBarLayout& bar, int thumb_start, int limit) {
  const int track = list_bar_free_track(bar);
  if (limit <= 0 || track <= 0) return 0;
  const long long offset = thumb_start - list_bar_min_thumb_start(bar);
  // Back from start 62: offset 47 gives (4700 + 47) / 94 = 50, the same position.
  const long long position = (offset * limit + track / 2) / track;
  return static_cast<int>(std::clamp<long long>(position, 0, limit));
}

ListBarHit list_bar_hit(const ListBarLayout& bar, int thumb_start, int limit, int pointer) {
  if (pointer < 0 || pointer >= bar.length) return ListBarHit::kNone;
  // The arrows are tested before the limit, so they are hit even when the list cannot scroll.
  if (pointer < bar.first_arrow) return ListBarHit::kFirstArrow;
  if (pointer >= bar.length - bar.second_arrow) return ListBarHit::kSecondArrow;
  if (limit <= 0) return ListBarHit::kNone;
  if (pointer < thumb_start) return ListBarHit::kPageBefore;
  if (pointer < thumb_start + bar.thumb) return ListBarHit::kThumb;
  return ListBarHit::kPageAfter;
}

}  // namespace controls
