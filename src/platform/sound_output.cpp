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

NullSoundOutput::NullSoundOutput(SoundClock clock) : clock_(std::move(clock)) {}

bool NullSoundOutput::create_buffer(const SoundFormat& format, int64_t buffer_bytes) {
  format_ = format;
  buffer_bytes_ = buffer_bytes;
  end_ = 0;
  return true;
}

int64_t NullSoundOutput::play(const int16_t*, int64_t values) {
  const int64_t now = clock_();
  // The room left: the buffer less what is still queued, in whole bytes of the format.
  const int64_t queued_bytes = (std::max<int64_t>(0, end_ - now) * sound_bytes_per_second(format_) + 999'999) / 1'000'000;
  const int64_t bytes = sound_bytes_to_write(values, buffer_bytes_ - queued_bytes, 2 * std::max(format_.channels, 1));
  const int64_t duration = sound_duration_us(bytes, format_);
  end_ = sound_end_after_write(now, end_, duration);
  return duration;
}

int64_t NullSoundOutput::queued_us() const { return std::max<int64_t>(0, end_ - clock_()); }

void NullSoundOutput::stop() { end_ = 0; }

namespace {

// Push mode: the sink pulls from its buffer on its own; what is still to play is what was written
// less processedUSecs. Should the device fail while playing, what is still to play is judged by the
// clock instead, so that the pictures keep their pace.
class AudioSinkOutput final : public SoundOutput {
 public:
  Kind kind() const override { return Kind::AudioSink; }

  bool create_buffer(const SoundFormat& format, int64_t buffer_bytes) override {
    stop();
    format_ = format;
    buffer_bytes_ = buffer_bytes;
    written_us_ = 0;
    clock_end_ = 0;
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
    const int64_t room = std::min<int64_t>(buffer_bytes_, sink_->bytesFree());
    const int64_t bytes = sound_bytes_to_write(values, room, 2 * std::max(format_.channels, 1));
    const int64_t done = bytes > 0 ? io_->write(reinterpret_cast<const char*>(samples), bytes) : 0;
    if (done <= 0) return 0;
    const int64_t duration = sound_duration_us(done, format_);
    written_us_ += duration;
    clock_end_ = sound_end_after_write(steady_microseconds(), clock_end_, duration);
    return duration;
  }

  int64_t queued_us() const override {
    if (!sink_ || !io_) return 0;
    if (sink_->error() != QAudio::NoError && sink_->state() == QAudio::StoppedState)
      return std::max<int64_t>(0, clock_end_ - steady_microseconds());
    return std::max<int64_t>(0, written_us_ - sink_->processedUSecs());
  }

  void stop() override {
    if (sink_) sink_->stop();
    io_ = nullptr;
    sink_.reset();
  }

  ~AudioSinkOutput() override { stop(); }

 private:
  SoundFormat format_;
  int64_t buffer_bytes_ = 0;
  int64_t written_us_ = 0;  // how long everything written plays
  int64_t clock_end_ = 0;   // steady microseconds: when it has played, should the device fail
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
