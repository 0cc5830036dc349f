// A structural check of an IFO (or its .BUP) before libdvdread parses it. libdvdread trusts the
// sizes, counts and offsets in the file: a table that ends past the file, a count larger than
// its table or an offset into a table's own header makes it free memory twice, follow a null
// program chain or write past its buffers. This check reads the same headers itself and accepts
// a file only when every table libdvdread will read lies whole inside the file and every count
// and offset stays inside its table. Pure: bytes in, verdict out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dvd {

enum class IfoKind {
  VideoManager,  // VIDEO_TS.IFO / .BUP
  TitleSet,      // VTS_xx_0.IFO / .BUP
};

inline constexpr size_t kIfoBlock = 2048;

// The part of a file of `size` bytes that libdvdread can read: it reads whole 2048-byte blocks,
// so a partial last block is as good as absent.
inline size_t ifo_readable_size(size_t size) { return size - size % kIfoBlock; }

// "" when libdvdread may parse `data` (the readable part of the file, see ifo_readable_size) as
// an information file of `kind`; otherwise the first fault found, in words
// ("title search table ends past the end of the file").
std::string ifo_fault(const uint8_t* data, size_t size, IfoKind kind);

// Number of title sets a video manager file announces (0 when the header cannot be read).
int ifo_title_set_count(const uint8_t* data, size_t size);

}  // namespace dvd
