/*
 * Pure decisions the set-up makes from plain numbers and names, with no library objects. They
 * cover when audio needs resampling, which of four kinds of picture work a size change takes, and
 * the picture size a reader may deliver. They also give the channel cap by encoder name, the
 * closest listed frame rate and the formats wanting global headers. Stream mapping calls them
 * while planning each output and again on format changes.
 */
#include "iPod/stream_plan.h"

#include <array>
#include <cmath>

AudioResamplePlan plan_audio_resample(int in_channels, int in_rate, int out_channels, int out_rate,
                                      bool in_is_ac3_or_dts, int async) {
  AudioResamplePlan p;
  // Equal channel counts need resampling only for a rate change. Unequal counts with a mixing
  // decoder rely on the decoder. Any other channel change always resamples.
  if (in_channels == out_channels) {
    p.resample = in_rate != out_rate;
  } else if (in_is_ac3_or_dts) {
    p.decoder_downmix = true;
    p.resample = in_rate != out_rate;
  } else {
    p.resample = true;
  }
  if (async > 1) p.resample = true;
  return p;
}

PictureWork plan_picture(int in_w, int in_h, int out_w, int out_h, const Bands& crop, const Bands& pad) {
  // Checks run in order, so an unchanged size with crop or pad bands falls through to the Crop and
  // Pad tests. For example, 720x576 with 8-line top and bottom crops into 720x560 is Crop.
  if (out_w == in_w && out_h == in_h && !crop.any() && !pad.any()) return PictureWork::None;
  if (out_w == in_w - crop.left - crop.right && out_h == in_h - crop.top - crop.bottom) return PictureWork::Crop;
  if (out_w == in_w + pad.left + pad.right && out_h == in_h + pad.top + pad.bottom) return PictureWork::Pad;
  return PictureWork::Resample;
}

PictureSize reader_picture_size(PictureWork work, int out_w, int out_h, const Bands& crop, const Bands& pad,
                                bool deinterlace) {
  if (work != PictureWork::Resample || crop.any() || deinterlace) return {};
  // For a 640x480 output with 60-line top and bottom pads, the reader is asked for 640x360.
  const int w = out_w - pad.left - pad.right;
  const int h = out_h - pad.top - pad.bottom;
  if (w <= 0 || h <= 0 || w % 2 || h % 2) return {};
  return {w, h};
}

int output_channel_count(int requested, std::string_view encoder_name) {
  // Zero and negative requests are returned unchanged as well.
  if (requested <= 2) return requested;
  static constexpr std::array<std::string_view, 5> kMultichannel = {"ac3", "ac3_fixed", "eac3", "dca", "dts"};
  for (auto name : kMultichannel)
    if (encoder_name == name) return requested;
  return 2;
}

AVRational nearest_frame_rate(AVRational wanted, const AVRational* rates) {
  if (!rates || !rates[0].num) return wanted;
  const double target = av_q2d(wanted);
  AVRational best = rates[0];
  double best_diff = std::fabs(av_q2d(best) - target);
  for (const AVRational* r = rates + 1; r->num; ++r) {
    const double diff = std::fabs(av_q2d(*r) - target);
    // The strict comparison keeps the earlier entry on equal distance.
    if (diff < best_diff) {
      best = *r;
      best_diff = diff;
    }
  }
  return best;
}

bool wants_global_header(std::string_view format_name) {
  static constexpr std::array<std::string_view, 8> kNames = {"mp4", "mov", "3gp", "asf", "psp", "kddi", "docomo", "3g2"};
  for (auto name : kNames)
    if (format_name == name) return true;
  return false;
}
