/*
 * Scales decoded frames to the size and format fixed at construction, building the libswscale
 * context on the first frame and again whenever the source size or format changes. scale calls
 * build when needed, creates a buffer pool once from the target geometry, aligns a pooled buffer,
 * lays the planes over it and scales into it.
 */
#include "dvd/picture_scaler.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

namespace dvd {

bool PictureScaler::build(const AVFrame& source) {
  context_.reset(sws_alloc_context());
  if (!context_) return false;
  SwsContext* c = context_.get();
  av_opt_set_int(c, "srcw", source.width, 0);
  av_opt_set_int(c, "srch", source.height, 0);
  av_opt_set_int(c, "src_format", source.format, 0);
  av_opt_set_int(c, "dstw", width_, 0);
  av_opt_set_int(c, "dsth", height_, 0);
  av_opt_set_int(c, "dst_format", format_, 0);
  av_opt_set_int(c, "sws_flags", flags_, 0);
  // One thread: slice threads measured no faster here, the decoder already keeps both cores busy.
  av_opt_set_int(c, "threads", 1, 0);
  // On failure the context is dropped, so the next scale call tries to build again.
  if (sws_init_context(c, nullptr, nullptr) < 0) {
    context_.reset();
    return false;
  }
  // Recorded only after a successful init, so a failed build never matches the next source.
  source_width_ = source.width;
  source_height_ = source.height;
  source_format_ = source.format;
  return true;
}

av::FramePtr PictureScaler::scale(const AVFrame& source) {
  if (!context_ || source.width != source_width_ || source.height != source_height_ ||
      source.format != source_format_) {
    if (!build(source)) return nullptr;
  }
  constexpr int kAlign = 64;  // whole SIMD rows for the scaler and the encoder after it
  // Created once: the target size and format never change, so every buffer has the same size.
  if (!pool_) {
    buffer_size_ = av_image_get_buffer_size(format_, width_, height_, kAlign);
    if (buffer_size_ <= 0) return nullptr;
    // kAlign bytes of slack let the base move forward to a 64-byte boundary without running past
    // the end.
    pool_.reset(av_buffer_pool_init(static_cast<size_t>(buffer_size_) + kAlign, nullptr));
    if (!pool_) return nullptr;
  }
  av::FramePtr out(av_frame_alloc());
  if (!out) return nullptr;
  out->format = format_;
  out->width = width_;
  out->height = height_;
  out->buf[0] = av_buffer_pool_get(pool_.get());
  if (!out->buf[0]) return nullptr;
  uint8_t* base = out->buf[0]->data;
  // A base at offset 16 past a boundary moves 48 bytes; an aligned base moves 0, because the outer
  // % kAlign turns 64 into 0.
  base += (kAlign - reinterpret_cast<uintptr_t>(base) % kAlign) % kAlign;
  if (av_image_fill_arrays(out->data, out->linesize, base, format_, width_, height_, kAlign) < 0)
    return nullptr;
  if (sws_scale_frame(context_.get(), out.get(), &source) < 0) return nullptr;
  return out;
}

}  // namespace dvd
