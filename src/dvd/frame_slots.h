// The preview's pictures at the rate the settings ask for, whatever the title's own rate: output
// frame k (a slot) lasts one interval of the asked rate and shows the title's picture nearest to
// its start, so pictures are repeated or left out as the rates differ; the sound is cut at the
// slots' ends, so each frame carries exactly the sound that plays while it is on screen, and the
// preview paced at the asked rate runs at the content's real speed.
//
// Slots count from the first picture after a seek (slot 0 starts at its time); the first slot's
// sound reaches back to the seek point itself, so the sound has no gap there. Pure arithmetic.
#pragma once

#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

namespace dvd {

// Frames per second of the settings' frame-rate index 0-4: 24000/1001, 24, 25, 30000/1001, 30;
// any other index gives 30000/1001.
AVRational preview_frame_rate(int frame_rate_index);

class FrameSlots {
 public:
  // `rate`: the delivered frame rate; `source_rate`: the title's own (its pictures' spacing);
  // `sample_rate`: of the sound; `first_picture`: the time of the first picture after the seek,
  // in seconds since the seek point.
  FrameSlots(AVRational rate, AVRational source_rate, int sample_rate, double first_picture);

  // Seconds since the seek point at which `slot` starts.
  double start(int64_t slot) const;
  // Whether a picture at `picture_time` is shown in `slot` in place of the one before it: it lies
  // less than half a picture of the title before the slot's start, or after it but nearer to it.
  bool reaches(double picture_time, int64_t slot) const;
  // Samples per channel from the seek point to the end of `slot`.
  int64_t sound_end(int64_t slot) const;
  // Whether `slot` lies past a title whose last picture is at `last_picture`: its start is
  // nearer to where a next picture would be.
  bool past_end(double last_picture, int64_t slot) const { return reaches(last_picture + source_interval_, slot); }

 private:
  AVRational rate_;
  double source_interval_;
  int sample_rate_;
  double first_;
};

}  // namespace dvd
