// What a converted file holds, read back with libavformat for the CLI and queue tests.
#pragma once

#include <string>

extern "C" {
#include <libavcodec/codec_id.h>
#include <libavutil/rational.h>
}

namespace output_probe {

struct MediaFacts {
  int videos = 0, audios = 0;  // stream counts
  AVCodecID video = AV_CODEC_ID_NONE, audio = AV_CODEC_ID_NONE;
  int width = 0, height = 0;
  AVRational sample_aspect{0, 1}, frame_rate{0, 1};
  double seconds = 0;
};

// All zero when the file cannot be opened or read.
MediaFacts probe(const std::string& path);

}  // namespace output_probe
