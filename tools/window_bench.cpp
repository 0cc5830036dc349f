// dorvane-window-bench <DVD folder> <output folder>: converts the disc's longest title through the
// real main window (on whatever Qt platform is set; the bench uses offscreen) exactly as Start
// Converting does, and prints the wall time of the queue and the longest time between two turns
// of the event loop while it ran. Used by bench/gui/run.
//
// It also runs the stall probe (stall_probe.h): the part of each event-loop gap that the probe saw
// stopped as well is the machine's, not the conversion's, and the longest gap is printed both
// whole and without that part.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/main_dialog.h"
#include "app/message_box.h"
#include "app/skin_pictures.h"
#include "frameserver/frame_server.h"
#include "iPod/engine.h"
#include "stall_probe.h"

namespace {

using bench::Clock;
using bench::Span;
using bench::millis;

Clock::time_point last_turn;
Clock::time_point queue_start;
double longest_gap_ms = 0;
double longest_gap_at = 0;  // seconds into the queue where the longest gap ended
double longest_loop_gap_ms = 0;  // the same, leaving out each item's set-up before its first packet
bool first_turn_of_item = true;
bool measuring = false;
std::vector<Span> gaps;  // the event-loop gaps over 5 ms, to be set against the probe's stalls

// The window's pump, timed: the gap is the engine's work between two turns of the event loop.
void timed_pump() {
  const Clock::time_point now = Clock::now();
  const double gap = std::chrono::duration<double, std::milli>(now - last_turn).count();
  if (measuring && gap > longest_gap_ms) {
    longest_gap_ms = gap;
    longest_gap_at = std::chrono::duration<double>(now - queue_start).count();
  }
  if (measuring && !first_turn_of_item) longest_loop_gap_ms = std::max(longest_loop_gap_ms, gap);
  if (measuring && gap > 5) gaps.push_back({last_turn, now});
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
  gaps.reserve(1 << 16);
  bench::StallProbe probe;
  measuring = true;
  last_turn = Clock::now();
  queue_start = last_turn;
  const Clock::time_point start = Clock::now();
  const convert::QueueOutcome outcome = window->OnStartConverting();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  measuring = false;
  const std::vector<Span> stalls = probe.finish();
  double longest_stall_ms = 0, stalled_ms = 0, longest_own_ms = 0;
  for (const Span& s : stalls) {
    longest_stall_ms = std::max(longest_stall_ms, millis(s.to - s.from));
    stalled_ms += millis(s.to - s.from);
  }
  for (const Span& g : gaps) longest_own_ms = std::max(longest_own_ms, millis(g.to - g.from - bench::covered(g, stalls)));
  std::printf("queue_wall_seconds=%.3f\nlongest_event_loop_gap_ms=%.1f\nlongest_gap_ended_at_seconds=%.3f\n"
              "longest_gap_in_transcode_loop_ms=%.1f\nmachine_stalls=%zu\nlongest_machine_stall_ms=%.1f\n"
              "machine_stalled_ms=%.1f\nlongest_gap_outside_machine_stalls_ms=%.1f\noutcome=%d\n",
              wall, longest_gap_ms, longest_gap_at, longest_loop_gap_ms, stalls.size(), longest_stall_ms, stalled_ms,
              longest_own_ms, static_cast<int>(outcome));
  window.reset();
  app::ReleaseSkin();
  return outcome == convert::QueueOutcome::Finished ? 0 : 1;
}
