// Encodes the frames of one audio output on a thread of its own, so that the sound's encoder runs
// on one core while the picture's runs on the other. The engine's thread keeps everything that
// decides what is encoded (sync, resampling, framing, positions) and hands over whole encoder
// frames in the order and with the stamps it would have encoded them; it writes the packets that
// come back, in the order the encoder made them. From construction until finish() has returned
// or the destructor has run, the encoder, `frame` work buffers and converter belong to the thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "common/av_ptr.h"

// 16-bit interleaved samples into `frame` in the encoder's sample format and layout (reallocating
// it when the count changes); `converter` serves formats without a fast path. False on failure.
bool fill_encoder_frame(AVCodecContext* encoder, AVFrame* frame, av::SwrPtr& converter, const int16_t* samples,
                        int count);

class AudioEncoderThread {
 public:
  // `capacity`: frames waiting at most (at least 1); submit() waits while that many wait.
  AudioEncoderThread(AVCodecContext* encoder, std::size_t capacity);
  // Stops the thread without draining: frames still waiting are dropped.
  ~AudioEncoderThread();
  AudioEncoderThread(const AudioEncoderThread&) = delete;
  AudioEncoderThread& operator=(const AudioEncoderThread&) = delete;

  // Hands over one frame: `count` interleaved 16-bit samples per channel (copied), stamped `pts`
  // in the encoder's time base.
  void submit(const int16_t* samples, int count, int64_t pts);
  // Moves the packets made so far, in order, to the end of *out; does not wait.
  void take_packets(std::vector<av::PacketPtr>* out);
  // Encodes what waits, drains the encoder, ends the thread and moves every remaining packet to
  // *out. Nothing may be submitted after it.
  void finish(std::vector<av::PacketPtr>* out);

  // Frames the encoder refused (they are left out, as a failed encode always was); after finish().
  int refused_frames() const { return refused_; }

 private:
  struct Job {
    std::vector<int16_t> samples;
    int count = 0;
    int64_t pts = 0;
  };
  void run();
  void encode(AVFrame* frame);  // null drains

  AVCodecContext* const encoder_;
  const std::size_t capacity_;
  av::FramePtr frame_;          // the thread's
  av::SwrPtr converter_;        // the thread's
  av::PacketPtr packet_;        // the thread's
  int refused_ = 0;             // the thread's until it is joined

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;              // guarded
  std::vector<std::vector<int16_t>> spare_;  // guarded: sample buffers to reuse
  std::vector<av::PacketPtr> made_;   // guarded: packets in encoder order
  bool ending_ = false;               // guarded: drain after the last job
  bool stopping_ = false;             // guarded: leave at once
  bool finished_ = false;             // owner only
  std::thread thread_;                // last: starts once everything above exists
};
