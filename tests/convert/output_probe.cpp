/*
 * Opens a media file with libavformat and fills MediaFacts with its video and audio stream counts,
 * the codec, size, sample aspect and average frame rate of the last video stream, the codec of the
 * last audio stream, and the length in seconds.
 */
#include "convert/output_probe.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace output_probe {

MediaFacts probe(const std::string& path) {
  MediaFacts facts;
  AVFormatContext* context = nullptr;
  if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return facts;
  if (avformat_find_stream_info(context, nullptr) >= 0) {
    for (unsigned i = 0; i < context->nb_streams; ++i) {
      const AVCodecParameters* p = context->streams[i]->codecpar;
      if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
        ++facts.videos;
        facts.video = p->codec_id, facts.width = p->width, facts.height = p->height;
        facts.sample_aspect = p->sample_aspect_ratio;
        facts.frame_rate = context->streams[i]->avg_frame_rate;
      }
      if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
        ++facts.audios;
        facts.audio = p->codec_id;
      }
    }
    // The container duration is counted in AV_TIME_BASE units, which are microseconds, so
    // 2,000,000 becomes 2.0 s.
    facts.seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
  }
  avformat_close_input(&context);
  return facts;
}

}  // namespace output_probe
