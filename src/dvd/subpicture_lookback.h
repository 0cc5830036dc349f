// Subtitles already on screen when a range starts. A sub-picture unit lies on the disc near the
// time it appears, and it stays on screen for seconds after: a range that starts while it shows
// begins reading after its data. The VOBUs before the reading place are searched for it, backwards
// a few at a time, and no further than needed.
#pragma once

#include <cstdint>
#include <vector>

#include "dvd/subpicture_units.h"
#include "dvd/title_block_reader.h"

namespace dvd {

// How far back the search goes at most, in title ticks: a subtitle that appeared longer ago than
// this before the range start is not looked for.
constexpr int64_t kSubpictureLookback = 30 * 90000;

// The units of sub-picture substream `substream` (0x20+n) in the VOBUs before `from`, oldest first,
// stamped on the title clock. Reads back from `from` until it has met the start of a unit stamped
// at or before `start` (title ticks): the one on screen then, if any is. Stops at the title start,
// in front of a multi-angle cell, or kSubpictureLookback before `start`. Moves `blocks`.
std::vector<SubpictureUnit> subpictures_before(TitleBlockReader& blocks, VobuPlace from, int substream,
                                               int64_t start);

}  // namespace dvd
