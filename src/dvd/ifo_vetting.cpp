#include "dvd/ifo_vetting.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>

#include "dvd/dvd_owners.h"
#include "dvd/ifo_check.h"
#include "dvd/ifo_probe.h"

namespace dvd {
namespace {

namespace fs = std::filesystem;

// Real information files stay well below this; a bigger one is not read into memory.
constexpr ssize_t kMaxIfoBlocks = 16 * 1024 * 1024 / kIfoBlock;
constexpr size_t kMaxRemembered = 512;

std::string info_name(int number, const char* extension) {
  char name[32];
  if (number == 0) std::snprintf(name, sizeof name, "VIDEO_TS.%s", extension);
  else std::snprintf(name, sizeof name, "VTS_%02d_0.%s", number, extension);
  return name;
}

// Probe verdicts by file content, for the life of the process.
class Verdicts {
 public:
  // true: parsed cleanly; false: faulted; nullopt: not probed yet.
  std::optional<bool> find(const std::string& bytes) {
    std::lock_guard lock(mutex_);
    const auto it = known_.find(bytes);
    if (it == known_.end()) return std::nullopt;
    return it->second;
  }
  void remember(const std::string& bytes, bool clean) {
    std::lock_guard lock(mutex_);
    if (known_.size() >= kMaxRemembered) known_.clear();
    known_[bytes] = clean;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, bool> known_;
};

Verdicts& verdicts() {
  static Verdicts instance;
  return instance;
}

struct Copy {
  std::string name;   // the file it came from
  std::string bytes;  // its readable part
};

// One information file (VIDEO_TS or a title set) and the copies still in the running.
struct InfoFile {
  int number = 0;
  std::vector<Copy> copies;  // the IFO first, then the BUP; the front one is in the folder
  std::string lost;          // why each copy dropped out
};

// The readable whole blocks of one file on the disc, or nullopt when it cannot be read.
std::optional<std::string> read_file(dvd_reader_t* source, int number, dvd_read_domain_t domain) {
  FilePtr file(DVDOpenFile(source, number, domain));
  if (!file) return std::nullopt;
  const ssize_t blocks = DVDFileSize(file.get());
  if (blocks < 0 || blocks > kMaxIfoBlocks) return std::nullopt;
  std::string bytes(static_cast<size_t>(blocks) * kIfoBlock, '\0');
  if (!bytes.empty() &&
      DVDReadBytes(file.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    return std::nullopt;
  return bytes;
}

void note_lost(InfoFile& file, const std::string& why) {
  file.lost += (file.lost.empty() ? "" : "; ") + why;
}

InfoFile gather(dvd_reader_t* source, int number) {
  InfoFile file;
  file.number = number;
  const IfoKind kind = number == 0 ? IfoKind::VideoManager : IfoKind::TitleSet;
  for (auto [domain, extension] : {std::pair{DVD_READ_INFO_FILE, "IFO"}, std::pair{DVD_READ_INFO_BACKUP_FILE, "BUP"}}) {
    const std::string name = info_name(number, extension);
    const std::optional<std::string> bytes = read_file(source, number, domain);
    if (!bytes) {
      note_lost(file, name + " cannot be read");
      continue;
    }
    const std::string fault =
        ifo_fault(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), kind);
    if (!fault.empty()) {
      note_lost(file, name + " is damaged (" + fault + ")");
      continue;
    }
    // A backup identical to its IFO has nothing new to offer.
    if (!file.copies.empty() && file.copies.front().bytes == *bytes) continue;
    file.copies.push_back({name, *bytes});
  }
  return file;
}

bool write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// Drops front copies already known to fault in libdvdread.
void drop_known_faults(InfoFile& file) {
  while (!file.copies.empty() && verdicts().find(file.copies.front().bytes) == false) {
    note_lost(file, file.copies.front().name + " makes the disc reader fail");
    file.copies.erase(file.copies.begin());
  }
}

}  // namespace

std::unique_ptr<VettedIfos> VettedIfos::make(dvd_reader_t* source,
                                             std::vector<std::string>& messages,
                                             std::string* error) {
  std::unique_ptr<VettedIfos> vetted(new VettedIfos);
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dorvane-ifo-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    if (error) *error = "no room for a temporary folder";
    return nullptr;
  }
  vetted->folder_ = pattern;
  const fs::path video_ts = fs::path(pattern) / "VIDEO_TS";
  std::error_code ec;
  fs::create_directory(video_ts, ec);

  // Every title set either copy of VIDEO_TS.IFO announces; the chosen copy's count applies.
  std::vector<InfoFile> files{gather(source, 0)};
  int announced = 0;
  for (const Copy& copy : files[0].copies)
    announced = std::max(announced, ifo_title_set_count(reinterpret_cast<const uint8_t*>(copy.bytes.data()), copy.bytes.size()));
  for (int n = 1; n <= announced; ++n) files.push_back(gather(source, n));

  // The front copy goes into the folder under the IFO's name. A copy that cannot be written
  // whole is never left for libdvdread to parse.
  auto place = [&](InfoFile& file) {
    const fs::path path = video_ts / info_name(file.number, "IFO");
    if (!file.copies.empty() && !write_bytes(path, file.copies.front().bytes)) {
      note_lost(file, "no room for a temporary copy of " + file.copies.front().name);
      file.copies.clear();
    }
    if (file.copies.empty()) fs::remove(path, ec);
  };
  for (InfoFile& file : files) {
    drop_known_faults(file);
    place(file);
  }

  // Probe what has no verdict yet; a fault drops that copy and the probe goes on from there.
  const std::string program = ifo_probe_program();
  for (;;) {
    std::vector<int> pending;
    for (const InfoFile& file : files)
      if (!file.copies.empty() && !verdicts().find(file.copies.front().bytes)) pending.push_back(file.number);
    if (pending.empty()) break;
    if (program.empty()) {
      messages.push_back("the disc's information files were checked but not probed: the helper "
                         "dorvane-ifo-probe is missing");
      break;
    }
    const ProbeRun run = run_ifo_probe(program, vetted->folder_, pending);
    if (!run.started) {
      messages.push_back("the disc's information files were checked but not probed: " + run.error);
      break;
    }
    for (int n : run.passed) verdicts().remember(files[n].copies.front().bytes, true);
    // A helper that failed only after every file parsed and closed cleanly blames none of them.
    if (run.finished || run.passed.size() == pending.size()) break;
    InfoFile& culprit = files[pending[run.passed.size()]];
    verdicts().remember(culprit.copies.front().bytes, false);
    drop_known_faults(culprit);
    place(culprit);
  }

  InfoFile& manager = files[0];
  if (manager.copies.empty()) {
    if (error) *error = "VIDEO_TS.IFO and its backup cannot be used: " + manager.lost;
    return nullptr;
  }
  // A damaged backup beside a sound IFO changes nothing for the user; a replaced IFO does.
  auto replaced = [](const InfoFile& file) { return file.copies.front().name.ends_with(".BUP"); };
  if (replaced(manager)) messages.push_back(manager.lost + "; " + manager.copies.front().name + " is used");
  const Copy& chosen = manager.copies.front();
  vetted->sets_ = ifo_title_set_count(reinterpret_cast<const uint8_t*>(chosen.bytes.data()), chosen.bytes.size());
  vetted->usable_.assign(vetted->sets_ + 1, false);
  vetted->usable_[0] = true;
  for (int n = 1; n <= vetted->sets_; ++n) {
    const InfoFile& file = files[n];
    if (file.copies.empty()) {
      messages.push_back("title set " + std::to_string(n) + " is left out: " + file.lost);
      continue;
    }
    vetted->usable_[n] = true;
    if (replaced(file)) messages.push_back(file.lost + "; " + file.copies.front().name + " is used");
  }
  return vetted;
}

VettedIfos::~VettedIfos() {
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace dvd
