// The part of a title one decoder delivers: where it starts and ends on the title clock, and which
// decoded pictures belong to it. A range starts and ends at the times asked, fractions of a second
// included; the seek lands earlier (on a VOBU) and what is decoded before the start is dropped.
#pragma once

#include <cstdint>

namespace dvd {

struct DecodeRange {
  int64_t start = 0;           // title ticks (90 kHz) of the range start
  int64_t end = 0;             // title ticks of the range end; INT64_MAX: to the end of the data
  double seek_seconds = 0;     // where to place the block reader (the range start)
  double duration_seconds = 0; // of the range: asked end (or the title's duration) - start
  bool to_title_end() const { return end == INT64_MAX; }
};

// The range for the asked times (seconds from the title start) of a title `title_seconds` long
// (the IFO's duration). Times that are not numbers count as 0, a start below 0 as 0; an end at or
// before the start, or at or beyond the title's duration, means to the end of the data (the IFO's
// duration can fall short of the stream: NTSC cell times counted at 30 frames a second).
DecodeRange decode_range(double asked_start, double asked_end, double title_seconds);

enum class PictureSpot { BeforeRange, InRange, AtEnd };

// Where a picture at `time` (title ticks) falls for a range, with pictures `interval` ticks apart.
// The served stream puts one picture in each frame slot from the range start; a picture belongs
// to the range when it is nearer to a slot inside it than to one outside: from half an interval
// before the start (a picture that early fills the first slot) to half an interval before the end.
PictureSpot picture_spot(int64_t time, const DecodeRange& range, int64_t interval);

}  // namespace dvd
