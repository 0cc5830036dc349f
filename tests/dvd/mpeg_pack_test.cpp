/*
 * Builds 2048-style disc blocks by hand and checks the MPEG pack readers against them.
 * `video_pack` and `substream_pack` write a pack header plus PES packets with chosen flags, stamps
 * and substream headers. Each test feeds a block's bytes to `pack_is_scrambled`, `read_nav_pack`,
 * `read_substream_packet` or `read_subpicture_packet` and compares what comes back with the values
 * the builder wrote.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dvd/mpeg_pack.h"

namespace {

using Block = std::array<uint8_t, dvd::kBlockSize>;

// An MPEG-2 pack header followed by one video PES packet filling the block.
Block video_pack(uint8_t pes_flags) {
  Block b{};
  const uint8_t header[14] = {0, 0, 1, 0xba, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xc3, 0xf8};
  std::copy(std::begin(header), std::end(header), b.begin());
  // The PES length counts the bytes after its own 6-byte start and length field, so this packet
  // fills the block right after the 14-byte pack header.
  const size_t length = dvd::kBlockSize - 14 - 6;
  const uint8_t pes[9] = {0, 0, 1, 0xe0, static_cast<uint8_t>(length >> 8),
                          static_cast<uint8_t>(length & 0xff), pes_flags, 0, 0};
  std::copy(std::begin(pes), std::end(pes), b.begin() + 14);
  return b;
}

TEST(PackScrambling, ReadsThePesScramblingBits) {
  // Flags 0x80 leave both PES scrambling bits clear; 0x90 and 0xb0 set one or both.
  EXPECT_FALSE(dvd::pack_is_scrambled(video_pack(0x80).data()));
  EXPECT_TRUE(dvd::pack_is_scrambled(video_pack(0x90).data()));
  EXPECT_TRUE(dvd::pack_is_scrambled(video_pack(0xb0).data()));
  Block not_a_pack = video_pack(0x90);
  // Changing the fourth byte breaks the pack start code, so the reader must refuse the block
  // before looking at any flags.
  not_a_pack[3] = 0xbb;
  EXPECT_FALSE(dvd::pack_is_scrambled(not_a_pack.data()));
}

TEST(NavPack, RefusesRandomBytesAndVideoPacks) {
  // A fixed seed keeps the hundred noise blocks the same on every run.
  std::mt19937 random(7);
  Block noise;
  for (int round = 0; round < 100; ++round) {
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    EXPECT_FALSE(dvd::read_nav_pack(noise.data()).has_value());
  }
  EXPECT_FALSE(dvd::read_nav_pack(video_pack(0x80).data()).has_value());
}

// A pack holding a padding packet of `padding` bytes (0: none), then a private-stream-1 packet
// of substream `id` with `frames` frames, first frame pointer `pointer`, an optional PTS and
// `payload` audio bytes; the rest of the block is a second padding packet.
Block substream_pack(uint8_t id, uint8_t frames, uint16_t pointer, std::optional<int64_t> pts,
                     size_t payload, size_t padding = 0, uint8_t pes_flags = 0x81) {
  Block b{};
  const uint8_t header[14] = {0, 0, 1, 0xba, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xc3, 0xf8};
  std::copy(std::begin(header), std::end(header), b.begin());
  size_t at = 14;
  // Writes a padding packet of `length` bytes of 0xff after its 6-byte start and moves `at` past
  // it.
  const auto pad = [&](size_t length) {
    const uint8_t start[6] = {0, 0, 1, 0xbe, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    std::copy(std::begin(start), std::end(start), b.begin() + at);
    std::fill_n(b.begin() + at + 6, length, 0xff);
    at += 6 + length;
  };
  if (padding > 0) pad(padding);
  const size_t header_data = pts ? 5 : 0;
  // Three flag and header-length bytes, five PTS bytes when stamped, and the four substream header
  // bytes come before the payload; for example, 2000 payload bytes with a PTS give 3 + 5 + 4 +
  // 2000 = 2012.
  const size_t length = 3 + header_data + 4 + payload;
  std::vector<uint8_t> pes = {0, 0, 1, 0xbd, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length),
                              pes_flags, static_cast<uint8_t>(pts ? 0x80 : 0), static_cast<uint8_t>(header_data)};
  if (pts) {
    const int64_t t = *pts;
    // Splits the 33-bit stamp into 3, 15 and 15 bits, each group followed by a marker bit set to
    // 1.
    pes.insert(pes.end(), {static_cast<uint8_t>(0x21 | (t >> 29 & 0x0e)), static_cast<uint8_t>(t >> 22),
                           static_cast<uint8_t>(1 | (t >> 14 & 0xfe)), static_cast<uint8_t>(t >> 7),
                           static_cast<uint8_t>(1 | (t << 1 & 0xfe))});
  }
  pes.insert(pes.end(), {id, frames, static_cast<uint8_t>(pointer >> 8), static_cast<uint8_t>(pointer)});
  // Payload byte i holds i mod 256, so the readers' payload pointer can be checked by value.
  for (size_t i = 0; i < payload; ++i) pes.push_back(static_cast<uint8_t>(i));
  std::copy(pes.begin(), pes.end(), b.begin() + at);
  at += pes.size();
  // Pads the rest only when a padding header still fits; otherwise the last bytes stay zero.
  if (at + 6 <= b.size()) pad(b.size() - at - 6);
  return b;
}

struct SubstreamCase {
  const char* name;
  Block pack;
  int substream;
  bool found;
  int64_t pts;
  size_t size, first_frame;
};
// Lets gtest print a case by its name instead of dumping the whole block.
void PrintTo(const SubstreamCase& c, std::ostream* os) { *os << c.name; }

class SubstreamPacketRead : public ::testing::TestWithParam<SubstreamCase> {};

TEST_P(SubstreamPacketRead, FindsTheSubstreamAndItsFirstFrame) {
  const SubstreamCase& c = GetParam();
  const std::optional<dvd::SubstreamPacket> p = dvd::read_substream_packet(c.pack.data(), c.substream);
  ASSERT_EQ(p.has_value(), c.found);
  if (!p) return;
  EXPECT_EQ(p->pts, c.pts);
  EXPECT_EQ(p->size, c.size);
  EXPECT_EQ(p->first_frame, c.first_frame);
  // Guards the indexing below, which reads up to payload[2].
  ASSERT_GT(p->size, 2u);
  EXPECT_EQ(p->payload[0], 0);  // the payload starts right after the substream header
  EXPECT_EQ(p->payload[2], 2);
}

constexpr int64_t kStamp = (int64_t{1} << 32) + 123457;  // uses all 33 bits

// The pointer counts from 1, so first_frame is pointer − 1. It becomes the payload size when no
// frame starts or when the pointer lies past the payload, and pts is −1 when the packet carries no
// stamp.
INSTANTIATE_TEST_SUITE_P(
    Packs, SubstreamPacketRead,
    ::testing::Values(
        SubstreamCase{"FrameAtTheStart", substream_pack(0x80, 2, 1, kStamp, 2000), 0x80, true, kStamp, 2000, 0},
        SubstreamCase{"FrameInTheLastByte", substream_pack(0x81, 1, 2000, 90000, 2000), 0x81, true, 90000, 2000, 1999},
        SubstreamCase{"NoFrameStarts", substream_pack(0x80, 0, 0, std::nullopt, 2000), 0x80, true, -1, 2000, 2000},
        SubstreamCase{"PointerBeyondThePayload", substream_pack(0x80, 1, 2001, 5, 2000), 0x80, true, 5, 2000, 2000},
        SubstreamCase{"AfterAPaddingPacket", substream_pack(0x88, 3, 40, 7, 900, 100), 0x88, true, 7, 900, 39},
        SubstreamCase{"OtherSubstream", substream_pack(0x81, 1, 1, 5, 2000), 0x80, false, 0, 0, 0},
        SubstreamCase{"Scrambled", substream_pack(0x80, 1, 1, 5, 2000, 0, 0x91), 0x80, false, 0, 0, 0},
        SubstreamCase{"LpcmIsNotFramed", substream_pack(0xa0, 1, 1, 5, 2000), 0xa0, false, 0, 0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// A sub-picture packet carries only the substream id before its bytes; the pack builder's three
// audio header bytes then are the first bytes of the payload.
TEST(SubpicturePacketRead, FindsTheSubstreamAndItsStamp) {
  const Block pack = substream_pack(0x21, 5, 0x0102, kStamp, 700, 100);
  const std::optional<dvd::SubpicturePacket> p = dvd::read_subpicture_packet(pack.data(), 0x21);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->pts, kStamp);
  // The 700 payload bytes plus the builder's three audio header bytes: frames, then the pointer's
  // high and low bytes.
  ASSERT_EQ(p->size, 703u);
  EXPECT_EQ(p->payload[0], 5);
  EXPECT_EQ(p->payload[1], 1);
  EXPECT_EQ(p->payload[2], 2);
  EXPECT_EQ(p->payload[3], 0);
  EXPECT_EQ(p->payload[702], 699 % 256);

  const std::optional<dvd::SubpicturePacket> unstamped =
      dvd::read_subpicture_packet(substream_pack(0x20, 0, 0, std::nullopt, 50).data(), 0x20);
  ASSERT_TRUE(unstamped.has_value());
  EXPECT_EQ(unstamped->pts, -1);
  // 50 payload bytes plus the same three header bytes.
  EXPECT_EQ(unstamped->size, 53u);

  EXPECT_FALSE(dvd::read_subpicture_packet(pack.data(), 0x20).has_value());  // another stream
  EXPECT_FALSE(dvd::read_subpicture_packet(substream_pack(0x21, 1, 1, 5, 700, 0, 0x91).data(), 0x21).has_value());
  // Audio and sub-picture substreams are not taken for each other.
  EXPECT_FALSE(dvd::read_subpicture_packet(substream_pack(0x80, 1, 1, 5, 700).data(), 0x80).has_value());
  // The audio reader in turn refuses a sub-picture substream id.
  EXPECT_FALSE(dvd::read_substream_packet(pack.data(), 0x21).has_value());
}

}  // namespace
