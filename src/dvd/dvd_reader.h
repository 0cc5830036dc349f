// The DVD reader library behind the C entry points of dvd_reader_api.h: the catalogue of one
// opened disc (title sets, titles, chapters, streams) and one preview title that decodes
// pictures in 32-bit pixels and 16-bit stereo sound.
//
// Called from the user-interface thread only, one call at a time. Returned texts stay valid
// until the next call on the same object.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/av_ptr.h"
#include "dvd/disc.h"
#include "dvd/dvd_reader_api.h"
#include "dvd/frame_slots.h"
#include "dvd/title_decoder.h"

namespace dvd {

class DvdReader {
 public:
  // Catalogue. A disc that cannot be read has no title sets; the reason is in last_error().
  bool open(const std::string& folder);
  int title_set_count() const;
  bool select_title_set(int index);  // from 0; an invalid index leaves no set selected
  int title_count() const;           // of the selected set
  int chapter_count(int title) const;
  bool chapter_times(int title, int chapter, double* start_seconds, double* end_seconds) const;
  double duration(int title) const;  // seconds; 0 for an invalid title
  int audio_count(int title) const;
  const char* audio_name(int title, int track);  // "" for an invalid index
  int subtitle_count(int title) const;
  const char* subtitle_name(int title, int stream);
  // "4:3" or "16:9", the shape the title's pictures are shown (and served) at; "" for an
  // invalid title.
  const char* display_aspect(int title) const;

  // Preview. open_preview keeps the picture size (in: 0 x 0 for the title's own square-pixel
  // size) and sample rate (in: 0 for the track's rate) and fills them with what is delivered.
  // Pictures come at `frame_rate` (see FrameSlots; 0/1 or less: the title's own rate), each with
  // the sound of its interval, so that a player paced at that rate plays the title at its speed.
  bool open_preview(int title_set, int title, int audio_index, int subtitle_index, int* width,
                    int* height, int* sample_rate, AVRational frame_rate = {0, 1});
  // Seconds from the title start, fractions included: the next picture is the first at or after
  // that time (within half a picture interval), as a conversion of a range starting there begins.
  bool seek(double seconds);
  // The next frame at the preview's rate: the title's picture nearest to its time, and the sound
  // that plays while it is shown (up to the next frame's time), as interleaved 16-bit stereo;
  // *sound stays valid until the next call. False at the end or on an error.
  bool decode_frame(PreviewFrame* frame, const int16_t** sound, int* sound_values);
  // Writes the picture `frame` names as width x height pixels of 32, 24 or 16 bits, rows packed.
  bool render(const PreviewFrame& frame, void* pixels, int width, int height, int bits_per_pixel);
  void close_preview();

  const std::string& last_error() const { return error_; }
  // The open disc's messages for the user (Disc::messages): damaged files, title sets left out.
  const std::vector<std::string>& disc_messages() const;

 private:
  const Title* title(int index) const;
  // Takes one unit from the decoder: sound joins sound_, a picture joins ahead_.
  void pull_unit();

  std::string folder_;
  std::unique_ptr<Disc> disc_;
  int set_ = -1;
  std::string text_;
  std::string error_;

  TitleRequest preview_;
  bool preview_open_ = false;
  std::unique_ptr<TitleDecoder> decoder_;
  AVRational frame_rate_{0, 1};  // asked for; 0/1: the title's own
  struct Picture {
    av::FramePtr frame;
    double time = 0;
  };
  std::deque<Picture> ahead_;  // decoded pictures not yet delivered, in time order
  av::FramePtr picture_;       // the one the last delivered frame shows
  double picture_time_ = 0;
  std::optional<FrameSlots> slots_;  // set by the first picture after a seek
  int64_t slot_ = 0;                 // the next frame to deliver
  bool ended_ = false;
  uint64_t serial_ = 0;
  std::vector<int16_t> sound_;  // decoded sound not yet handed out, interleaved stereo
  int64_t sound_handed_ = 0;    // samples per channel handed out since the seek
  std::vector<int16_t> chunk_;
  av::SwsPtr renderer_;
};

// The messages of the disc the reader library's entry points have open.
const std::vector<std::string>& library_disc_messages();

}  // namespace dvd
