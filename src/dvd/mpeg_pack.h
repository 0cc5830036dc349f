// Inspection of 2048-byte program-stream packs as DVD VOB files hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace dvd {

constexpr size_t kBlockSize = 2048;

// The few fields of a navigation pack the reader needs.
struct NavPack {
  uint32_t block = 0;       // the pack's own address (sectors into the title set's VOBs)
  uint32_t start_ptm = 0;   // presentation time of the VOBU's first picture, 90 kHz
  uint32_t end_ptm = 0;
  uint32_t last_block = 0;  // the VOBU's last block, relative to the navigation pack
  uint32_t next_vobu = 0;   // relative address of the next VOBU of this angle; kEndOfCell at the end
  double cell_elapsed = 0;  // seconds from the cell start to this VOBU
};
constexpr uint32_t kEndOfCell = 0x3fffffff;

// The navigation pack at the start of every VOBU: pack header, system header, then the PCI and
// DSI private-stream-2 packets at their fixed places. Nothing else is accepted, so random bytes
// are not taken for navigation data.
std::optional<NavPack> read_nav_pack(const uint8_t* block);

// True when a PES packet of the pack has its scrambling-control bits set (CSS-encrypted data).
bool pack_is_scrambled(const uint8_t* block);

// One private-stream-1 packet of a framed audio substream (AC-3 0x80+n, DTS 0x88+n) with its
// substream header read: substream id, number of frames that start in the packet, and the
// pointer to the first of them. The packet's stamp belongs to that first frame, not to the bytes
// before it, which finish a frame begun in an earlier packet.
struct SubstreamPacket {
  int64_t pts = -1;                  // 90 kHz, the stream's own; -1 when the packet has none
  const uint8_t* payload = nullptr;  // the audio bytes after the substream header, inside the block
  size_t size = 0;                   // bytes
  size_t first_frame = 0;            // offset into payload of the first frame starting here;
                                     // == size when no frame starts in the packet
};
// The packet of `substream` (0x80..0x9f) in the pack, if the pack holds an unscrambled one.
std::optional<SubstreamPacket> read_substream_packet(const uint8_t* block, int substream);

// One private-stream-1 packet of a sub-picture substream (0x20+n). A sub-picture unit spans one
// or more of them; the packet holding its first bytes carries the stamp.
struct SubpicturePacket {
  int64_t pts = -1;                  // 90 kHz, the stream's own; -1 when the packet has none
  const uint8_t* payload = nullptr;  // the bytes after the substream id, inside the block
  size_t size = 0;
};
// The packet of `substream` (0x20..0x3f) in the pack, if the pack holds an unscrambled one.
std::optional<SubpicturePacket> read_subpicture_packet(const uint8_t* block, int substream);

}  // namespace dvd
