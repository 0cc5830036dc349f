// What a finished item's file really holds, read back with libavformat, and the judgement of it:
// whether it is the range that was asked for and whether a video iPod can play it. Plain
// functions; the queue calls them after every item on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

namespace convert {

struct OutputFacts {
  bool readable = false;  // libavformat opened it and read its stream information
  int video_streams = 0;
  int audio_streams = 0;
  int width = 0, height = 0;   // of the (first) video stream, pixels
  int64_t video_bit_rate = 0;  // bit/s as the file declares it; 0 when unknown
  int64_t audio_bit_rate = 0;
  double seconds = 0;  // the file's duration
};

OutputFacts probe_output(const std::string& path);

// The largest a video iPod plays.
inline constexpr int kIpodMaxWidth = 640;
inline constexpr int kIpodMaxHeight = 480;
inline constexpr int64_t kIpodMaxVideoBitRate = 2'500'000;  // bit/s
inline constexpr int64_t kIpodMaxAudioBitRate = 160'000;

// "" when the file holds one video stream, one audio stream (when `with_audio`) and lasts the
// range to within a second; else why not, for the final message. A file that is readable but
// short says how far the disc could be read: start_seconds plus what the file holds.
std::string output_problem(const OutputFacts& facts, double start_seconds, double end_seconds, bool with_audio);

// "" when a video iPod plays the file; else what exceeds it ("720x480, video 3000 kbit/s").
std::string ipod_excess(const OutputFacts& facts);

}  // namespace convert
