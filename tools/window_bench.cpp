// dorvane-window-bench <DVD folder> <output folder>: converts the disc's longest title through the
// real main window (on whatever Qt platform is set; the bench uses offscreen) exactly as Start
// Converting does, and prints the wall time of the queue and the longest time between two turns
// of the event loop while it ran. Used by bench/gui/run.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/main_dialog.h"
#include "app/message_box.h"
#include "app/skin_pictures.h"
#include "frameserver/frame_server.h"
#include "iPod/engine.h"

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point last_turn;
Clock::time_point queue_start;
double longest_gap_ms = 0;
double longest_gap_at = 0;  // seconds into the queue where the longest gap ended
double longest_loop_gap_ms = 0;  // the same, leaving out each item's set-up before its first packet
bool first_turn_of_item = true;
bool measuring = false;

// The window's pump, timed: the gap is the engine's work between two turns of the event loop.
void timed_pump() {
  const Clock::time_point now = Clock::now();
  const double gap = std::chrono::duration<double, std::milli>(now - last_turn).count();
  if (measuring && gap > longest_gap_ms) {
    longest_gap_ms = gap;
    longest_gap_at = std::chrono::duration<double>(now - queue_start).count();
  }
  if (measuring && !first_turn_of_item) longest_loop_gap_ms = std::max(longest_loop_gap_ms, gap);
  first_turn_of_item = false;
  QCoreApplication::processEvents();
  last_turn = Clock::now();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dorvane-window-bench <DVD folder> <output folder>\n");
    return 2;
  }
  QApplication application(argc, argv);
  app::InstallSkin();
  frameserver::install_frame_server();
  auto window = std::make_unique<app::CMainDialog>();
  window->settings().output_folder = std::string(argv[2]) + "/";
  window->show();
  if (window->OpenDiscAt(QString::fromLocal8Bit(argv[1])) != OpenDiscResult::Loaded) {
    std::fprintf(stderr, "the disc did not load\n");
    return 1;
  }
  // The finish message is answered at once; it comes after the measured part.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<app::CMessageBoxDialog*>(QApplication::activeModalWidget())) box->done(1);
  });
  answer.start(1);
  engine_set_message_pump(timed_pump);
  measuring = true;
  last_turn = Clock::now();
  queue_start = last_turn;
  const Clock::time_point start = Clock::now();
  const convert::QueueOutcome outcome = window->OnStartConverting();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  measuring = false;
  std::printf("queue_wall_seconds=%.3f\nlongest_event_loop_gap_ms=%.1f\nlongest_gap_ended_at_seconds=%.3f\n"
              "longest_gap_in_transcode_loop_ms=%.1f\noutcome=%d\n",
              wall, longest_gap_ms, longest_gap_at, longest_loop_gap_ms, static_cast<int>(outcome));
  window.reset();
  app::ReleaseSkin();
  return outcome == convert::QueueOutcome::Finished ? 0 : 1;
}
