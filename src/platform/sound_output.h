// Sound for the preview: a buffer of a fixed size that plays the chunks of 16-bit interleaved PCM
// handed to it one after another, not looping, and says how much of what it was given is still to
// play. The caller hands the next chunk over while the one before still plays, so the sound runs
// without a gap between chunks, and shows each chunk's picture when the chunk starts to play,
// which paces the pictures to the sound.
//
// Two implementations: QAudioSink on the default device (push mode; the room is the size asked
// for, whatever the server makes of it) and a silent null output for machines without an audio
// device (CI). Both judge what is still to play by the clock against the bytes written, as a
// device playing at its rate from the moment they are written. The sink's own figures cannot
// serve: on PulseAudio its free room (bytesFree) is the server's last request, which stays at a
// few hundred bytes long after the sound has played, and its processedUSecs, with a chunk or two
// queued, stands still for ever longer stretches (10, 20, 40, 80, 160 ms ...) before it jumps; a
// caller waiting on either starves the device and the sound stutters. Qt's sink state says Active
// or Idle late and differently per backend, and the null output has no state at all. What the
// clock cannot see is the server's own delay: a server that renders far ahead when a stream
// starts (PulseAudio's null sink: about a second) plays the sound that much after its picture.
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
// The bytes of a chunk of `values` 16-bit values that fit `room_bytes` of a format (whole sample
// frames only: `frame_bytes`, 4 for 16-bit stereo).
int64_t sound_bytes_to_write(int64_t values, int64_t room_bytes, int frame_bytes = 4);

// Where a chunk written at `now` ends playing when the previous chunk ends at `previous_end`
// (chunks play one after another; a gap while nothing was written is not made up).
int64_t sound_end_after_write(int64_t now, int64_t previous_end, int64_t chunk_duration_us);

// Sound played at its rate from the moment it is written, one chunk right after another: what is
// still to play at a given time, and the room that leaves in a buffer.
class ClockedSoundQueue {
 public:
  void clear() { end_ = 0; }
  // Microseconds still to play at `now`.
  int64_t queued_us(int64_t now) const;
  // The bytes of a chunk of `values` 16-bit values that fit, at `now`, a buffer of `buffer_bytes`
  // beside what is still to play (whole sample frames).
  int64_t bytes_that_fit(int64_t now, int64_t values, int64_t buffer_bytes, const SoundFormat& format) const;
  // A chunk of `bytes` written at `now`; returns how long it plays, in microseconds.
  int64_t add(int64_t now, int64_t bytes, const SoundFormat& format);

 private:
  int64_t end_ = 0;  // microseconds: when the last chunk has played
};

class SoundOutput {
 public:
  enum class Kind { Null, AudioSink };
  virtual ~SoundOutput() = default;
  virtual Kind kind() const = 0;
  // Makes the buffer `buffer_bytes` long: at most that much sound is queued at once. False when
  // the device refuses; the output is then silent and has nothing to play.
  virtual bool create_buffer(const SoundFormat& format, int64_t buffer_bytes) = 0;
  // Queues `values` 16-bit values to play once, right after what is still queued (at once when
  // nothing is); what does not fit the buffer's free room is cut. Returns how long the part
  // taken plays, in microseconds.
  virtual int64_t play(const int16_t* samples, int64_t values) = 0;
  // Microseconds of sound handed over and not played yet (0 when silent).
  virtual int64_t queued_us() const = 0;
  bool playing() const { return queued_us() > 0; }
  // Stops at once and drops what was not played.
  virtual void stop() = 0;
};

// The silent output, playing by the clock.
class NullSoundOutput final : public SoundOutput {
 public:
  explicit NullSoundOutput(SoundClock clock = steady_microseconds);
  Kind kind() const override { return Kind::Null; }
  bool create_buffer(const SoundFormat& format, int64_t buffer_bytes) override;
  int64_t play(const int16_t* samples, int64_t values) override;
  int64_t queued_us() const override;
  void stop() override;

 private:
  SoundClock clock_;
  SoundFormat format_;
  int64_t buffer_bytes_ = 0;
  ClockedSoundQueue queue_;
};

// True when the system has a default audio output device.
bool audio_device_available();

// QAudioSink when `device_available`, else the null output (on `clock`).
std::unique_ptr<SoundOutput> make_sound_output(bool device_available, SoundClock clock = steady_microseconds);
// As above, asking the system whether a device exists.
std::unique_ptr<SoundOutput> open_sound_output();

}  // namespace platform
