#include "dvd/mpeg_pack.h"

#include <dvdread/nav_read.h>

#include "dvd/dvd_time.h"

namespace dvd {
namespace {

bool start_code(const uint8_t* p, uint8_t id) {
  return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == id;
}

}  // namespace

std::optional<NavPack> read_nav_pack(const uint8_t* block) {
  // Pack header (14 bytes, no stuffing), system header (24 bytes), PCI packet at 38 with its data
  // at 45, DSI packet at 1024 with its data at 1031.
  if (!start_code(block, 0xba) || (block[4] & 0xc0) != 0x40 || (block[13] & 7) != 0 ||
      !start_code(block + 14, 0xbb) || !start_code(block + 38, 0xbf) || block[44] != 0x00 ||
      !start_code(block + 1024, 0xbf) || block[1030] != 0x01)
    return std::nullopt;
  pci_t pci{};
  dsi_t dsi{};
  // navRead_* take a non-const pointer but only read.
  navRead_PCI(&pci, const_cast<uint8_t*>(block + 45));
  navRead_DSI(&dsi, const_cast<uint8_t*>(block + 1031));
  NavPack nav;
  nav.block = dsi.dsi_gi.nv_pck_lbn;
  nav.start_ptm = pci.pci_gi.vobu_s_ptm;
  nav.end_ptm = pci.pci_gi.vobu_e_ptm;
  nav.last_block = dsi.dsi_gi.vobu_ea;
  nav.next_vobu = dsi.vobu_sri.next_vobu;
  const dvd_time_t& t = dsi.dsi_gi.c_eltm;
  nav.cell_elapsed = bcd_time_seconds(t.hour, t.minute, t.second, t.frame_u);
  return nav;
}

bool pack_is_scrambled(const uint8_t* block) {
  if (!start_code(block, 0xba)) return false;
  size_t pos = (block[4] & 0xc0) == 0x40 ? 14 + (block[13] & 7) : 12;  // MPEG-2 or MPEG-1 pack
  while (pos + 7 <= kBlockSize) {
    const uint8_t* p = block + pos;
    if (p[0] != 0 || p[1] != 0 || p[2] != 1) return false;
    const uint8_t id = p[3];
    const size_t length = static_cast<size_t>(p[4]) << 8 | p[5];
    const bool media = id == 0xbd || (id >= 0xc0 && id <= 0xef);
    if (media && (p[6] & 0xc0) == 0x80 && (p[6] & 0x30) != 0) return true;
    pos += 6 + length;
  }
  return false;
}

namespace {

// A private-stream-1 packet of one substream: its stamp, and where its substream id and its end
// lie in the block.
struct PrivatePacket {
  int64_t pts = -1;
  size_t body = 0;  // offset of the substream id
  size_t end = 0;   // offset just after the packet
};

// The unscrambled private-stream-1 packet of `substream` in an MPEG-2 pack, with at least
// `header` bytes (the substream id included) after its PES header.
std::optional<PrivatePacket> find_private_packet(const uint8_t* block, int substream, size_t header) {
  if (!start_code(block, 0xba) || (block[4] & 0xc0) != 0x40) return std::nullopt;
  size_t pos = 14 + (block[13] & 7);
  while (pos + 9 <= kBlockSize) {
    const uint8_t* p = block + pos;
    if (p[0] != 0 || p[1] != 0 || p[2] != 1) return std::nullopt;
    const size_t end = pos + 6 + (static_cast<size_t>(p[4]) << 8 | p[5]);
    if (end > kBlockSize) return std::nullopt;
    // MPEG-2 PES header: flags, header length, then the stamps; the substream header follows.
    const size_t body = pos + 9 + p[8];
    if (p[3] != 0xbd || (p[6] & 0xc0) != 0x80 || body + header > end || block[body] != substream) {
      pos = end;
      continue;
    }
    if ((p[6] & 0x30) != 0) return std::nullopt;  // scrambled: the bytes mean nothing
    PrivatePacket packet;
    packet.body = body;
    packet.end = end;
    if ((p[7] & 0x80) && p[8] >= 5) {
      const uint8_t* t = p + 9;
      packet.pts = int64_t{(t[0] >> 1) & 7} << 30 | int64_t{t[1]} << 22 | int64_t{t[2] >> 1} << 15 |
                   int64_t{t[3]} << 7 | t[4] >> 1;
    }
    return packet;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SubstreamPacket> read_substream_packet(const uint8_t* block, int substream) {
  if (substream < 0x80 || substream > 0x9f) return std::nullopt;
  const std::optional<PrivatePacket> found = find_private_packet(block, substream, 4);
  if (!found) return std::nullopt;
  const size_t body = found->body;
  SubstreamPacket packet;
  packet.pts = found->pts;
  const int frames = block[body + 1];
  // The pointer counts from its own last byte: 1 is the first byte after the header.
  const size_t pointer = static_cast<size_t>(block[body + 2]) << 8 | block[body + 3];
  packet.payload = block + body + 4;
  packet.size = found->end - (body + 4);
  packet.first_frame =
      frames > 0 && pointer >= 1 && pointer - 1 < packet.size ? pointer - 1 : packet.size;
  return packet;
}

std::optional<SubpicturePacket> read_subpicture_packet(const uint8_t* block, int substream) {
  if (substream < 0x20 || substream > 0x3f) return std::nullopt;
  const std::optional<PrivatePacket> found = find_private_packet(block, substream, 1);
  if (!found) return std::nullopt;
  SubpicturePacket packet;
  packet.pts = found->pts;
  packet.payload = block + found->body + 1;
  packet.size = found->end - (found->body + 1);
  return packet;
}

}  // namespace dvd
