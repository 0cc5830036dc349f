/*
 * Takes whole 16-bit interleaved audio frames from the engine's thread and encodes them on a
 * worker thread, handing the packets back in the order the encoder made them. submit() copies
 * samples into a Job on a bounded queue, reusing sample buffers the worker returns; run() pops
 * each job, converts it with fill_encoder_frame and feeds encode(), which appends packets to
 * made_. take_packets() collects packets without waiting. finish() lets the worker empty the queue
 * and drain the encoder before joining, while the destructor only sets stopping_ and drops
 * whatever still waits. One mutex and one condition variable guard the queue, spare buffers,
 * packets and both end flags.
 */
#include "iPod/audio_encoder_thread.h"

#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "common/worker_thread.h"

bool fill_encoder_frame(AVCodecContext* enc, AVFrame* frame, av::SwrPtr& converter, const int16_t* in, int samples) {
  const int channels = enc->ch_layout.nb_channels;
  // The frame is reallocated when the count differs, it has no buffer yet, or the encoder still
  // holds a reference to its data; otherwise the buffer from the last call is filled again.
  if (frame->nb_samples != samples || !frame->data[0] || !av_frame_is_writable(frame)) {
    av_frame_unref(frame);
    frame->format = enc->sample_fmt;
    frame->nb_samples = samples;
    frame->sample_rate = enc->sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout) < 0) return false;
    if (av_frame_get_buffer(frame, 0) < 0) return false;
  }
  switch (enc->sample_fmt) {
    case AV_SAMPLE_FMT_S16:
      // Two bytes per sample: 1024 samples of stereo copy 1024 * 2 * 2 = 4096 bytes.
      std::memcpy(frame->data[0], in, static_cast<size_t>(samples) * channels * 2);
      break;
    case AV_SAMPLE_FMT_FLTP:
      for (int c = 0; c < channels; ++c) {
        auto* out = reinterpret_cast<float*>(frame->extended_data[c]);
        // Splits the interleaved input into planes and scales to about -1..1: with two channels,
        // sample 3 of channel 1 is in[7], and 16384 becomes 0.5.
        for (int i = 0; i < samples; ++i) out[i] = in[i * channels + c] * (1.0f / 32768.0f);
      }
      break;
    case AV_SAMPLE_FMT_FLT: {
      auto* out = reinterpret_cast<float*>(frame->data[0]);
      for (int i = 0; i < samples * channels; ++i) out[i] = in[i] * (1.0f / 32768.0f);
      break;
    }
    case AV_SAMPLE_FMT_S16P:
      for (int c = 0; c < channels; ++c) {
        auto* out = reinterpret_cast<int16_t*>(frame->extended_data[c]);
        for (int i = 0; i < samples; ++i) out[i] = in[i * channels + c];
      }
      break;
    default: {
      // The converter is created on the first frame in a format without a fast path and kept for
      // later calls; input and output share layout and rate, so only the sample format changes.
      if (!converter) {
        SwrContext* swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &enc->ch_layout, enc->sample_fmt, enc->sample_rate, &enc->ch_layout,
                                AV_SAMPLE_FMT_S16, enc->sample_rate, 0, nullptr) < 0)
          return false;
        converter.reset(swr);
        if (swr_init(swr) < 0) return false;
      }
      const auto* src = reinterpret_cast<const uint8_t*>(in);
      // A conversion that returns fewer samples than asked counts as a failure.
      if (swr_convert(converter.get(), frame->extended_data, samples, &src, samples) != samples) return false;
      break;
    }
  }
  return true;
}

// A capacity of 0 becomes 1. thread_ is the last member, so run() starts only once the buffers and
// queue are built.
AudioEncoderThread::AudioEncoderThread(AVCodecContext* encoder, std::size_t capacity)
    : encoder_(encoder),
      capacity_(capacity > 0 ? capacity : 1),
      frame_(av_frame_alloc()),
      packet_(av_packet_alloc()),
      thread_([this] { run(); }) {}

AudioEncoderThread::~AudioEncoderThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void AudioEncoderThread::submit(const int16_t* samples, int count, int64_t pts) {
  const std::size_t values = static_cast<std::size_t>(count) * encoder_->ch_layout.nb_channels;
  std::unique_lock lock(mutex_);
  // Blocks the engine's thread while the queue is full; a stop also releases it. After finish()
  // has set ending_, the frame is dropped without a word.
  changed_.wait(lock, [this] { return stopping_ || jobs_.size() < capacity_; });
  if (stopping_ || ending_) return;
  Job job;
  // Reusing a buffer the worker has finished with keeps its capacity, so assign() usually need not
  // allocate.
  if (!spare_.empty()) {
    job.samples = std::move(spare_.back());
    spare_.pop_back();
  }
  lock.unlock();
  job.samples.assign(samples, samples + values);  // copied outside the lock
  job.count = count;
  job.pts = pts;
  lock.lock();
  jobs_.push_back(std::move(job));
  lock.unlock();
  // Wakes the worker that waits for a job.
  changed_.notify_all();
}

void AudioEncoderThread::take_packets(std::vector<av::PacketPtr>* out) {
  std::lock_guard lock(mutex_);
  for (av::PacketPtr& p : made_) out->push_back(std::move(p));
  made_.clear();
}

void AudioEncoderThread::finish(std::vector<av::PacketPtr>* out) {
  // finished_ makes a second call only collect packets; it is touched only by the owner's thread.
  if (!finished_) {
    finished_ = true;
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  take_packets(out);
}

void AudioEncoderThread::encode(AVFrame* frame) {
  // A frame the encoder refuses is left out; its packets so far stay for the next call.
  if (avcodec_send_frame(encoder_, frame) < 0 && frame) {
    ++refused_;
    return;
  }
  while (avcodec_receive_packet(encoder_, packet_.get()) >= 0) {
    av::PacketPtr made(av_packet_alloc());
    // When no packet can be allocated, that packet is dropped and receiving goes on.
    if (!made) {
      av_packet_unref(packet_.get());
      continue;
    }
    av_packet_move_ref(made.get(), packet_.get());
    // The lock is taken per packet so take_packets() can collect while encoding continues.
    std::lock_guard lock(mutex_);
    made_.push_back(std::move(made));
  }
}

void AudioEncoderThread::run() {
  common::become_worker_thread("audio-encode");
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || ending_ || !jobs_.empty(); });
      // Stopping leaves at once, without draining; ending still encodes every queued job first.
      if (stopping_) return;
      if (jobs_.empty()) break;  // ending, and everything submitted is encoded
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Wakes a submit() that waits for room in the queue.
    changed_.notify_all();
    if (frame_ && packet_ && fill_encoder_frame(encoder_, frame_.get(), converter_, job.samples.data(), job.count)) {
      frame_->pts = job.pts;
      encode(frame_.get());
    } else {
      // A frame that cannot be filled counts as refused, just like one the encoder turns down.
      ++refused_;
    }
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(job.samples));
  }
  // Only after the queue is empty is the encoder sent the end, so its last packets follow all
  // submitted frames.
  if (packet_) encode(nullptr);
}
