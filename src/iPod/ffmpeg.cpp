// engine_main: one conversion per call, in the host's process.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "iPod/engine.h"
#include "iPod/engine_internal.h"
#include "iPod/engine_settings.h"
#include "iPod/engine_state.h"
#include "iPod/host_hooks.h"
#include "iPod/log_sink.h"
#include "iPod/options.h"
#include "iPod/transcode.h"

namespace {

// Closes every output (its byte stream and streams) and every input of the run.
void release_run() {
  EngineRun& run = engine_run();
  run.outputs.clear();
  run.inputs.clear();
  run.using_stdin = false;
  run.start_offset = 0;
  run.failed = false;
}

}  // namespace

int engine_main(int argc, char** argv) {
  reset_engine_settings();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  av_log_set_callback(engine_library_log_callback);
  release_run();
  // A stop asked for from here on (the host's pump runs during the set-up too) ends this run.
  stop_requested = 0;

  EngineRun& run = engine_run();
  int result = 2;
  try {
    // The host's pump runs while the options are still being read (an input opens at -i), and a
    // handler it dispatches may cancel the job and release the host's argument vector: the engine
    // reads its own copy.
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
    std::vector<char*> own_argv;
    for (std::string& w : words) own_argv.push_back(w.data());
    own_argv.push_back(nullptr);
    const bool parsed = parse_arguments(argc, own_argv.data());
    if (run.outputs.empty()) {
      std::fputs("A>Must supply at least one output file\n", stderr);
      result = 0;
    } else if (run.inputs.empty()) {
      std::fputs("A>Must supply at least one input file\n", stderr);
      result = 0;
    } else if (!parsed) {
      result = 0;
    } else {
      const int64_t started = engine_clock_micros();
      run_transcode();
      std::fprintf(stderr, "bench: utime=%0.3fs\n", static_cast<double>(engine_clock_micros() - started) / 1e6);
      if (run.failed) result = 3;
    }
  } catch (const EngineFailure&) {
    result = 3;
  } catch (const std::bad_alloc&) {
    std::fputs("A>Out of memory\n", stderr);
    result = 3;
  }
  release_run();
  if (result == 2 && stop_requested) {
    std::fprintf(stderr, "Received signal %d: terminating.\n", stop_requested);
    result = 1;
  }
  return result;
}
