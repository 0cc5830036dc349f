// libFuzzer harness for the information-file path: the check decides, and whatever it accepts is
// parsed by the system's libdvdread and walked table by table, as the probe helper does. The
// point is that an accepted file never makes libdvdread fault; the sanitizers report any fault,
// and an accepted file that libdvdread refuses is reported too, since libdvdread's refusals are
// where it frees memory twice.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include "dvd/ifo_check.h"
#include "dvd/ifo_walk.h"

namespace {

std::string g_folder;
uint64_t g_inputs = 0, g_accepted = 0;  // how much of the run reached libdvdread

void quiet(void*, dvd_logger_level_t, const char*, va_list) {}

bool write_file(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

void finish() {
  std::fprintf(stderr, "ifo_fuzz: %llu of %llu inputs passed the check and were parsed by libdvdread\n",
               static_cast<unsigned long long>(g_accepted), static_cast<unsigned long long>(g_inputs));
  std::error_code ec;
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ec);
}

uint32_t sector_at(const uint8_t* data, size_t at) {
  return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 | data[at + 3];
}

bool chains_whole(const pgcit_t* table) {
  if (!table) return false;
  for (int i = 0; i < table->nr_of_pgci_srp; ++i)
    if (!table->pgci_srp || !table->pgci_srp[i].pgc) return false;
  return true;
}

bool menus_whole(const pgci_ut_t* units) {
  if (!units || !units->lu) return false;
  for (int i = 0; i < units->nr_of_lus; ++i)
    if (!chains_whole(units->lu[i].pgcit)) return false;
  return true;
}

// The first table the header announces that libdvdread dropped, or nullptr. A dropped table
// means libdvdread took one of its failure paths on a file the check accepted.
const char* dropped_table(const ifo_handle_t& ifo, const uint8_t* data, bool manager) {
  auto announced = [&](size_t at) { return sector_at(data, at) != 0; };
  if (manager) {
    if (sector_at(data, 0x84) && !ifo.first_play_pgc) return "first-play program chain";
    if (!ifo.tt_srpt) return "title search table";
    if (announced(0xc8) && !menus_whole(ifo.pgci_ut)) return "menu table";
    if (announced(0xcc) && !ifo.ptl_mait) return "parental table";
    if (!ifo.vts_atrt) return "attribute table";
    if (announced(0xd4) && !ifo.txtdt_mgi) return "text table";
    if (announced(0xd8) && !ifo.menu_c_adt) return "menu cell address table";
    if (announced(0xdc) && !ifo.menu_vobu_admap) return "menu VOBU map";
    return nullptr;
  }
  if (!ifo.vts_ptt_srpt) return "part-of-title table";
  if (!chains_whole(ifo.vts_pgcit)) return "program chain table";
  if (announced(0xd0) && !menus_whole(ifo.pgci_ut)) return "menu table";
  if (announced(0xd4) && !ifo.vts_tmapt) return "time map table";
  if (announced(0xd8) && !ifo.menu_c_adt) return "menu cell address table";
  if (announced(0xdc) && !ifo.menu_vobu_admap) return "menu VOBU map";
  if (!ifo.vts_c_adt) return "cell address table";
  if (!ifo.vts_vobu_admap) return "VOBU map";
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/dorvane-ifo-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  g_folder = pattern;
  std::atexit(finish);
  std::error_code ec;
  if (!std::filesystem::create_directory(g_folder + "/VIDEO_TS", ec)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const bool manager = size >= 12 && std::memcmp(data, "DVDVIDEO-VMG", 12) == 0;
  const dvd::IfoKind kind = manager ? dvd::IfoKind::VideoManager : dvd::IfoKind::TitleSet;
  ++g_inputs;
  if (!dvd::ifo_fault(data, size, kind).empty()) return 0;
  ++g_accepted;

  // libdvdread gets exactly what the program would give it: the readable blocks, as the IFO.
  const std::string name = manager ? "VIDEO_TS.IFO" : "VTS_01_0.IFO";
  if (!write_file(g_folder + "/VIDEO_TS/" + name, data, dvd::ifo_readable_size(size))) std::abort();
  const dvd_logger_cb logger{quiet};
  dvd_reader_t* reader = DVDOpen2(nullptr, &logger, g_folder.c_str());
  if (!reader) std::abort();
  ifo_handle_t* ifo = ifoOpen(reader, manager ? 0 : 1);
  if (!ifo) {
    std::fprintf(stderr, "libdvdread refused a file the check accepted\n");
    std::abort();
  }
  if (const char* dropped = dropped_table(*ifo, data, manager)) {
    std::fprintf(stderr, "libdvdread dropped the %s of a file the check accepted\n", dropped);
    std::abort();
  }
  volatile uint64_t sum = dvd::walk_ifo(*ifo);
  (void)sum;
  ifoClose(ifo);
  DVDClose(reader);
  unlink((g_folder + "/VIDEO_TS/" + name).c_str());
  return 0;
}
