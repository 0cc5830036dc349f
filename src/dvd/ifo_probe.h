// Running the IFO probe helper (tools/ifo_probe): a child process that parses information files
// with libdvdread before the program does, so that a fault in libdvdread on a damaged file ends
// the child and not the program. The program already runs threads (codecs, Qt), so the child is
// a separate executable started with posix_spawn, never a bare fork.
#pragma once

#include <string>
#include <vector>

namespace dvd {

// The helper executable: $DORVANE_IFO_PROBE when set, else dorvane-ifo-probe beside the running
// program, else the one in the build tree. "" when none exists.
std::string ifo_probe_program();

struct ProbeRun {
  bool started = false;    // false: the helper could not be run (see error)
  std::vector<int> passed; // the files it parsed and walked cleanly, in the order asked
  bool finished = false;   // it went through every file and exited normally
  std::string error;       // why it did not start, or how it ended ("killed by signal 6")
};

// Probes `files` (0 = VIDEO_TS.IFO, n = VTS_nn_0.IFO) of the disc in `folder`, in this order.
// The helper stops at the first file that faults; that file is the first one not in `passed`.
// A helper that makes no progress for `stall_ms` is killed.
ProbeRun run_ifo_probe(const std::string& program, const std::string& folder,
                       const std::vector<int>& files, int stall_ms = 10000);

}  // namespace dvd
