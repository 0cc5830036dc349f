// Reads every table libdvdread built for an information file, by the counts and pointers it
// recorded, the way the catalogue and the decoder could reach them. The probe helper does this in
// a child process so that a wrong count or pointer faults there and not in the program.
#pragma once

#include <cstdint>

#include <dvdread/ifo_types.h>

namespace dvd {

// A sum over everything read, so that no read can be left out by the compiler.
uint64_t walk_ifo(const ifo_handle_t& ifo);

}  // namespace dvd
