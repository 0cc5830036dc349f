#include "dvd/preview_player.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>

#include "dvd/dvd_reader_api.h"
#include "dvd/frame_slots.h"
#include "dvd/source_list.h"
#include "dvd/source_tree.h"

namespace {

constexpr double kShortestRange = 1.0;  // seconds; a row never previews or converts less
constexpr int kPreviewChannels = 2;

void default_pump(int64_t idle_us) {
  QCoreApplication::processEvents();
  if (idle_us > 0) QThread::usleep(static_cast<unsigned long>(std::min<int64_t>(idle_us, 1000)));
}

}  // namespace

double preview_frames_per_second(int frame_rate_index) {
  return av_q2d(dvd::preview_frame_rate(frame_rate_index));
}

int64_t preview_frame_interval_us(int frame_rate_index) {
  return static_cast<int64_t>(1'000'000.0 / preview_frames_per_second(frame_rate_index));
}

RowRange row_range_from_thumbs(double left, double right) {
  if (right - left < kShortestRange) right = left + kShortestRange;
  return {left, right};
}

int64_t preview_seek_target(int64_t position, double start_seconds, double end_seconds) {
  double at = std::clamp(static_cast<double>(position), start_seconds, std::max(start_seconds, end_seconds));
  at = std::max(at, start_seconds + kShortestRange);
  return static_cast<int64_t>(at);
}

int64_t preview_chunk_values(int64_t values, int sample_rate, int64_t interval_us) {
  const int64_t interval_samples = static_cast<int64_t>(std::max(sample_rate, 0)) * interval_us / 1'000'000;
  return std::max(values, kPreviewChannels * interval_samples);
}

int64_t preview_sound_buffer_bytes(int64_t first_values, int sample_rate, int64_t interval_us) {
  return 3 * 2 * preview_chunk_values(first_values, sample_rate, interval_us);
}

bool preview_before_end(double origin, double frame_time, double start, double end) {
  return origin + frame_time - start < end - start;
}

PreviewPlayer::PreviewPlayer(SourceTree& tree, PreviewWindow& window, PreviewRuntime runtime)
    : tree_(tree), window_(window), runtime_(std::move(runtime)) {
  if (!runtime_.clock_us) runtime_.clock_us = platform::steady_microseconds;
  if (!runtime_.pump) runtime_.pump = default_pump;
  if (!runtime_.open_sound) runtime_.open_sound = [] { return platform::open_sound_output(); };
}

PreviewPlayer::~PreviewPlayer() = default;

TreeNode* PreviewPlayer::selected_node() const { return tree_.node_at_row(tree_.selected_row()); }

SourceItem* PreviewPlayer::selected_item() const { return SourceTree::item_of(selected_node()); }

void PreviewPlayer::on_selection_changed() {
  if (window_.converting()) return;
  TreeNode* node = selected_node();
  SourceItem* item = SourceTree::item_of(node);
  if (!item) return;
  TreeNode* title = SourceTree::is_root(node) ? node : SourceTree::parent_of(node);
  const SourceItem* title_item = SourceTree::item_of(title);
  const double duration =
      title_item && title_item->details ? title_item->details->duration_seconds : item->end_seconds;
  set_range_slider(0.0, duration, item->start_seconds, item->end_seconds);
}

void PreviewPlayer::set_range_slider(double minimum, double maximum, double left, double right) {
  const bool raised = range_guard_;
  range_guard_ = true;
  window_.set_range_slider(minimum, maximum, left, right);
  range_guard_ = raised;
}

void PreviewPlayer::on_range_changed() {
  if (window_.converting() || range_guard_) return;
  TreeNode* node = selected_node();
  SourceItem* item = SourceTree::item_of(node);
  if (!item) return;
  double left = 0, right = 0;
  window_.range_thumbs(left, right);
  const RowRange range = row_range_from_thumbs(left, right);
  item->start_seconds = range.start;
  item->end_seconds = range.end;
  if (item->cells.empty()) item->cells.resize(1);
  item->cells[kSceneSpotKey] = range_text(range.start, range.end);
  tree_.update_row(node, true);
}

void PreviewPlayer::show_stopped() {
  state_ = PlayerState::Stopped;
  window_.show_pause_button(false);
}

void PreviewPlayer::preview_play() {
  if (state_ == PlayerState::Stopped) {
    // A loop still on the stack (Stop was pressed and it has not returned yet) is not nested.
    if (window_.converting() || running_) return;
    TreeNode* node = selected_node();
    SourceItem* item = SourceTree::item_of(node);
    if (!item || !item->details) return;
    const SourceDetails& details = *item->details;
    // Pictures at the title's own size and shape; the window stretches them over the pane.
    width_ = 0;
    height_ = 0;
    sample_rate_ = 48000;
    if (v_vorbisfile_run_func(details.title_set_index, details.title_index, details.audio_index,
                              details.subtitle_index, &width_, &height_, frame_rate_index_, &sample_rate_) != 1 ||
        width_ <= 0 || height_ <= 0) {
      return;  // the title cannot be opened: nothing to play
    }
    const SourceItem* title_item = SourceTree::item_of(details.title_node ? details.title_node : node);
    const double title_seconds =
        title_item && title_item->details ? title_item->details->duration_seconds : details.duration_seconds;
    window_.set_seek_range(0, static_cast<int>(title_seconds));
    window_.set_seek_position(static_cast<int>(item->start_seconds));
    window_.show_pause_button(true);
    double left = 0, right = 0;
    window_.range_thumbs(left, right);
    run_preview(left, right);
    return;
  }
  if (state_ == PlayerState::Paused) {
    state_ = PlayerState::Playing;
    window_.show_pause_button(true);
  }
}

void PreviewPlayer::preview_pause() {
  if (state_ == PlayerState::Stopped) return;  // no loop to pause; Play must start one
  state_ = PlayerState::Paused;
  window_.show_pause_button(false);
}

void PreviewPlayer::preview_stop() { show_stopped(); }

void PreviewPlayer::preview_seek() {
  if (state_ == PlayerState::Stopped) return;
  state_ = PlayerState::Paused;
  preview_position_ = window_.seek_position();
  const int maximum = window_.seek_maximum();
  const SourceItem* item = selected_item();
  if (!item || !item->details) return;
  preview_position_ = preview_seek_target(preview_position_, item->start_seconds, item->end_seconds);
  // The seek bar's end is the title's end, where a title may have no picture left to seek to:
  // stop there without asking the reader, rather than stay paused on a failed seek.
  if (preview_position_ >= maximum) {
    preview_stop();
    return;
  }
  if (v_vorbisfile_skip_func(static_cast<double>(preview_position_)) == 0) return;
  origin_ = static_cast<double>(preview_position_);
  shown_ = 0;
  waiting_ = false;     // the frame decoded before the seek is not shown
  frame_time_ = 0.0;    // nor does its time count from the new position
  sound_handed_ = false;
  state_ = PlayerState::Playing;
}

void PreviewPlayer::run_preview(double start, double end) {
  // From the exact start, fractions included: the preview shows what a conversion of the row
  // would begin with.
  if (v_vorbisfile_skip_func(start) == 0) {
    v_vorbisfile_disconnect_func();
    show_stopped();
    return;
  }
  running_ = true;
  std::vector<uint8_t> pixels(static_cast<size_t>(height_) * width_ * bits_per_pixel_ / 8);
  window_.show_picture_pane(true);
  state_ = PlayerState::Playing;
  // Frame times count from the seek point, so the loop measures from there: the seek bar then
  // shows the second the picture belongs to, and the range plays to its end.
  preview_position_ = static_cast<int64_t>(start);
  origin_ = start;
  frame_time_ = 0.0;

  PreviewFrame frame{};
  const int16_t* chunk = nullptr;
  int values = 0;
  // The first frame only tells the sound chunk's length; it is neither shown nor heard.
  const bool have_first = v_vorbisfile_transform_func(&frame, width_, height_, &chunk, &values) == 1;
  frame_time_ = frame.time;
  const int64_t interval = preview_frame_interval_us(frame_rate_index_);
  const platform::SoundFormat format{sample_rate_, kPreviewChannels};
  const int64_t buffer_bytes = preview_sound_buffer_bytes(std::max(values, 0), sample_rate_, interval);
  std::unique_ptr<platform::SoundOutput> sound = runtime_.open_sound();
  if (!sound || !sound->create_buffer(format, buffer_bytes)) {
    // A device that refuses the format plays nothing and would no longer pace the pictures.
    sound = platform::make_sound_output(false, runtime_.clock_us);
    sound->create_buffer(format, buffer_bytes);
  }

  // The sound paces the preview. A frame's sound goes to the output as soon as the chunk before it
  // has started to play (at most two are queued), so the output never runs dry between two
  // frames however late the loop wakes; the frame's picture is shown when that sound starts to
  // play, so a picture never runs ahead of the sound of the frame before it, nor lags its own.
  std::vector<int16_t> sound_chunk;
  int64_t chunk_us = 0;  // how long the handed-over chunk plays
  shown_ = 0;
  waiting_ = false;
  sound_handed_ = false;
  bool more = have_first;
  while (more) {
    int64_t idle = 0;
    bool pump = true;
    if (state_ == PlayerState::Playing) {
      if (!waiting_) {
        if (v_vorbisfile_transform_func(&frame, width_, height_, &chunk, &values) != 1) break;  // title ended
        v_vorbisfile_wrote_func(frame, pixels.data(), width_, height_, bits_per_pixel_);
        // Kept until played: a seek from a nested handler may reuse the library's memory first.
        // Where the disc has less sound than the frame lasts, silence fills the frame's interval.
        sound_chunk.assign(chunk, chunk + std::max(values, 0));
        sound_chunk.resize(static_cast<size_t>(preview_chunk_values(std::max(values, 0), sample_rate_, interval)), 0);
        frame_time_ = frame.time;
        waiting_ = true;
        sound_handed_ = false;
      }
      int64_t queued = sound->queued_us();
      if (!sound_handed_) {
        // Once the chunk before has started (nothing but it is queued), this one may follow.
        const int64_t follow_at = std::max(interval, chunk_us);
        if (queued <= follow_at) {
          chunk_us = sound->play(sound_chunk.data(), static_cast<int64_t>(sound_chunk.size()));
          sound_handed_ = true;
          queued = sound->queued_us();
        } else {
          idle = queued - follow_at;
        }
      }
      if (sound_handed_) {
        if (queued <= chunk_us) {
          window_.draw_picture(pixels.data(), width_, height_, bits_per_pixel_);
          window_.set_seek_position(static_cast<int>(origin_ + frame_time_));
          ++shown_;
          waiting_ = false;
          // The next frame's sound is due now: decode it and hand it over before the window
          // paints, so that painting never stands between the sound and the output.
          pump = false;
        } else {
          idle = queued - chunk_us;
        }
      }
    } else {
      idle = interval;
    }
    if (pump) runtime_.pump(idle);
    more = preview_before_end(origin_, frame_time_, start, end) && state_ != PlayerState::Stopped;
  }

  sound->stop();
  sound.reset();
  v_vorbisfile_disconnect_func();
  window_.set_seek_position(static_cast<int>(start));
  window_.show_picture_pane(false);
  running_ = false;
  show_stopped();
}
