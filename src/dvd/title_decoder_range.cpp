/*
 * Turns the asked seconds into a range on the 90 kHz title clock, and sorts each decoded picture
 * time against that range.
 */
#include "dvd/title_decoder_range.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dvd/dvd_time.h"

namespace dvd {

DecodeRange decode_range(double asked_start, double asked_end, double title_seconds) {
  if (!std::isfinite(asked_start)) asked_start = 0;
  if (!std::isfinite(asked_end)) asked_end = 0;
  const double start = std::max(asked_start, 0.0);
  // The duration still uses title_seconds when the range is open-ended. For example, start 10, end
  // 0 and title 60 give end INT64_MAX and a duration of 50.
  const bool to_end = asked_end <= start || asked_end >= title_seconds;
  const double end = to_end ? title_seconds : asked_end;
  DecodeRange range;
  range.start = seconds_to_ticks(start);
  range.end = to_end ? INT64_MAX : seconds_to_ticks(end);
  range.seek_seconds = start;
  range.duration_seconds = end - start;
  return range;
}

PictureSpot picture_spot(int64_t time, const DecodeRange& range, int64_t interval) {
  // NTSC pictures are 3003 ticks apart, so half is 1501. A picture at start-1501 is still InRange,
  // and one at start-1502 is BeforeRange.
  const int64_t half = interval / 2;
  if (time < range.start - half) return PictureSpot::BeforeRange;
  if (!range.to_title_end() && time >= range.end - half) return PictureSpot::AtEnd;
  return PictureSpot::InRange;
}

}  // namespace dvd
