// Sub-picture units put back together from the packets of their substream.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dvd/subpicture_units.h"

namespace {

struct Packet {
  int64_t pts;  // -1: none
  std::vector<uint8_t> bytes;
};

// The first `size` bytes of a unit of `size` bytes: its size, then a counting pattern.
std::vector<uint8_t> unit_bytes(size_t size, size_t from, size_t to) {
  std::vector<uint8_t> bytes;
  for (size_t i = from; i < to; ++i)
    bytes.push_back(i == 0 ? static_cast<uint8_t>(size >> 8) : i == 1 ? static_cast<uint8_t>(size) : static_cast<uint8_t>(i));
  return bytes;
}

struct UnitsCase {
  const char* name;
  std::vector<Packet> packets;
  std::vector<std::pair<int64_t, size_t>> units;  // stamp and size of each finished unit
};
void PrintTo(const UnitsCase& c, std::ostream* os) { *os << c.name; }

class SubpictureAssembly : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(SubpictureAssembly, GivesWholeUnitsWithTheirStamps) {
  dvd::SubpictureUnits assembly;
  for (const Packet& p : GetParam().packets) assembly.push(p.pts, p.bytes.data(), p.bytes.size());
  const std::vector<dvd::SubpictureUnit> units = assembly.take();
  ASSERT_EQ(units.size(), GetParam().units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    EXPECT_EQ(units[i].pts, GetParam().units[i].first) << "unit " << i;
    const size_t size = GetParam().units[i].second;
    EXPECT_EQ(units[i].data, unit_bytes(size, 0, size)) << "unit " << i;
  }
  EXPECT_TRUE(assembly.take().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Packets, SubpictureAssembly,
    ::testing::Values(
        UnitsCase{"OnePacket", {{900, unit_bytes(300, 0, 300)}}, {{900, 300}}},
        UnitsCase{"ThreePackets",
                  {{900, unit_bytes(5000, 0, 2000)}, {-1, unit_bytes(5000, 2000, 4000)}, {-1, unit_bytes(5000, 4000, 5000)}},
                  {{900, 5000}}},
        UnitsCase{"SizeSplitBetweenPackets", {{7, unit_bytes(40, 0, 1)}, {-1, unit_bytes(40, 1, 40)}}, {{7, 40}}},
        UnitsCase{"PaddingAfterTheUnitIsCut", {{900, unit_bytes(300, 0, 320)}}, {{900, 300}}},
        // Data read from the middle of a unit (its start lies before the first packet read).
        UnitsCase{"ContinuationWithoutStart", {{-1, unit_bytes(300, 100, 300)}, {50, unit_bytes(60, 0, 60)}}, {{50, 60}}},
        UnitsCase{"UnfinishedUnitDroppedByTheNext",
                  {{10, unit_bytes(5000, 0, 2000)}, {20, unit_bytes(80, 0, 80)}, {-1, unit_bytes(5000, 2000, 3000)}},
                  {{20, 80}}},
        UnitsCase{"UnfinishedAtTheEnd", {{10, unit_bytes(80, 0, 80)}, {20, unit_bytes(5000, 0, 2000)}}, {{10, 80}}},
        UnitsCase{"DamagedSize", {{10, unit_bytes(2, 0, 40)}, {-1, unit_bytes(40, 0, 40)}, {30, unit_bytes(40, 0, 40)}},
                  {{30, 40}}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
