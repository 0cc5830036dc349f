// Set-up shared by the conversion's worker threads (decoding, scaling and multiplexing, sound
// encoding).
#pragma once

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace common {

// Names the calling thread (the name shows in profilers and the benchmarks) and lowers its
// priority a little. A conversion keeps both cores busy, and the thread that runs the engine is
// also the one that turns the window's event loop between packets: when it wakes it must get a
// core back at once, not after the workers' time slices, or the window stops answering for tens
// of milliseconds. The workers run ahead of it through bounded queues, so a smaller share of the
// processor costs them no throughput.
inline void become_worker_thread(const char* name) {
  pthread_setname_np(pthread_self(), name);
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);  // a thread may always lower its own
}

}  // namespace common
