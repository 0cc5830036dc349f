// Arithmetic of the source list's skinned scroll bars, along the bar's length (x for the
// horizontal bar, y for the vertical one): where the thumb stands for a scroll position, which
// position a dragged thumb stands for, and what a press hits. Plain pixels, no widgets.
//
// The pieces lie in this order: first arrow, track, second arrow (the vertical bar's corner piece
// comes after the second arrow and is not part of `length`). The free track T is
// length − first arrow − second arrow − thumb + 1; position p of limit m puts the thumb's start at
// first arrow − 1 + p × T / m (rounded, so that a thumb
// dropped where it is drawn scrolls back to the same position), kept between first arrow − 1 and length − second arrow − thumb + 1.
#pragma once

namespace controls {

struct ListBarLayout {
  int length = 0;        // pixels from the bar's start to the end of the second arrow
  int first_arrow = 16;
  int second_arrow = 16;
  int thumb = 75;
};

int list_bar_free_track(const ListBarLayout& bar);
int list_bar_min_thumb_start(const ListBarLayout& bar);
int list_bar_max_thumb_start(const ListBarLayout& bar);

// The thumb's start for scroll position `position` of `limit` (limit 0: the list cannot scroll and
// the bar shows no thumb; the start is then the minimum).
int list_thumb_start(const ListBarLayout& bar, int position, int limit);
// Where the thumb is drawn: 10 pixels further along when the list stands at its limit, to show the
// end is reached, but never over the second arrow.
int list_thumb_paint_start(const ListBarLayout& bar, int position, int limit);

// The thumb's start while dragged: its centre under the pointer, kept on the track.
int list_thumb_start_for_pointer(const ListBarLayout& bar, int pointer);
// The scroll position a thumb start stands for: the offset from the track's start over the free
// track, rounded, in 0 … limit. A thumb dropped at the end of the track gives the limit.
int list_position_for_thumb(const ListBarLayout& bar, int thumb_start, int limit);

enum class ListBarHit { kNone, kFirstArrow, kSecondArrow, kThumb, kPageBefore, kPageAfter };
// What a press at `pointer` hits, with the thumb at `thumb_start` (no thumb when limit is 0).
ListBarHit list_bar_hit(const ListBarLayout& bar, int thumb_start, int limit, int pointer);

}  // namespace controls
