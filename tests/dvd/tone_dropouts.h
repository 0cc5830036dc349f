// Dropouts in a recording of a steady tone: runs of exact digital zero, and stretches without a
// zero crossing longer than two periods of the tone (a tone never pauses). Header-only: the DVD
// tests read decoded 16-bit sound, the conversion tests the float sound of the finished file.
#pragma once

#include <cstddef>
#include <vector>

namespace tone_test {

struct Dropout {
  double time = 0;    // seconds from the first sample
  double length = 0;  // seconds
};

struct Dropouts {
  std::vector<Dropout> silent;       // >= 5 ms of exact zeros
  std::vector<Dropout> no_crossing;  // longer than two periods without a zero crossing
};

// `samples` is one channel at `rate`; only [from, to) seconds is looked at.
template <typename Sample>
Dropouts find_dropouts(const std::vector<Sample>& samples, int rate, double frequency, double from, double to) {
  Dropouts found;
  const auto first = static_cast<size_t>(from * rate);
  const size_t last = std::min(samples.size(), static_cast<size_t>(to * rate));
  const auto longest_quiet = static_cast<size_t>(rate / 200);
  const auto longest_gap = static_cast<size_t>(2.0 * rate / frequency);
  const auto seconds = [rate](size_t i) { return static_cast<double>(i) / rate; };
  size_t zeros = 0, crossing = first;
  for (size_t i = first; i <= last; ++i) {
    const bool end = i == last;
    if (!end && samples[i] == Sample{0}) {
      ++zeros;
    } else {
      if (zeros >= longest_quiet) found.silent.push_back({seconds(i - zeros), seconds(zeros)});
      zeros = 0;
    }
    // Exact zeros count as positive: a silent stretch has no crossing.
    const bool crossed = !end && i > first && (samples[i - 1] < Sample{0}) != (samples[i] < Sample{0});
    if (crossed || end) {
      if (i - crossing > longest_gap) found.no_crossing.push_back({seconds(crossing), seconds(i - crossing)});
      crossing = i;
    }
  }
  return found;
}

}  // namespace tone_test
