// Sound for the preview: one buffer of a fixed size that plays one chunk of 16-bit interleaved
// PCM at a time, not looping, and says whether it is still playing. The caller waits until it is
// not playing before it hands over the next chunk, which paces the pictures to the sound.
//
// Two implementations: QAudioSink on the default device (push mode, its buffer the size of the
// first chunk) and a silent null output for machines without an audio device (CI). Both judge
// "still playing" by the time played against the bytes written: Qt's sink state says Active or
// Idle late and differently per backend, and the null output has no state at all.
//
// open_sound_output picks QAudioSink when a default output device exists, else the null output.
// Qt's audio needs a QCoreApplication. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Microseconds on a monotonic clock (steady_clock unless a test gives its own).
using SoundClock = std::function<int64_t()>;
int64_t steady_microseconds();

struct SoundFormat {
  int sample_rate = 48000;
  int channels = 2;  // 16-bit samples, interleaved
};

// Bytes per second of a format: rate × channels × 2.
int64_t sound_bytes_per_second(const SoundFormat& format);
// How long `bytes` of a format play, in microseconds (0 for an empty format).
int64_t sound_duration_us(int64_t bytes, const SoundFormat& format);
// The bytes of a chunk of `values` 16-bit values that fit a buffer of `buffer_bytes`.
int64_t sound_bytes_to_write(int64_t values, int64_t buffer_bytes);

// Where a chunk written at `now` ends playing when the previous chunk ends at `previous_end`
// (chunks play one after another; a gap while nothing was written is not made up).
int64_t sound_end_after_write(int64_t now, int64_t previous_end, int64_t chunk_duration_us);

class SoundOutput {
 public:
  enum class Kind { Null, AudioSink };
  virtual ~SoundOutput() = default;
  virtual Kind kind() const = 0;
  // Makes the buffer `buffer_bytes` long (the first chunk's size). False when the device refuses;
  // the output is then silent and never playing.
  virtual bool create_buffer(const SoundFormat& format, int64_t buffer_bytes) = 0;
  // Plays `values` 16-bit values once; a chunk longer than the buffer is cut.
  virtual void play(const int16_t* samples, int64_t values) = 0;
  // True while the chunk played last has not finished.
  virtual bool playing() const = 0;
  // Stops at once and drops what was not played.
  virtual void stop() = 0;
};

// The silent output, playing by the clock.
class NullSoundOutput final : public SoundOutput {
 public:
  explicit NullSoundOutput(SoundClock clock = steady_microseconds);
  Kind kind() const override { return Kind::Null; }
  bool create_buffer(const SoundFormat& format, int64_t buffer_bytes) override;
  void play(const int16_t* samples, int64_t values) override;
  bool playing() const override;
  void stop() override;

 private:
  SoundClock clock_;
  SoundFormat format_;
  int64_t buffer_bytes_ = 0;
  int64_t end_ = 0;  // microseconds: when the last chunk has played
};

// True when the system has a default audio output device.
bool audio_device_available();

// QAudioSink when `device_available`, else the null output (on `clock`).
std::unique_ptr<SoundOutput> make_sound_output(bool device_available, SoundClock clock = steady_microseconds);
// As above, asking the system whether a device exists.
std::unique_ptr<SoundOutput> open_sound_output();

}  // namespace platform
