#include "platform/sound_output.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

#include <algorithm>
#include <chrono>

namespace platform {

int64_t steady_microseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t sound_bytes_per_second(const SoundFormat& format) {
  return static_cast<int64_t>(std::max(0, format.sample_rate)) * std::max(0, format.channels) * 2;
}

int64_t sound_duration_us(int64_t bytes, const SoundFormat& format) {
  const int64_t per_second = sound_bytes_per_second(format);
  if (per_second <= 0 || bytes <= 0) return 0;
  return bytes * 1'000'000 / per_second;
}

int64_t sound_bytes_to_write(int64_t values, int64_t room_bytes, int frame_bytes) {
  const int64_t bytes = std::clamp<int64_t>(values * 2, 0, std::max<int64_t>(0, room_bytes));
  return frame_bytes > 1 ? bytes - bytes % frame_bytes : bytes;
}

int64_t sound_end_after_write(int64_t now, int64_t previous_end, int64_t chunk_duration_us) {
  return std::max(now, previous_end) + chunk_duration_us;
}

int64_t ClockedSoundQueue::queued_us(int64_t now) const { return std::max<int64_t>(0, end_ - now); }

int64_t ClockedSoundQueue::bytes_that_fit(int64_t now, int64_t values, int64_t buffer_bytes,
                                          const SoundFormat& format) const {
  // The room left: the buffer less what is still to play, in whole bytes of the format.
  const int64_t queued_bytes = (queued_us(now) * sound_bytes_per_second(format) + 999'999) / 1'000'000;
  return sound_bytes_to_write(values, buffer_bytes - queued_bytes, 2 * std::max(format.channels, 1));
}

int64_t ClockedSoundQueue::add(int64_t now, int64_t bytes, const SoundFormat& format) {
  const int64_t duration = sound_duration_us(bytes, format);
  end_ = sound_end_after_write(now, end_, duration);
  return duration;
}

NullSoundOutput::NullSoundOutput(SoundClock clock) : clock_(std::move(clock)) {}

bool NullSoundOutput::create_buffer(const SoundFormat& format, int64_t buffer_bytes) {
  format_ = format;
  buffer_bytes_ = buffer_bytes;
  queue_.clear();
  return true;
}

int64_t NullSoundOutput::play(const int16_t*, int64_t values) {
  const int64_t now = clock_();
  return queue_.add(now, queue_.bytes_that_fit(now, values, buffer_bytes_, format_), format_);
}

int64_t NullSoundOutput::queued_us() const { return queue_.queued_us(clock_()); }

void NullSoundOutput::stop() { queue_.clear(); }

namespace {

// Push mode: the sink pulls from its buffer on its own. What is still to play is judged by the
// clock from the bytes handed over (see the header for why not by the sink's own figures).
class AudioSinkOutput final : public SoundOutput {
 public:
  Kind kind() const override { return Kind::AudioSink; }

  bool create_buffer(const SoundFormat& format, int64_t buffer_bytes) override {
    stop();
    format_ = format;
    buffer_bytes_ = buffer_bytes;
    QAudioFormat qformat;
    qformat.setSampleRate(format.sample_rate);
    qformat.setChannelCount(format.channels);
    qformat.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(qformat)) return false;
    sink_ = std::make_unique<QAudioSink>(device, qformat);
    sink_->setBufferSize(static_cast<qsizetype>(std::max<int64_t>(buffer_bytes, 4)));
    io_ = sink_->start();
    if (!io_) {
      sink_.reset();
      return false;
    }
    return true;
  }

  int64_t play(const int16_t* samples, int64_t values) override {
    if (!io_ || !samples) return 0;
    const int64_t now = steady_microseconds();
    const int64_t bytes = queue_.bytes_that_fit(now, values, buffer_bytes_, format_);
    if (bytes <= 0) return 0;
    // In push mode the sink takes all or, once the device has failed, nothing; what it did not take
    // still counts as played (silently), so that the pictures keep their pace.
    io_->write(reinterpret_cast<const char*>(samples), bytes);
    return queue_.add(now, bytes, format_);
  }

  int64_t queued_us() const override { return io_ ? queue_.queued_us(steady_microseconds()) : 0; }

  void stop() override {
    if (sink_) sink_->stop();
    io_ = nullptr;
    sink_.reset();
    queue_.clear();
  }

  ~AudioSinkOutput() override { stop(); }

 private:
  SoundFormat format_;
  int64_t buffer_bytes_ = 0;
  ClockedSoundQueue queue_;
  std::unique_ptr<QAudioSink> sink_;
  QIODevice* io_ = nullptr;  // owned by sink_
};

}  // namespace

bool audio_device_available() { return !QMediaDevices::defaultAudioOutput().isNull(); }

std::unique_ptr<SoundOutput> make_sound_output(bool device_available, SoundClock clock) {
  if (device_available) return std::make_unique<AudioSinkOutput>();
  return std::make_unique<NullSoundOutput>(std::move(clock));
}

std::unique_ptr<SoundOutput> open_sound_output() { return make_sound_output(audio_device_available()); }

}  // namespace platform
