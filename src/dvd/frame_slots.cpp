#include "dvd/frame_slots.h"

#include <algorithm>
#include <cmath>

namespace dvd {

namespace {
// Picture times come from 90 kHz stamps; a picture this close to half-way between two slots
// counts as the later slot's, whichever way the arithmetic rounded.
constexpr double kTie = 1e-6;
}  // namespace

AVRational preview_frame_rate(int frame_rate_index) {
  static constexpr AVRational kRates[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1}};
  if (frame_rate_index < 0 || frame_rate_index > 4) return kRates[3];
  return kRates[frame_rate_index];
}

FrameSlots::FrameSlots(AVRational rate, AVRational source_rate, int sample_rate, double first_picture)
    : rate_(rate.num > 0 && rate.den > 0 ? rate : AVRational{30000, 1001}),
      source_interval_(source_rate.num > 0 && source_rate.den > 0 ? av_q2d(av_inv_q(source_rate))
                                                                   : av_q2d(av_inv_q(rate_))),
      sample_rate_(std::max(sample_rate, 0)),
      first_(first_picture) {}

double FrameSlots::start(int64_t slot) const {
  return first_ + static_cast<double>(slot) * rate_.den / rate_.num;
}

bool FrameSlots::reaches(double picture_time, int64_t slot) const {
  return picture_time <= start(slot) + source_interval_ / 2 + kTie;
}

int64_t FrameSlots::sound_end(int64_t slot) const {
  return std::max<int64_t>(0, std::llround(start(slot + 1) * sample_rate_));
}

}  // namespace dvd
