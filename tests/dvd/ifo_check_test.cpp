// The information-file check over real files of the generated discs, each damaged in one place,
// and over the damaged files that make libdvdread 6.1.3 fault (tests/data/damaged-ifo).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "dvd/ifo_check.h"
#include "dvd_test_discs.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; FindsEachDamage asserts that the result is not empty.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Big-endian: bytes 00 00 01 02 read as 258.
uint32_t get32(const std::string& b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b[at])} << 24 | uint32_t{static_cast<uint8_t>(b[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(b[at + 2])} << 8 | static_cast<uint8_t>(b[at + 3]);
}
// Writes the most significant byte first, mirroring get32.
void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (24 - 8 * i));
}
uint16_t get16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) << 8 | static_cast<uint8_t>(b[at + 1]));
}
void put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v >> 8);
  b[at + 1] = static_cast<char>(v);
}

// An empty result means the check passed; any other text describes the fault it found.
std::string fault_of(const std::string& bytes, dvd::IfoKind kind) {
  return dvd::ifo_fault(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kind);
}

// Where tables start in a file (byte offset of the table whose sector is stored at `at`).
size_t table(const std::string& b, size_t at) { return size_t{get32(b, at)} * 2048; }
// Start of the first program chain of the title set's program chain table.
size_t first_title_pgc(const std::string& b) { return table(b, 0xcc) + get32(b, table(b, 0xcc) + 12); }

// One damage case, applied to a fresh copy of one of the two information files of ntsc_4x3.
struct Damage {
  const char* what;
  bool manager;  // VIDEO_TS.IFO, else VTS_01_0.IFO
  std::function<void(std::string&)> change;
  const char* fault;  // part of the expected fault text; "" when the file must pass
};

// Cases whose expected fault is "" must pass the check: the untouched files, and two pointers
// naming one program chain.
const Damage kDamages[] = {
    {"wrong identifier", true, [](std::string& b) { b[9] = 'X'; }, "does not start with DVDVIDEO-VMG"},
    {"shorter than one block", true, [](std::string& b) { b.resize(2047); }, "shorter than one block"},
    {"manager area past the file", true, [](std::string& b) { put32(b, 0x80, 0x7fffffff); },
     "information area ends past"},
    {"title search table missing", true, [](std::string& b) { put32(b, 0xc4, 0); }, "title search table is missing"},
    {"title search table past the file", true, [](std::string& b) { put32(b, 0xc4, 5000); },
     "title search table starts past"},
    {"title search table's length wraps", true, [](std::string& b) { put32(b, table(b, 0xc4) + 4, 0xffffffff); },
     "title search table ends past"},
    {"title search table shorter than its header", true, [](std::string& b) { put32(b, table(b, 0xc4) + 4, 3); },
     "title search table is shorter than its own header"},
    {"more titles than room", true, [](std::string& b) { put16(b, table(b, 0xc4), 900); },
     "title search table holds more entries"},
    {"no titles", true, [](std::string& b) { put16(b, table(b, 0xc4), 0); }, "lists no titles"},
    {"attribute offset inside the header", true, [](std::string& b) { put32(b, table(b, 0xd0) + 8, 4); },
     "title set 1 points inside its table's header"},
    {"attribute table missing", true, [](std::string& b) { put32(b, 0xd0, 0); }, "attribute table is missing"},
    {"first-play chain inside the header", true, [](std::string& b) { put32(b, 0x84, 0x40); },
     "first-play program chain starts inside the header"},
    {"first-play chain past the manager area", true, [](std::string& b) { put32(b, 0x84, get32(b, 0x80) - 10); },
     "first-play program chain reaches past"},
    {"first-play command count over 255", true,
     [](std::string& b) { put16(b, get32(b, 0x84) + get16(b, get32(b, 0x84) + 0xe4), 300); },
     "holds more than 255 commands"},
    {"first-play commands past their table", true,
     [](std::string& b) {
       // The command table starts at the first-play chain's offset plus the 16-bit offset stored
       // 0xe4 bytes into that chain.
       const size_t commands = get32(b, 0x84) + get16(b, get32(b, 0x84) + 0xe4);
       // Sets the count to 20 commands.
       put16(b, commands, 20);
       // Sets the table's stated end to 8 + 20*8 - 1 = 167, one byte short of an 8-byte header
       // followed by 20 eight-byte commands.
       put16(b, commands + 6, 8 + 20 * 8 - 1);
     },
     "command table of the first-play program chain reaches past"},
    {"sound manager file", true, [](std::string&) {}, ""},

    {"wrong identifier", false, [](std::string& b) { b[11] = 'G'; }, "does not start with DVDVIDEO-VTS"},
    {"chapter offset below the header", false, [](std::string& b) { put32(b, table(b, 0xc8) + 8, 4); },
     "chapters of title 1 points inside its table's header"},
    {"chapter offsets going back", false,
     [](std::string& b) {
       // Swapping the first two chapter offsets makes title 2's chapters start before title 1's.
       const uint32_t first = get32(b, table(b, 0xc8) + 8), second = get32(b, table(b, 0xc8) + 12);
       put32(b, table(b, 0xc8) + 8, second);
       put32(b, table(b, 0xc8) + 12, first);
     },
     "chapters of title 2 start before the previous title's"},
    {"chapter offset past the table", false, [](std::string& b) { put32(b, table(b, 0xc8) + 8, 0x10000); },
     "chapters of title 1 reaches past the end of its table"},
    {"part-of-title table missing", false, [](std::string& b) { put32(b, 0xc8, 0); }, "part-of-title table is missing"},
    {"program chain past its table", false, [](std::string& b) { put32(b, table(b, 0xcc) + 12, 0x100000); },
     "program chain 1 of the title program chain table reaches past"},
    {"program chain inside the header", false, [](std::string& b) { put32(b, table(b, 0xcc) + 12, 8); },
     "program chain 1 of the title program chain table points inside"},
    {"more cells than the chain holds", false, [](std::string& b) { b[first_title_pgc(b) + 3] = char(255); },
     "cell playback table of program chain 1"},
    {"program map inside the chain header", false, [](std::string& b) { put16(b, first_title_pgc(b) + 0xe6, 0x20); },
     "program map of program chain 1 of the title program chain table points inside"},
    {"cell positions past the table", false, [](std::string& b) { put16(b, first_title_pgc(b) + 0xea, 0xfff0); },
     "cell position table of program chain 1"},
    {"program chain table without chains", false, [](std::string& b) { put16(b, table(b, 0xcc), 0); },
     "holds no program chains"},
    {"cell address table missing", false, [](std::string& b) { put32(b, 0xe0, 0); }, "the cell address table is missing"},
    {"VOBU map's length wraps", false, [](std::string& b) { put32(b, table(b, 0xe4), 0xffffffff); },
     "the VOBU address map ends past"},
    {"time map past its table", false, [](std::string& b) { put16(b, table(b, 0xd4) + get32(b, table(b, 0xd4) + 8) + 2, 60000); },
     "time map 1 reaches past"},
    // libdvdread shares a program chain that two pointers name, and real discs do this.
    {"two pointers to one program chain", false, [](std::string& b) { put32(b, table(b, 0xcc) + 20, get32(b, table(b, 0xcc) + 12)); }, ""},
    {"sound title set file", false, [](std::string&) {}, ""},
};

TEST(IfoCheck, FindsEachDamage) {
  const fs::path folder = fs::path(dvd_test::disc("ntsc_4x3")) / "VIDEO_TS";
  const std::string manager = read_bytes(folder / "VIDEO_TS.IFO"), set = read_bytes(folder / "VTS_01_0.IFO");
  ASSERT_FALSE(manager.empty());
  ASSERT_FALSE(set.empty());
  for (const Damage& d : kDamages) {
    // Each case gets its own copy of the file, so no damage carries over into the next case.
    std::string bytes = d.manager ? manager : set;
    d.change(bytes);
    const std::string fault = fault_of(bytes, d.manager ? dvd::IfoKind::VideoManager : dvd::IfoKind::TitleSet);
    // An empty expected text calls for no fault at all; otherwise the fault must contain that
    // text.
    if (*d.fault == '\0') {
      EXPECT_EQ(fault, "") << d.what;
    } else {
      // The fault is printed with the case so that a mismatch shows what was found instead.
      EXPECT_NE(fault.find(d.fault), std::string::npos) << d.what << ": " << fault;
    }
  }
}

// Both the IFO files and their BUP backups of all four generated discs must pass.
TEST(IfoCheck, PassesEveryFileOfTheGeneratedDiscs) {
  for (const char* name : {"ntsc_4x3", "pal_16x9_subs", "multi_vob", "two_sets"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(dvd_test::disc(name)) / "VIDEO_TS")) {
      const std::string file = entry.path().filename().string();
      if (!file.ends_with(".IFO") && !file.ends_with(".BUP")) continue;
      // The file kind comes from the name: files starting with VIDEO_TS are checked as the
      // manager, all others as title sets.
      const auto kind = file.starts_with("VIDEO_TS") ? dvd::IfoKind::VideoManager : dvd::IfoKind::TitleSet;
      EXPECT_EQ(fault_of(read_bytes(entry.path()), kind), "") << name << "/" << file;
    }
  }
}

TEST(IfoCheck, RefusesTheFilesThatMakeLibdvdreadFault) {
  // These files sit in the source tree, not among the generated discs.
  for (const auto& entry : fs::directory_iterator(DORVANE_SOURCE_DIR "/tests/data/damaged-ifo")) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with(".IFO")) continue;
    // Here the kind depends on VIDEO_TS appearing anywhere in the name, since these files may
    // carry a prefix.
    const auto kind = file.find("VIDEO_TS") != std::string::npos ? dvd::IfoKind::VideoManager : dvd::IfoKind::TitleSet;
    EXPECT_NE(fault_of(read_bytes(entry.path()), kind), "") << file;
  }
}

// libdvdread reads whole blocks: a manager file cut inside its second block has no title search
// table, whatever the cut leaves of it.
TEST(IfoCheck, RefusesAManagerFileCutInsideItsSecondBlock) {
  const std::string whole = read_bytes(fs::path(dvd_test::disc("two_sets")) / "VIDEO_TS" / "VIDEO_TS.IFO");
  // The loop below needs the whole second block to be present in the uncut file.
  ASSERT_GE(whole.size(), 4096u);
  // Every length from 2048 to 4095 bytes must be refused; ASSERT stops at the first length that
  // passes and reports it.
  for (size_t length = 2048; length < 4096; ++length)
    ASSERT_NE(fault_of(whole.substr(0, length), dvd::IfoKind::VideoManager), "") << length;
  // The uncut file still reads as two title sets, as expected for two_sets.
  EXPECT_EQ(dvd::ifo_title_set_count(reinterpret_cast<const uint8_t*>(whole.data()), whole.size()), 2);
}

}  // namespace
