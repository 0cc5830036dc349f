#include "dvd/subpicture_lookback.h"

#include <algorithm>
#include <optional>

#include "dvd/mpeg_pack.h"

namespace dvd {
namespace {

// VOBUs read forwards per step back: a few seconds of the title, so that a subtitle close to the
// start costs one short read, while each step back is one seek on an optical drive.
constexpr int kWindowVobus = 8;
// Bounds the search also when navigation stamps are damaged (a VOBU lasts up to a second).
constexpr int kMaxWindows = 2 * kSubpictureLookback / 90000 / kWindowVobus + 1;

struct Fragment {
  int64_t pts = -1;  // title ticks; -1 when the packet has none
  std::vector<uint8_t> bytes;
};

}  // namespace

std::vector<SubpictureUnit> subpictures_before(TitleBlockReader& blocks, VobuPlace from, int substream,
                                               int64_t start) {
  std::vector<std::vector<Fragment>> windows;  // latest first
  VobuPlace end = from;
  for (int window = 0; window < kMaxWindows; ++window) {
    const std::optional<VobuPlace> first = blocks.before(end, kWindowVobus);
    if (!first) break;
    blocks.go_to(*first);
    std::vector<Fragment>& fragments = windows.emplace_back();
    bool found = false;
    int64_t earliest = INT64_MAX;
    while (blocks.place() < end) {
      const std::optional<Vobu> vobu = blocks.read();
      if (!vobu) break;
      earliest = std::min(earliest, vobu->start);
      for (size_t at = kBlockSize; at < vobu->size; at += kBlockSize) {
        const std::optional<SubpicturePacket> packet = read_subpicture_packet(vobu->data + at, substream);
        if (!packet) continue;
        Fragment& fragment = fragments.emplace_back();
        if (packet->pts >= 0) {
          fragment.pts = packet->pts + vobu->clock_offset;
          found = found || fragment.pts <= start;
        }
        fragment.bytes.assign(packet->payload, packet->payload + packet->size);
      }
    }
    end = *first;
    if (found || earliest <= start - kSubpictureLookback) break;
  }
  SubpictureUnits units;
  for (auto window = windows.rbegin(); window != windows.rend(); ++window)
    for (const Fragment& fragment : *window)
      units.push(fragment.pts, fragment.bytes.data(), fragment.bytes.size());
  return units.take();
}

}  // namespace dvd
