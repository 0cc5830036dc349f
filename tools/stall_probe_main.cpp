// dorvane-stall-probe: runs the stall probe (stall_probe.h) until it is sent SIGTERM or SIGINT,
// then prints how often and for how long the machine left it waiting. bench/gui/run runs it beside
// each timed program, so that both wall times can be set against the machine's stalls.
#include <csignal>
#include <cstdio>

#include "stall_probe.h"

int main() {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before the probe's thread starts, so the thread inherits the mask and sigwait alone
  // takes the signal.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  bench::StallProbe probe;
  std::printf("probe_started=1\n");
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop_signals, &signal);
  double longest = 0, total = 0;
  const std::vector<bench::Span> stalls = probe.finish();
  for (const bench::Span& s : stalls) {
    longest = std::max(longest, bench::millis(s.to - s.from));
    total += bench::millis(s.to - s.from);
  }
  std::printf("machine_stalls=%zu\nlongest_machine_stall_ms=%.1f\nmachine_stalled_ms=%.1f\n", stalls.size(), longest,
              total);
  return 0;
}
