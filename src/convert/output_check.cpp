/*
 * Reads a finished file back with libavformat into OutputFacts and judges it. probe_output
 * collects stream counts, the first video stream's picture size, the declared bit rates and the
 * duration. output_problem then checks the stream counts and length against the requested range,
 * and ipod_excess lists what goes past the player's limits. Both judgements take only the facts,
 * so one probe serves both.
 */
#include "convert/output_check.h"

#include <cmath>
#include <cstdio>

#include "common/av_ptr.h"
#include "dvd/source_list.h"

namespace convert {

OutputFacts probe_output(const std::string& path) {
  OutputFacts facts;
  AVFormatContext* opened = nullptr;
  // When the open fails, the facts keep their defaults with readable false, which output_problem
  // reports as a file not written or not readable.
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return facts;
  const av::InputContextPtr context(opened);
  if (avformat_find_stream_info(context.get(), nullptr) < 0) return facts;
  facts.readable = true;
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    const AVCodecParameters* p = context->streams[i]->codecpar;  // borrowed
    if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
      // The post-increment counts every video stream, but only the first one, seen while the count
      // was still 0, supplies size and bit rate.
      if (facts.video_streams++ == 0) {
        facts.width = p->width;
        facts.height = p->height;
        facts.video_bit_rate = p->bit_rate;
      }
    } else if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
      if (facts.audio_streams++ == 0) facts.audio_bit_rate = p->bit_rate;
    }
  }
  // Duration is in AV_TIME_BASE units, so 90,000,000 gives 90 s; an unknown or non-positive
  // duration leaves seconds at 0.
  if (context->duration > 0) facts.seconds = static_cast<double>(context->duration) / AV_TIME_BASE;
  return facts;
}

std::string output_problem(const OutputFacts& facts, double start_seconds, double end_seconds, bool with_audio) {
  if (!facts.readable) return "the file was not written or cannot be read";
  // The audio count matters only when audio was asked for; with with_audio false, any number of
  // audio streams passes.
  if (facts.video_streams != 1 || (with_audio && facts.audio_streams != 1)) {
    char text[96];
    std::snprintf(text, sizeof text, "the file holds %d video and %d audio streams", facts.video_streams,
                  facts.audio_streams);
    return text;
  }
  const double wanted = end_seconds - start_seconds;
  // One second of tolerance each way: for 600 to 900 s (wanted 300), 299 to 301 s passes, while
  // 250 s reports the disc read up to time_text(850).
  if (facts.seconds < wanted - 1.0) return "the disc could be read only up to " + time_text(start_seconds + facts.seconds);
  if (facts.seconds > wanted + 1.0) {
    char text[96];
    std::snprintf(text, sizeof text, "the file lasts %.1f s instead of %.1f s", facts.seconds, wanted);
    return text;
  }
  return "";
}

std::string ipod_excess(const OutputFacts& facts) {
  std::string excess;
  // Joins the parts with ", ", as in "720x480, video 3000 kbit/s".
  auto add = [&](const std::string& part) { excess += (excess.empty() ? "" : ", ") + part; };
  if (facts.width > kIpodMaxWidth || facts.height > kIpodMaxHeight)
    add(std::to_string(facts.width) + "x" + std::to_string(facts.height));
  // An unknown bit rate is 0 and never counts as excess; the division truncates, so 2,999,999
  // bit/s shows as 2999.
  if (facts.video_bit_rate > kIpodMaxVideoBitRate) add("video " + std::to_string(facts.video_bit_rate / 1000) + " kbit/s");
  if (facts.audio_bit_rate > kIpodMaxAudioBitRate) add("audio " + std::to_string(facts.audio_bit_rate / 1000) + " kbit/s");
  return excess;
}

}  // namespace convert
