// Discs with damaged information files, listed through the real catalogue and the command line:
// the files that make libdvdread 6.1.3 fault (tests/data/damaged-ifo) and a VIDEO_TS.IFO cut to
// every length inside its second block. Each lists what can be listed and the program lives on;
// the sanitizer build reports nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dvd/dvd_reader.h"
#include "dvd/dvd_reader_api.h"
#include "dvd/title_catalogue.h"
#include "dvd_test_discs.h"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Titles per title set, as the catalogue lists them.
std::vector<int> titles_per_set(const std::string& folder) {
  std::vector<int> counts;
  v_vorbisfile_open_func(folder.c_str(), 0, 0);
  for (int i = 0; i < v_vorbisfile_get_pin_func(); ++i) {
    v_vorbisfile_connect_pin_func(i);
    TitleTable table;
    load_title_set_catalogue(table);
    counts.push_back(table.title_count);
  }
  return counts;
}

bool any_message_has(const std::string& text) {
  for (const std::string& m : dvd::library_disc_messages())
    if (m.find(text) != std::string::npos) return true;
  return false;
}

struct CliRun {
  int status = -1;  // exit status, or -1 when it did not exit normally
  std::string output;
};

CliRun run_titles(const std::string& folder) {
  CliRun run;
  const std::string command = "'" DORVANE_CLI_BIN "' titles '" + folder + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}

const fs::path kFixtures = DORVANE_SOURCE_DIR "/tests/data/damaged-ifo";
const std::vector<int> kWholeDisc = {1, 2};  // two_sets: one title, then two

struct Case {
  std::string name;
  std::string fixture;      // file under kFixtures; "" for a cut VIDEO_TS.IFO
  size_t cut = 0;           // length VIDEO_TS.IFO is cut to
  bool backup_too = false;  // the .BUP is replaced as well: no intact copy is left
  std::vector<int> listed;  // titles per set; empty: the disc does not open
  std::string message;      // part of a message the catalogue gives, or ""
  bool run_cli = false;     // also list it with dorvane-cli titles
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const char* f : {"A1.VIDEO_TS.IFO", "A2.VIDEO_TS.IFO", "A4.VIDEO_TS.IFO"}) {
    all.push_back({std::string(f) + " with its backup intact", f, 0, false, kWholeDisc, "VIDEO_TS.BUP is used", true});
    all.push_back({std::string(f) + " in both copies", f, 0, true, {}, "", true});
  }
  for (const char* f : {"A3.VTS_01_0.IFO", "A5.VTS_01_0.IFO"}) {
    all.push_back({std::string(f) + " with its backup intact", f, 0, false, kWholeDisc, "VTS_01_0.BUP is used", true});
    all.push_back({std::string(f) + " in both copies", f, 0, true, {0, 2}, "title set 1 is left out", true});
  }
  for (size_t cut = 2048; cut < 4096; ++cut) {
    const bool cli = cut == 2048 || cut == 2049 || cut == 3000 || cut == 4095;
    all.push_back({"VIDEO_TS.IFO cut to " + std::to_string(cut), "", cut, false, kWholeDisc, "VIDEO_TS.BUP is used", cli});
  }
  return all;
}

TEST(DamagedIfo, ListsWhatCanBeListed) {
  dvd_test::DiscCopy copy("two_sets");
  const fs::path video_ts = copy.video_ts();
  const std::string ifo = read_bytes(video_ts / "VIDEO_TS.IFO"), bup = read_bytes(video_ts / "VIDEO_TS.BUP");
  const std::string set_ifo = read_bytes(video_ts / "VTS_01_0.IFO"), set_bup = read_bytes(video_ts / "VTS_01_0.BUP");
  bool damaged_beyond_the_ifo = false;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    if (damaged_beyond_the_ifo) {  // put the disc back whole; a cut only ever touches the IFO
      write_bytes(video_ts / "VIDEO_TS.BUP", bup);
      write_bytes(video_ts / "VTS_01_0.IFO", set_ifo);
      write_bytes(video_ts / "VTS_01_0.BUP", set_bup);
    }
    write_bytes(video_ts / "VIDEO_TS.IFO", ifo);
    damaged_beyond_the_ifo = !c.fixture.empty();
    if (c.fixture.empty()) {
      write_bytes(video_ts / "VIDEO_TS.IFO", ifo.substr(0, c.cut));
    } else {
      const std::string target = c.fixture.substr(3, 9);  // "VIDEO_TS." or "VTS_01_0."
      const std::string damaged = read_bytes(kFixtures / c.fixture);
      ASSERT_FALSE(damaged.empty());
      write_bytes(video_ts / (target + "IFO"), damaged);
      if (c.backup_too) write_bytes(video_ts / (target + "BUP"), damaged);
    }
    EXPECT_EQ(titles_per_set(copy.folder()), c.listed);
    if (!c.message.empty()) {
      EXPECT_TRUE(any_message_has(c.message));
    }
    if (c.run_cli) {
      const CliRun run = run_titles(copy.folder());
      EXPECT_TRUE(run.status == 0 || run.status == 1) << "dorvane-cli ended abnormally:\n" << run.output;
      EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
      EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
      if (!c.listed.empty()) {
        EXPECT_NE(run.output.find("Title02.02"), std::string::npos) << run.output;
      }
    }
  }
}

}  // namespace
