// A probe of the machine's own stalls, for the benchmarks. A thread asks to wake every millisecond
// and notes each time it woke more than 5 ms late. On a virtual machine whose host now and then
// stops running its processors for tens of milliseconds (more than 100 ms at times, while a
// program keeps both busy), the probe stops with everything else; what it saw stopped is the
// machine's time, not the program's under test.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct Span {
  Clock::time_point from, to;
};

inline double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// How much of `gap` lies inside the spans (which do not overlap one another).
inline Clock::duration covered(const Span& gap, const std::vector<Span>& spans) {
  Clock::duration sum{};
  for (const Span& s : spans) {
    const Clock::time_point from = std::max(gap.from, s.from), to = std::min(gap.to, s.to);
    if (to > from) sum += to - from;
  }
  return sum;
}

class StallProbe {
 public:
  StallProbe() : thread_([this] { run(); }) {}
  ~StallProbe() { finish(); }
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;
  // Stops the probe; the stalls it saw, oldest first.
  std::vector<Span> finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return stalls_;
  }

 private:
  void run() {
    constexpr auto kTick = std::chrono::milliseconds(1);
    constexpr auto kLate = std::chrono::milliseconds(5);
    while (!stop_) {
      const Clock::time_point asked = Clock::now() + kTick;
      std::this_thread::sleep_until(asked);
      const Clock::time_point woke = Clock::now();
      if (woke - asked > kLate) stalls_.push_back({asked, woke});
    }
  }
  std::atomic<bool> stop_{false};
  std::vector<Span> stalls_;  // only the probe's thread touches it until finish() has joined
  std::thread thread_;
};

}  // namespace bench
