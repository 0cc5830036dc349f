// write_audio: start alignment and drift compensation, resampling, framing to the encoder's frame
// size, encoding (in line, or on the output's own thread for encoders with a fixed frame). Samples
// stay 16-bit interleaved up to the encoder, which gets its own format.
#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "iPod/audio_encoder_thread.h"
#include "iPod/audio_sync.h"
#include "iPod/engine_settings.h"
#include "iPod/transcode.h"

namespace {

// Silence put in front of the first block when the input starts late; grows to the request and
// lives for the process.
std::vector<uint8_t>& silence_prefix() {
  static std::vector<uint8_t> buffer;
  return buffer;
}

// Writes one encoded packet of the output and counts it.
void write_audio_packet(Transcode& t, OutputStreamState& ost, AVPacket* pkt) {
  t.audio_size += pkt->size;
  // Every audio packet is marked as a key packet.
  pkt->flags |= AV_PKT_FLAG_KEY;
  ++ost.frame_number;
  write_output_packet(t, ost, pkt, ost.enc->time_base);
  av_packet_unref(pkt);
}

// Sends one frame (or, with none, the end) and writes every packet the encoder gives back.
void encode_audio(Transcode& t, OutputStreamState& ost, AVFrame* frame) {
  // A frame the encoder refuses is dropped; the end (null frame) goes on to receive the remaining
  // packets.
  if (avcodec_send_frame(ost.enc, frame) < 0 && frame) return;
  AVPacket* pkt = t.out_packet.get();
  while (avcodec_receive_packet(ost.enc, pkt) >= 0) write_audio_packet(t, ost, pkt);
}

// Writes the packets the encoding thread has made so far (all of them once it has finished).
void write_encoded_audio(Transcode& t, OutputStreamState& ost, bool finish) {
  // The output's own vector is reused so its capacity carries over from call to call.
  std::vector<av::PacketPtr>& packets = ost.audio_packets;
  packets.clear();
  if (finish) ost.audio_thread->finish(&packets);
  else ost.audio_thread->take_packets(&packets);
  // Packets are written in the order the encoder made them, each counted by write_audio_packet.
  for (av::PacketPtr& p : packets) write_audio_packet(t, ost, p.get());
  packets.clear();
}

}  // namespace

void write_audio(Transcode& t, OutputStreamState& ost, InputStreamState& ist, const uint8_t* buf, int size) {
  using Action = AudioSyncDecision::Action;
  AVCodecContext* enc = ost.enc;
  const int out_channels = enc->ch_layout.nb_channels;
  const int in_channels = ist.last_channels;
  const int in_rate = ist.last_sample_rate;
  // Without a known channel count on either side the block is dropped.
  if (out_channels <= 0 || in_channels <= 0) return;

  const AudioSyncDecision sync = decide_audio_sync(AudioSyncInput{
      g_settings.audio_sync_method, ost.sync_ipts, ost.sync_opts, av_audio_fifo_size(ost.fifo.get()), enc->sample_rate,
      in_rate, in_channels, size, ist.is_start});
  switch (sync.action) {
    case Action::None:
      break;
    case Action::SetPosition:
      ost.sync_opts = sync.position;
      break;
    case Action::Drop:
      if (g_settings.verbose > 2) std::fprintf(stderr, "discarding %d audio samples\n", static_cast<int>(-sync.delta));
      // Drop skips samples at the start of the block; when they cover all of it, nothing is left
      // to write.
      buf += sync.bytes;
      size -= sync.bytes;
      if (size <= 0) return;
      ist.is_start = false;
      break;
    case Action::Pad: {
      std::vector<uint8_t>& prefix = silence_prefix();
      const size_t total = static_cast<size_t>(sync.bytes) + static_cast<size_t>(size);
      if (prefix.size() < total) prefix.resize(total);
      // Only the silence part is zeroed; the rest of the buffer is overwritten by the block. With
      // 400 bytes of silence and a 4096-byte block, 4496 bytes go on.
      std::memset(prefix.data(), 0, static_cast<size_t>(sync.bytes));
      std::memcpy(prefix.data() + sync.bytes, buf, static_cast<size_t>(size));
      if (g_settings.verbose > 2) std::fprintf(stderr, "adding %d audio samples of silence\n", static_cast<int>(sync.delta));
      if (sync.clears_start) ist.is_start = false;
      buf = prefix.data();
      size = static_cast<int>(total);
      break;
    }
    case Action::Compensate:
      if (g_settings.verbose > 2)
        std::fprintf(stderr, "compensating audio timestamp drift:%f compensation:%d in:%d\n", sync.delta,
                     sync.compensation, enc->sample_rate);
      // Compensation needs a resampler; without one the decision is only reported.
      if (ost.resampler) swr_set_compensation(ost.resampler.get(), sync.compensation, enc->sample_rate);
      break;
  }
  // A small gap of at most 50 samples, with sync enabled, ends the start phase, so later blocks
  // are treated as drift and not as a start offset.
  if (sync.action != Action::Drop && sync.action != Action::Pad && std::abs(sync.delta) <= 50.0 &&
      g_settings.audio_sync_method > 0)
    ist.is_start = false;

  // Bytes to samples per channel: 4096 bytes of stereo 16-bit give 1024 samples.
  int samples = size / (in_channels * 2);
  const uint8_t* data = buf;
  if (ost.audio_resample) {
    // swr_get_out_samples gives an upper bound for this call including what the resampler still
    // holds; the buffer grows to at least 262144 bytes so small increases do not reallocate each
    // time.
    const int room = swr_get_out_samples(ost.resampler.get(), samples);
    if (room < 0) return;
    const size_t need = static_cast<size_t>(room) * out_channels * 2;
    if (ost.resampled.size() < need) ost.resampled.resize(std::max<size_t>(need, 262144));
    uint8_t* out = ost.resampled.data();
    // The resampler may return fewer samples than the bound and keep the rest for the next call.
    samples = swr_convert(ost.resampler.get(), &out, room, &data, samples);
    if (samples < 0) return;
    data = out;
  }

  const int frame_size = enc->frame_size;
  // Encoders with a fixed frame size get exactly frame_size samples each; the FIFO carries
  // leftovers between calls.
  if (frame_size > 1) {
    void* planes[1] = {const_cast<uint8_t*>(data)};
    // A partial write to the FIFO abandons the block before anything is encoded.
    if (samples > 0 && av_audio_fifo_write(ost.fifo.get(), planes, samples) < samples) return;
    const size_t frame_values = static_cast<size_t>(frame_size) * out_channels;
    if (ost.frame_samples.size() < frame_values) ost.frame_samples.resize(frame_values);
    // Example: 1000 samples waiting plus 1024 new, frame size 1152: one frame goes out, 872 stay
    // for the next block.
    while (av_audio_fifo_size(ost.fifo.get()) >= frame_size) {
      void* out[1] = {ost.frame_samples.data()};
      av_audio_fifo_read(ost.fifo.get(), out, frame_size);
      if (ost.audio_thread) {
        // submit() copies the samples, so frame_samples can be refilled at once.
        ost.audio_thread->submit(ost.frame_samples.data(), frame_size, ost.sync_opts);
      } else {
        if (!fill_encoder_frame(ost.enc, ost.audio_frame.get(), ost.encoder_converter, ost.frame_samples.data(),
                                frame_size))
          return;
        ost.audio_frame->pts = ost.sync_opts;
        encode_audio(t, ost, ost.audio_frame.get());
      }
      // Each frame's pts is the running sample position, so it advances by the frame's samples in
      // both paths.
      ost.sync_opts += frame_size;
    }
    // Collects only what the thread has finished so far; the rest comes on a later call or at
    // flush.
    if (ost.audio_thread) write_encoded_audio(t, ost, false);
  } else if (samples > 0) {
    // Encoders without a fixed frame (PCM) take each block whole.
    if (!fill_encoder_frame(ost.enc, ost.audio_frame.get(), ost.encoder_converter, reinterpret_cast<const int16_t*>(data),
                            samples))
      return;
    // PCM takes the block whole: pts is the position before it, then the position moves past its
    // samples.
    ost.audio_frame->pts = ost.sync_opts;
    ost.sync_opts += samples;
    encode_audio(t, ost, ost.audio_frame.get());
  }
}

void flush_encoder(Transcode& t, OutputStreamState& ost) {
  if (ost.type == AVMEDIA_TYPE_AUDIO) {
    // With an encoding thread, finish() empties its queue, drains the encoder and returns every
    // remaining packet.
    if (ost.audio_thread) {
      write_encoded_audio(t, ost, true);
      return;
    }
    // Encoders without a fixed frame get no end-of-stream call.
    if (ost.enc->frame_size <= 1) return;
    encode_audio(t, ost, nullptr);
    return;
  }
  if (ost.type != AVMEDIA_TYPE_VIDEO) return;
  if (avcodec_send_frame(ost.enc, nullptr) < 0) return;
  AVPacket* pkt = t.out_packet.get();
  while (avcodec_receive_packet(ost.enc, pkt) >= 0) {
    t.video_size += pkt->size;
    // In a first pass, the encoder's statistics are appended to the pass log after each packet.
    if (ost.pass1_log && ost.enc->stats_out) std::fputs(ost.enc->stats_out, ost.pass1_log.get());
    // A packet without a positive duration is given one tick.
    if (pkt->duration <= 0) pkt->duration = 1;
    write_output_packet(t, ost, pkt, ost.enc->time_base);
    av_packet_unref(pkt);
  }
}
