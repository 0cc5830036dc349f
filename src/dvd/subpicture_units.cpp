#include "dvd/subpicture_units.h"

#include <utility>

namespace dvd {

void SubpictureUnits::push(int64_t pts, const uint8_t* data, size_t size) {
  if (pts >= 0) {
    collecting_ = true;
    unit_.pts = pts;
    unit_.data.clear();
  }
  if (!collecting_) return;
  unit_.data.insert(unit_.data.end(), data, data + size);
  if (unit_.data.size() < 2) return;
  const size_t length = static_cast<size_t>(unit_.data[0]) << 8 | unit_.data[1];
  // The size counts itself and the offset of the display commands: a smaller one is damage.
  if (length < 4) {
    collecting_ = false;
    return;
  }
  if (unit_.data.size() < length) return;
  unit_.data.resize(length);
  done_.push_back(std::move(unit_));
  unit_ = {};
  collecting_ = false;
}

std::vector<SubpictureUnit> SubpictureUnits::take() { return std::exchange(done_, {}); }

}  // namespace dvd
