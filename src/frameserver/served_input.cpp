/*
 * Opens a title range through the given factory, checks its picture and sound format, and lays out
 * a NUT stream for it. The stream's header bytes, the decoder and a UnitWriter go to a MuxAhead,
 * whose read feeds a read-only AVIOContext that a NUT demuxer then opens. A Session holding the
 * AVIOContext and the MuxAhead lives in the context's `opaque`. The other functions reach the
 * MuxAhead through it, and close_served_input takes it back.
 */
#include "frameserver/served_input.h"


#include "common/av_error.h"
#include "frameserver/mux_ahead.h"
#include "frameserver/nut_stream.h"
#include "frameserver/unit_writer.h"

namespace frameserver {
namespace {

constexpr int kReadBufferSize = 32 * 1024;

void log_error(const std::string& text) { av_log(nullptr, AV_LOG_ERROR, "frame server: %s\n", text.c_str()); }

// Everything one served input owns; the demuxer context's `opaque` points at it.
struct Session {
  // Members are destroyed in reverse order, so `io`, declared first, outlives `ahead` and its
  // worker.
  av::IoContextPtr io;
  std::unique_ptr<MuxAhead> ahead;  // stops its worker before io goes
};

// The demuxer's read callback: the stream's bytes, end of file after the trailer (or the error
// that cut the range short), never "try again".
int read_callback(void* opaque, uint8_t* buffer, int size) {
  try {  // called from the demuxer's C code: nothing may be thrown through it
    return static_cast<Session*>(opaque)->ahead->read(buffer, size);
  } catch (...) {
    return AVERROR(ENOMEM);
  }
}

}  // namespace

int open_served_input(const ServerParameters& parameters, const DecoderFactory& open_decoder, AVFormatContext** out,
                      std::function<void()> while_waiting) {
  *out = nullptr;
  const dvd::TitleRequest request = title_request(parameters);
  std::string reason;
  std::unique_ptr<dvd::TitleDecoder> decoder = open_decoder(request, &reason);
  if (!decoder) {
    log_error(reason.empty() ? "cannot open the title" : reason);
    return AVERROR(ENOENT);
  }
  const dvd::StreamInfo info = decoder->info();
  if (info.width <= 0 || info.height <= 0 || info.frame_rate.num <= 0 || info.frame_rate.den <= 0 ||
      (info.has_audio && info.sample_rate <= 0)) {
    log_error("the title's picture or sound format is unusable");
    return AVERROR_INVALIDDATA;
  }
  // Only the value 1 asks for silence, and only for a title without sound; any other `synth` value
  // leaves such a title video only.
  const bool synth_silence = !info.has_audio && parameters.synth == 1;

  NutLayout layout;
  layout.width = info.width;
  layout.height = info.height;
  layout.picture_rate = info.frame_rate;
  // A title with sound keeps its own rate. A silent title with synth 1 gets kSynthRate (48000).
  // Otherwise 0 lays out no sound stream at all.
  layout.sample_rate = info.has_audio ? info.sample_rate : synth_silence ? kSynthRate : 0;
  int ret = 0;
  std::unique_ptr<NutStream> nut = NutStream::create(layout, &ret);
  if (!nut) {
    log_error("cannot start the stream: " + av::error_text(ret));
    return ret;
  }

  // create wrote the header into the stream's byte queue; it is taken out here because the writer
  // moves into the MuxAhead, which serves these bytes first.
  std::vector<uint8_t> header;
  nut->take_bytes(&header);
  auto session = std::make_unique<Session>();
  session->ahead = std::make_unique<MuxAhead>(
      std::move(decoder), std::make_unique<UnitWriter>(std::move(nut), info, synth_silence), std::move(header),
      kDecodeAhead, std::move(while_waiting));
  auto* buffer = static_cast<uint8_t*>(av_malloc(kReadBufferSize));
  if (!buffer) return AVERROR(ENOMEM);
  // Write flag 0 makes this read-only, and `opaque` is the session that read_callback casts back.
  session->io.reset(avio_alloc_context(buffer, kReadBufferSize, 0, session.get(), &read_callback, nullptr, nullptr));
  if (!session->io) {
    av_free(buffer);
    return AVERROR(ENOMEM);
  }

  AVFormatContext* context = avformat_alloc_context();
  if (!context) return AVERROR(ENOMEM);
  context->pb = session->io.get();
  context->flags |= AVFMT_FLAG_CUSTOM_IO;
  // The file name stays empty because all reading goes through `pb`; naming the NUT format means
  // the demuxer does no probing.
  ret = avformat_open_input(&context, "", av_find_input_format("nut"), nullptr);  // frees context on failure
  if (ret < 0) {
    log_error("cannot read the served stream: " + av::error_text(ret));
    return ret;
  }
  // NUT carries no frame rate: declare the asked one before anyone probes the stream.
  const AVRational declared = declared_frame_rate(parameters.fps, info.frame_rate);
  // Only video streams get the declared rate; the sound stream keeps what the demuxer read.
  for (unsigned i = 0; i < context->nb_streams; ++i) {
    AVStream* stream = context->streams[i];  // borrowed
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    stream->avg_frame_rate = declared;
    stream->r_frame_rate = declared;
  }
  // From here the context owns the session, and close_served_input is the only place that frees
  // it.
  context->opaque = session.release();
  *out = context;
  return 0;
}

bool hand_served_pictures_at(AVFormatContext* context, int width, int height) {
  auto* session = context ? static_cast<Session*>(context->opaque) : nullptr;
  return session && session->ahead && session->ahead->hand_pictures_at(width, height);
}

int take_served_picture(AVFormatContext* context, const AVPacket& packet, AVFrame* out) {
  auto* session = context ? static_cast<Session*>(context->opaque) : nullptr;
  return session && session->ahead ? session->ahead->take_picture(packet, out) : 0;
}

int64_t served_skipped_blocks(const AVFormatContext* context) {
  const auto* session = context ? static_cast<const Session*>(context->opaque) : nullptr;
  return session && session->ahead ? session->ahead->skipped_blocks() : 0;
}

int64_t served_handed_pictures(const AVFormatContext* context) {
  const auto* session = context ? static_cast<const Session*>(context->opaque) : nullptr;
  return session && session->ahead ? session->ahead->handed_pictures() : 0;
}

void close_served_input(AVFormatContext* context) {
  if (!context) return;
  // Taken back before closing, so the session is freed only at the end of this function, after
  // avformat_close_input.
  std::unique_ptr<Session> session(static_cast<Session*>(context->opaque));
  context->opaque = nullptr;
  avformat_close_input(&context);  // custom I/O: the session frees its own AVIOContext
}

}  // namespace frameserver
