// Whole sub-picture units (the bitmap and display commands of one DVD subtitle) from the packets
// of a sub-picture substream: a unit starts in a packet with a stamp, its first two bytes give its
// size, and the packets after it continue it until that size is reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dvd {

struct SubpictureUnit {
  int64_t pts = 0;  // the stamp of the packet the unit starts in
  std::vector<uint8_t> data;
};

class SubpictureUnits {
 public:
  // The bytes of one packet, in stream order; `pts` < 0 when the packet has no stamp. A packet
  // with a stamp always starts a unit: an unfinished one before it is dropped, and so are packets
  // without a stamp that continue no unit.
  void push(int64_t pts, const uint8_t* data, size_t size);
  // The units finished so far, oldest first.
  std::vector<SubpictureUnit> take();

 private:
  bool collecting_ = false;
  SubpictureUnit unit_;
  std::vector<SubpictureUnit> done_;
};

}  // namespace dvd
