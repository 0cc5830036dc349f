/*
 * Checks an IFO image, held in memory, against the layout libdvdread reads from it, and returns
 * the first mismatch as words. Checker walks the manager or title set header, follows each sector
 * pointer to its table, and from each table down to its entries, language units, program chains
 * and their sub-tables. Every check goes through fail, which keeps only the first message, so the
 * `&&` chains stop at the earliest fault. The helpers table, entries_fit and part_fits do all
 * bounds arithmetic in 64 bits, so offsets near 2^32 cannot wrap.
 */
#include "dvd/ifo_check.h"

#include <algorithm>
#include <cstring>

#include <dvdread/ifo_types.h>

namespace dvd {
namespace {

// Sizes libdvdread reads in one go; a file or table shorter than these makes its read fail, and
// a failed read on the way is where libdvdread frees twice.
constexpr uint64_t kVmgiMatSize = 510;  // sizeof(vmgi_mat_t)
constexpr uint64_t kVtsiMatSize = 984;  // sizeof(vtsi_mat_t)
// The build stops if libdvdread's structures change size, since the checks rely on these byte
// counts.
static_assert(sizeof(vmgi_mat_t) == kVmgiMatSize && sizeof(vtsi_mat_t) == kVtsiMatSize);
constexpr uint64_t kPgcSize = PGC_SIZE;  // 236
constexpr uint64_t kCellPlaybackSize = 24;
constexpr uint64_t kCellPositionSize = 4;
constexpr uint64_t kCommandSize = COMMAND_DATA_SIZE;  // 8
constexpr uint64_t kTitleInfoSize = 12;               // one title search pointer
constexpr uint64_t kPtlLevelsSize = sizeof(pf_level_t);  // 8 levels of 2 bytes

// Offsets inside the management tables (both files share the first 0x100 bytes' layout).
constexpr size_t kLastByteOffset = 0x80;      // vmgi_last_byte / vtsi_last_byte
// The first-play chain's byte offset from the file start; 0 means the manager has none.
constexpr size_t kFirstPlayPgcOffset = 0x84;  // VMG only
// A big-endian 16-bit count read by ifo_title_set_count.
constexpr size_t kTitleSetCountOffset = 0x3e;

// A byte range [begin, end) of the file that a table, and everything it points at, must use.
struct Span {
  // An empty span (end 0) marks an optional table that is absent, since a present one always ends
  // past byte 0.
  uint64_t begin = 0, end = 0;
};

// Single-use: construct over the bytes, call video_manager or title_set once, then read fault. The
// data must stay valid and hold `size` bytes for the whole call.
class Checker {
 public:
  Checker(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Empty until a check fails, then the first failure's message; later failures never replace it.
  const std::string& fault() const { return fault_; }

  bool video_manager() {
    // The header check runs first because it proves the file holds a whole block, which every
    // fixed-offset read below relies on.
    if (!management_header("DVDVIDEO-VMG")) return false;
    // The manager's information area runs from byte 0 to its stored last byte; the first-play
    // chain must fit inside it.
    const Span info{0, uint64_t{u32(kLastByteOffset)} + 1};
    if (const uint32_t fp = u32(kFirstPlayPgcOffset); fp != 0) {
      // The first-play program chain sits in the manager's information area, after its header.
      if (fp < kVmgiMatSize) return fail("the first-play program chain starts inside the header");
      if (!pgc(fp, info, "the first-play program chain")) return false;
    }
    // Each u32 here reads one table's sector number from the header and hands it to that table's
    // check; evaluation stops at the first false.
    return title_search_table(u32(0xc4)) && menu_units(u32(0xc8), "the manager's menu table") &&
           parental_table(u32(0xcc)) && attribute_table(u32(0xd0)) && text_table(u32(0xd4)) &&
           cell_addresses(u32(0xd8), false, "the manager's menu cell address table") &&
           vobu_map(u32(0xdc), false, "the manager's menu VOBU address map");
  }

  bool title_set() {
    if (!management_header("DVDVIDEO-VTS")) return false;
    // Same pattern as video_manager, with the title set's own sector fields; the menu tables are
    // optional and the title tables required.
    return part_of_title_table(u32(0xc8)) && title_chains(u32(0xcc)) &&
           menu_units(u32(0xd0), "the title set's menu table") && time_maps(u32(0xd4)) &&
           cell_addresses(u32(0xd8), false, "the menu cell address table") &&
           vobu_map(u32(0xdc), false, "the menu VOBU address map") &&
           cell_addresses(u32(0xe0), true, "the cell address table") &&
           vobu_map(u32(0xe4), true, "the VOBU address map");
  }

 private:
  // Big-endian readers with no bounds checks: every caller first proves the bytes lie inside the
  // file.
  uint8_t u8(uint64_t at) const { return data_[at]; }
  uint16_t u16(uint64_t at) const { return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]); }
  uint32_t u32(uint64_t at) const {
    return uint32_t{data_[at]} << 24 | uint32_t{data_[at + 1]} << 16 | uint32_t{data_[at + 2]} << 8 |
           data_[at + 3];
  }

  // Always returns false so callers can write `return fail(...)`.
  bool fail(const std::string& what) {
    if (fault_.empty()) fault_ = what;
    return false;
  }

  // The management table fills the first block; libdvdread reads it whole.
  bool management_header(const char* identifier) {
    // Both header structures must fit in the first block, so the size check below covers them.
    static_assert(kIfoBlock >= kVtsiMatSize && kIfoBlock >= kVmgiMatSize);
    // Also catches a null buffer, which ifo_fault turns into size 0.
    if (size_ < kIfoBlock) return fail("the file is shorter than one block");
    if (std::memcmp(data_, identifier, 12) != 0) return fail("the file does not start with " + std::string(identifier));
    // The stored last byte plus one is the area's length; 64-bit arithmetic keeps a 0xffffffff
    // value from wrapping to 0.
    if (uint64_t{u32(kLastByteOffset)} + 1 > size_) return fail("the information area ends past the end of the file");
    return true;
  }

  // The table at `sector` (0 = absent): its header of `header` bytes and its last byte, stored
  // at `last_byte_at` inside the header, both inside the file. Absent is a fault when `needed`.
  bool table(uint32_t sector, uint64_t header, uint64_t last_byte_at, bool needed,
             const std::string& name, Span* span) {
    *span = {};
    // An absent optional table succeeds with an empty span, which callers test with `!t.end`.
    if (sector == 0) return needed ? fail(name + " is missing") : true;
    const uint64_t begin = uint64_t{sector} * kIfoBlock;
    // The header must be inside the file before the last-byte field, stored within it, is read.
    if (begin + header > size_) return fail(name + " starts past the end of the file");
    // Example: sector 3 gives begin 6144; a stored last byte of 0x3ff gives length 1024 and span
    // [6144, 7168).
    const uint64_t length = uint64_t{u32(begin + last_byte_at)} + 1;
    if (length < header) return fail(name + " is shorter than its own header");
    if (begin + length > size_) return fail(name + " ends past the end of the file");
    *span = {begin, begin + length};
    return true;
  }

  // `count` entries of `entry` bytes after a header of `header` bytes fit the table.
  bool entries_fit(const Span& t, uint64_t header, uint64_t count, uint64_t entry,
                   const std::string& name) {
    // Example: 3 titles of 12 bytes need header + 36 bytes from the table's start.
    if (t.begin + header + count * entry > t.end) return fail(name + " holds more entries than it has room for");
    return true;
  }

  // An offset from the start of table `t` to a part of `length` bytes that must lie after the
  // table's header and pointer list (`below`) and inside the table.
  bool part_fits(const Span& t, uint64_t offset, uint64_t below, uint64_t length,
                 const std::string& name) {
    // Offsets count from the table's start, so one below `below` would point back into the header
    // or the pointer list.
    if (offset < below) return fail(name + " points inside its table's header");
    if (t.begin + offset + length > t.end) return fail(name + " reaches past the end of its table");
    return true;
  }

  bool title_search_table(uint32_t sector) {
    const std::string name = "the title search table";
    Span t;
    // The title search table is required, and its last-byte field sits 4 bytes into its header.
    if (!table(sector, TT_SRPT_SIZE, 4, true, name, &t)) return false;
    const uint16_t titles = u16(t.begin);
    // A manager with no titles is refused outright, even though its table may otherwise fit.
    if (titles == 0) return fail(name + " lists no titles");
    return entries_fit(t, TT_SRPT_SIZE, titles, kTitleInfoSize, name);
  }

  bool parental_table(uint32_t sector) {
    const std::string name = "the parental management table";
    Span t;
    if (!table(sector, PTL_MAIT_SIZE, 4, false, name, &t)) return false;
    if (!t.end) return true;
    const uint16_t countries = u16(t.begin), sets = u16(t.begin + 2);
    // Counts of 100 or more are refused as impossible, and a table with no countries is refused as
    // well.
    if (countries == 0 || countries >= 100 || sets >= 100) return fail(name + " has impossible counts");
    if (!entries_fit(t, PTL_MAIT_SIZE, countries, PTL_MAIT_COUNTRY_SIZE, name)) return false;
    // The first byte past the country list; every country's levels must start at or after it.
    const uint64_t below = PTL_MAIT_SIZE + uint64_t{countries} * PTL_MAIT_COUNTRY_SIZE;
    for (uint16_t i = 0; i < countries; ++i) {
      // Each country entry stores its levels' offset as a 16-bit value 4 bytes in.
      const uint16_t start = u16(t.begin + PTL_MAIT_SIZE + i * PTL_MAIT_COUNTRY_SIZE + 4);
      // A country holds one 8-level block per title set plus one: with 2 sets, 3 × 8 = 24 bytes.
      if (!part_fits(t, start, below, kPtlLevelsSize * (sets + 1u),
                     "country " + std::to_string(i + 1) + " of " + name))
        return false;
    }
    return true;
  }

  bool attribute_table(uint32_t sector) {
    const std::string name = "the title set attribute table";
    Span t;
    if (!table(sector, VTS_ATRT_SIZE, 4, true, name, &t)) return false;
    const uint16_t sets = u16(t.begin);
    // The set count must be between 1 and 99.
    if (sets == 0 || sets >= 100) return fail(name + " has an impossible count");
    if (!entries_fit(t, VTS_ATRT_SIZE, sets, 4, name)) return false;
    const uint64_t below = VTS_ATRT_SIZE + uint64_t{sets} * 4;
    for (uint16_t i = 0; i < sets; ++i) {
      const std::string part = "the attributes of title set " + std::to_string(i + 1);
      const uint32_t start = u32(t.begin + VTS_ATRT_SIZE + 4u * i);
      // The record's own last-byte field (its first 4 bytes) must fit before it is read.
      if (!part_fits(t, start, below, 4, part)) return false;
      // The record's length is its stored last byte plus one, counted from the record's start.
      const uint64_t length = uint64_t{u32(t.begin + start)} + 1;
      if (length < VTS_ATTRIBUTES_MIN_SIZE) return fail(part + " are too short");
      if (!part_fits(t, start, below, length, part)) return false;
      // libdvdread always reads the full record, whatever the record says of itself.
      if (t.begin + start + VTS_ATTRIBUTES_SIZE > size_) return fail(part + " end past the end of the file");
    }
    return true;
  }

  bool text_table(uint32_t sector) {
    Span t;
    // Only the table's extent is checked; its contents are not walked.
    return table(sector, TXTDT_MGI_SIZE, 16, false, "the text data table", &t);
  }

  bool cell_addresses(uint32_t sector, bool needed, const std::string& name) {
    // The cell count may exceed the entries (libdvdread trims it, and real discs do it), so only
    // the table's extent matters.
    Span t;
    return table(sector, C_ADT_SIZE, 4, needed, name, &t);
  }

  bool vobu_map(uint32_t sector, bool needed, const std::string& name) {
    Span t;
    // The VOBU map's last-byte field is its first 4 bytes, so `last_byte_at` is 0.
    return table(sector, VOBU_ADMAP_SIZE, 0, needed, name, &t);
  }

  bool part_of_title_table(uint32_t sector) {
    const std::string name = "the part-of-title table";
    Span t;
    if (!table(sector, VTS_PTT_SRPT_SIZE, 4, true, name, &t)) return false;
    const uint16_t titles = u16(t.begin);
    // The title count must be between 1 and 99.
    if (titles == 0 || titles >= 100) return fail(name + " has an impossible title count");
    if (!entries_fit(t, VTS_PTT_SRPT_SIZE, titles, 4, name)) return false;
    const uint64_t below = VTS_PTT_SRPT_SIZE + uint64_t{titles} * 4;
    uint32_t previous = 0;
    for (uint16_t i = 0; i < titles; ++i) {
      const std::string part = "the chapters of title " + std::to_string(i + 1);
      const uint32_t start = u32(t.begin + VTS_PTT_SRPT_SIZE + 4u * i);
      // Only each title's 4-byte start needs to fit here; the chapter data is bounded by the next
      // offset and the table's end.
      if (!part_fits(t, start, below, 4, part)) return false;
      // A title's chapters run up to the next title's: the offsets must not go backwards.
      if (start < previous) return fail(part + " start before the previous title's");
      // Equal offsets pass, so a title may have no chapters of its own.
      previous = start;
    }
    return true;
  }

  bool title_chains(uint32_t sector) {
    const std::string name = "the title program chain table";
    Span t;
    if (!table(sector, PGCIT_SIZE, 4, true, name, &t)) return false;
    // The title chain table is its own parent, so its extent is checked twice over the same
    // bounds.
    return program_chain_table(t.begin, t, name);
  }

  // A program chain table at `begin`, inside `parent` (its own extent for the title table, the
  // menu table for a menu language unit).
  bool program_chain_table(uint64_t begin, const Span& parent, const std::string& name) {
    // Mirrors table but inside a parent span instead of the file, so a menu unit's chain table
    // cannot spill out of its menu table.
    if (begin + PGCIT_SIZE > parent.end) return fail(name + " starts past the end of its table");
    const uint64_t length = uint64_t{u32(begin + 4)} + 1;
    if (length < PGCIT_SIZE) return fail(name + " is shorter than its own header");
    if (begin + length > parent.end) return fail(name + " ends past the end of its table");
    const Span t{begin, begin + length};
    const uint16_t chains = u16(begin);
    // An empty chain table is refused, required or not.
    if (chains == 0) return fail(name + " holds no program chains");
    if (!entries_fit(t, PGCIT_SIZE, chains, PGCI_SRP_SIZE, name)) return false;
    const uint64_t below = PGCIT_SIZE + uint64_t{chains} * PGCI_SRP_SIZE;
    for (uint16_t i = 0; i < chains; ++i) {
      const std::string part = "program chain " + std::to_string(i + 1) + " of " + name;
      // Each search pointer holds its chain's offset from the chain table's start 4 bytes in.
      const uint32_t start = u32(begin + PGCIT_SIZE + uint64_t{i} * PGCI_SRP_SIZE + 4);
      // The chain's fixed part must fit first; pgc then checks the parts it points to.
      if (!part_fits(t, start, below, kPgcSize, part)) return false;
      if (!pgc(begin + start, t, part)) return false;
    }
    return true;
  }

  // The program chain at `at` and its command, program, cell playback and cell position tables,
  // all inside `within`.
  bool pgc(uint64_t at, const Span& within, const std::string& name) {
    // `at` comes from callers as a byte offset in the file; both ends are tested against the
    // enclosing span.
    if (at < within.begin || at + kPgcSize > within.end) return fail(name + " reaches past the end of its table");
    const uint8_t programs = u8(at + 2), cells = u8(at + 3);
    const uint16_t commands = u16(at + 0xe4), program_map = u16(at + 0xe6);
    const uint16_t playback = u16(at + 0xe8), position = u16(at + 0xea);
    // The sub-table offsets count from the chain's start, and each may reach as far as the
    // enclosing table's end.
    const Span chain{at, within.end};
    if (commands != 0) {
      const std::string part = "the command table of " + name;
      // The command table's header must fit before its counts and last byte are read.
      if (!part_fits(chain, commands, kPgcSize, PGC_COMMAND_TBL_SIZE, part)) return false;
      const uint64_t c = at + commands;
      // The three command counts are added in 64 bits, so their sum cannot wrap.
      const uint64_t count = uint64_t{u16(c)} + u16(c + 2) + u16(c + 4);
      const uint64_t length = uint64_t{u16(c + 6)} + 1;
      if (count > 255) return fail(part + " holds more than 255 commands");
      // Example: 2 + 1 + 0 = 3 commands need the header plus 24 bytes within the stored length.
      if (PGC_COMMAND_TBL_SIZE + count * kCommandSize > length) return fail(part + " holds more commands than it has room for");
      if (!part_fits(chain, commands, kPgcSize, length, part)) return false;
    }
    // A zero offset or a zero count means the part is absent, and it is skipped; the program map
    // is one byte per program.
    if (program_map != 0 && programs > 0 &&
        !part_fits(chain, program_map, kPgcSize, programs, "the program map of " + name))
      return false;
    // Each cell has a 24-byte playback entry and a 4-byte position entry, sized by the same cell
    // count.
    if (playback != 0 && cells > 0 &&
        !part_fits(chain, playback, kPgcSize, cells * kCellPlaybackSize, "the cell playback table of " + name))
      return false;
    if (position != 0 && cells > 0 &&
        !part_fits(chain, position, kPgcSize, cells * kCellPositionSize, "the cell position table of " + name))
      return false;
    return true;
  }

  bool menu_units(uint32_t sector, const std::string& name) {
    Span t;
    if (!table(sector, PGCI_UT_SIZE, 4, false, name, &t)) return false;
    // An absent menu table is accepted.
    if (!t.end) return true;
    const uint16_t units = u16(t.begin);
    // The language count must be between 1 and 99.
    if (units == 0 || units >= 100) return fail(name + " has an impossible language count");
    if (!entries_fit(t, PGCI_UT_SIZE, units, PGCI_LU_SIZE, name)) return false;
    const uint64_t below = PGCI_UT_SIZE + uint64_t{units} * PGCI_LU_SIZE;
    for (uint16_t i = 0; i < units; ++i) {
      const std::string part = "language unit " + std::to_string(i + 1) + " of " + name;
      const uint32_t start = u32(t.begin + PGCI_UT_SIZE + uint64_t{i} * PGCI_LU_SIZE + 4);
      // The language unit's chain table header must fit in the menu table before
      // program_chain_table reads its length.
      if (!part_fits(t, start, below, PGCIT_SIZE, part)) return false;
      if (!program_chain_table(t.begin + start, t, part)) return false;
    }
    return true;
  }

  bool time_maps(uint32_t sector) {
    const std::string name = "the time map table";
    Span t;
    if (!table(sector, VTS_TMAPT_SIZE, 4, false, name, &t)) return false;
    if (!t.end) return true;
    const uint16_t maps = u16(t.begin);
    // A present time map table must hold at least one map.
    if (maps == 0) return fail(name + " holds no maps");
    if (!entries_fit(t, VTS_TMAPT_SIZE, maps, 4, name)) return false;
    const uint64_t below = VTS_TMAPT_SIZE + uint64_t{maps} * 4;
    for (uint16_t i = 0; i < maps; ++i) {
      const std::string part = "time map " + std::to_string(i + 1);
      const uint32_t start = u32(t.begin + VTS_TMAPT_SIZE + 4u * i);
      if (!part_fits(t, start, below, VTS_TMAP_SIZE, part)) return false;
      // The entry count is read only after the map's header is known to fit.
      const uint16_t entries = u16(t.begin + start + 2);
      // Each entry is 4 bytes, so a map with 10 entries needs its header plus 40 bytes.
      if (!part_fits(t, start, below, VTS_TMAP_SIZE + 4u * entries, part)) return false;
    }
    return true;
  }

  const uint8_t* data_;
  uint64_t size_;
  std::string fault_;
};

}  // namespace

std::string ifo_fault(const uint8_t* data, size_t size, IfoKind kind) {
  // A null buffer is treated as an empty file, which fails the one-block check.
  if (!data) size = 0;
  // Only whole blocks count: 5000 bytes are checked as 4096.
  Checker checker(data, ifo_readable_size(size));
  const bool ok = kind == IfoKind::VideoManager ? checker.video_manager() : checker.title_set();
  // An empty string means every check passed.
  return ok ? std::string() : checker.fault();
}

int ifo_title_set_count(const uint8_t* data, size_t size) {
  // Returns 0 when there is no buffer or it is too short for the count field.
  if (!data || size < kTitleSetCountOffset + 2) return 0;
  // The big-endian count is capped at 99.
  return std::min(data[kTitleSetCountOffset] << 8 | data[kTitleSetCountOffset + 1], 99);
}

}  // namespace dvd
