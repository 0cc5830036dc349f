// The preview player: plays the selected row of the source list into the window's picture pane
// with its sound, moves the seek bar along, swaps Play and Pause, and ties the range slider to the
// selected row's range. It holds the state machine and the playing loop; the window only forwards
// its buttons, slider notifications and list clicks here and implements PreviewWindow.
//
// The loop (run_preview, entered from preview_play) runs on the user-interface thread and pumps
// the window's events after every step, so the window's other handlers run nested inside it;
// those may call preview_pause, preview_stop, preview_seek and preview_play (which then resumes or
// does nothing). Pictures and sound come from the DVD reader's entry points (dvd_reader_api.h) of
// the disc the catalogue opened last.
//
// Do not destroy the player while is_running(): stop it and let the loop return first (a window
// that closes during a preview calls preview_stop and defers its own destruction).
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/sound_output.h"

class SourceTree;
struct SourceItem;
struct TreeNode;

enum class PlayerState : int32_t { Stopped = 0, Paused = 1, Playing = 2 };

// The window side the player drives.
class PreviewWindow {
 public:
  virtual ~PreviewWindow() = default;
  // True while the queue converts: the player then leaves the list, the sliders and Play alone.
  virtual bool converting() const = 0;
  // Shows the picture pane and hides the idle picture in its place (or the other way round).
  virtual void show_picture_pane(bool shown) = 0;
  // Draws one picture stretched over the whole pane with smoothing, no aspect correction.
  // `pixels`: width × height pixels of bits_per_pixel (32: B,G,R,x), rows packed top-down; valid
  // during the call only.
  virtual void draw_picture(const uint8_t* pixels, int width, int height, int bits_per_pixel) = 0;
  // The seek bar, in whole seconds.
  virtual void set_seek_range(int minimum, int maximum) = 0;
  virtual void set_seek_position(int position) = 0;
  virtual int seek_position() const = 0;
  virtual int seek_maximum() const = 0;
  // Pause shown and Play hidden (true), or Play shown and Pause hidden (false).
  virtual void show_pause_button(bool pause_shown) = 0;
  // The range slider. Setting it sends its change notifications synchronously, which the window
  // forwards to on_range_changed; the player ignores them while it sets the slider itself.
  virtual void set_range_slider(double minimum, double maximum, double left, double right) = 0;
  virtual void range_thumbs(double& left, double& right) const = 0;
};

// What the loop runs on; tests give their own clock, pump and sound.
struct PreviewRuntime {
  std::function<int64_t()> clock_us = platform::steady_microseconds;  // monotonic microseconds
  // Handles the window's pending events. `idle_us`: how long the player has nothing to do; the
  // pump may wait for events that long (the default waits at most one millisecond, which keeps
  // the pacing within a millisecond and the processor mostly idle).
  std::function<void(int64_t idle_us)> pump;
  // The sound output of one run (default: the audio device, or the null output without one).
  std::function<std::unique_ptr<platform::SoundOutput>()> open_sound = [] { return platform::open_sound_output(); };
};

// --- arithmetic of the player (plain functions) ---
// Frames per second of frame-rate index 0–4: 24000/1001, 24, 25, 30000/1001, 30 (others: 30000/1001).
double preview_frames_per_second(int frame_rate_index);
// Microseconds one frame stays on screen at that rate.
int64_t preview_frame_interval_us(int frame_rate_index);
// The range a row keeps from the slider's thumbs: at least one second long.
struct RowRange {
  double start = 0, end = 0;
};
RowRange row_range_from_thumbs(double left, double right);
// Where a seek to seek bar position `position` plays from for a row of start … end: inside the
// row, and at least one second after its start, in whole seconds.
int64_t preview_seek_target(int64_t position, double start_seconds, double end_seconds);
// The 16-bit values of a frame's sound as played: the reader's `values`, or, when the disc has less
// sound than the frame lasts (`interval_us`), that much with silence after it, so that each frame
// stays on screen for its interval.
int64_t preview_chunk_values(int64_t values, int sample_rate, int64_t interval_us);
// The sound output's room: three frames' sound, the longer of the first chunk (which the reader
// makes longer by the sound between the seek point and the first picture) and one interval. The
// player hands a frame's sound over while the one before plays, never more than two at once; the
// third is slack, so that a chunk a sample longer than the one before is never cut.
int64_t preview_sound_buffer_bytes(int64_t first_values, int sample_rate, int64_t interval_us);
// Whether the loop goes on: the last frame's time (seconds since the seek to `origin`, seconds
// from the title start) has not reached the range's end.
bool preview_before_end(double origin, double frame_time, double start, double end);

class PreviewPlayer {
 public:
  PreviewPlayer(SourceTree& tree, PreviewWindow& window, PreviewRuntime runtime = {});
  ~PreviewPlayer();
  PreviewPlayer(const PreviewPlayer&) = delete;
  PreviewPlayer& operator=(const PreviewPlayer&) = delete;

  // Settings the window keeps current: frame-rate index 0–4 (the rate the title's pictures are
  // delivered and shown at) and the screen's depth.
  void set_frame_rate_index(int index) { frame_rate_index_ = index; }
  void set_bits_per_pixel(int bits) { bits_per_pixel_ = bits; }

  // After every click in the source list and the window's keyboard moves in it: the range slider
  // takes the selected row's title length as limits and the row's range as thumbs.
  void on_selection_changed();
  // The range slider moved: the selected row takes its thumbs as range (at least one second) and
  // shows it in its "Scene Spot" cell.
  void on_range_changed();
  // Sets the range slider's limits and thumbs without taking its notifications for a user's edit
  // (the window's list does this when a disc is opened).
  void set_range_slider(double minimum, double maximum, double left, double right);

  // Play: from Stopped opens the selected row's title and runs the loop until the range's end or
  // Stop (returns then); from Paused resumes; while playing does nothing.
  void preview_play();
  void preview_pause();
  // Stop; also before a conversion starts and when the window goes.
  void preview_stop();
  // The seek bar moved (every scroll notification): play on from its position inside the row.
  void preview_seek();

  // Plays the opened title from `start` to `end` seconds; returns when the preview ends.
  void run_preview(double start, double end);

  PlayerState state() const { return state_; }
  bool is_running() const { return running_; }
  int64_t preview_position() const { return preview_position_; }
  int picture_width() const { return width_; }
  int picture_height() const { return height_; }
  int sample_rate() const { return sample_rate_; }
  // Frames shown since the last start or seek.
  int frames_shown() const { return shown_; }

 private:
  SourceItem* selected_item() const;
  TreeNode* selected_node() const;
  void show_stopped();

  SourceTree& tree_;
  PreviewWindow& window_;
  PreviewRuntime runtime_;
  PlayerState state_ = PlayerState::Stopped;
  int64_t preview_position_ = 0;  // whole seconds: the start of the run, or the last seek's target
  double origin_ = 0.0;           // seconds from the title start: where the frame times count from
  bool range_guard_ = false;      // raised while the player itself sets the range slider
  int width_ = 0, height_ = 0;
  int sample_rate_ = 48000;
  int bits_per_pixel_ = 32;
  int frame_rate_index_ = 3;
  bool running_ = false;  // run_preview is on the stack
  int shown_ = 0;         // frames shown since the start or the last seek
  bool waiting_ = false;  // a decoded frame has not been shown yet
  bool sound_handed_ = false;  // the waiting frame's sound went to the output
  double frame_time_ = 0.0;  // seconds: the last decoded frame's time since the seek
};
