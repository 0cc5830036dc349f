// dorvane-ifo-probe <folder> <file>...
//
// Parses information files of the disc in <folder> with libdvdread and reads every table it
// built, in a process of its own: a fault in libdvdread on a damaged file ends this process and
// not the program that asked. <file> is 0 for VIDEO_TS.IFO or a title set's number. For each file
// that parses and walks cleanly it prints "ok <file>"; at the first that libdvdread refuses it
// stops with exit status 3. The program reading the disc learns from the lines it got how far
// the probe came.
//
// DORVANE_IFO_PROBE_FAULT=<file> makes the probe abort when it reaches that file, so that tests
// can show a crashing probe costs the program nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include "dvd/ifo_walk.h"

namespace {

void quiet(void*, dvd_logger_level_t, const char*, va_list) {}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dorvane-ifo-probe <folder> <file>...\n");
    return 2;
  }
  const dvd_logger_cb logger{quiet};
  dvd_reader_t* reader = DVDOpen2(nullptr, &logger, argv[1]);
  if (!reader) return 4;
  const char* fault = std::getenv("DORVANE_IFO_PROBE_FAULT");
  volatile uint64_t sink = 0;
  for (int i = 2; i < argc; ++i) {
    const int file = std::atoi(argv[i]);
    if (fault && *fault && std::atoi(fault) == file) std::abort();
    ifo_handle_t* ifo = ifoOpen(reader, file);
    if (!ifo) return 3;
    sink = sink + dvd::walk_ifo(*ifo);
    ifoClose(ifo);
    std::printf("ok %d\n", file);
    std::fflush(stdout);
  }
  DVDClose(reader);
  return 0;
}
