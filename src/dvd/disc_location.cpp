/*
 * Turns a path given by the user into something libdvdread can open. locate_disc classifies the
 * path as missing, an image, a device, a VIDEO_TS folder or no DVD. For a folder, it finds
 * VIDEO_TS by a case-insensitive name and notes whether the parent is a mount point and of which
 * filesystem. open_disc_location opens images and devices directly. A folder's parent is opened
 * unless needs_view objects; otherwise a DiscView is built: a temporary folder holding an
 * upper-case VIDEO_TS of symbolic links to the real files, removed with the view.
 */
#include "dvd/disc_location.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#include "platform/file_text.h"
#include "platform/mount_table.h"
#include "platform/system_services.h"
#include "platform/volume_probe.h"

namespace dvd {
namespace {

namespace fs = std::filesystem;

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // The casts to unsigned char keep std::toupper away from negative char values, which it does not
  // accept.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool ends_with_ignoring_case(std::string_view name, std::string_view tail) {
  return name.size() >= tail.size() && equal_ignoring_case(name.substr(name.size() - tail.size()), tail);
}

// The names libdvdread asks for: VIDEO_TS.IFO, VTS_01_0.BUP, VTS_01_1.VOB, ...
bool is_disc_file_name(std::string_view name) {
  return ends_with_ignoring_case(name, ".IFO") || ends_with_ignoring_case(name, ".BUP") ||
         ends_with_ignoring_case(name, ".VOB");
}

// The VIDEO_TS folder inside `folder`, spelt as on disk; the upper-case spelling wins when a copy
// holds both.
std::optional<fs::path> video_ts_child(const fs::path& folder) {
  std::optional<fs::path> found;
  std::error_code ec;
  // Any listing error ends the loop quietly, so an unreadable folder yields no child and no names.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_error;
    if (!is_video_ts_name(name) || !it->is_directory(type_error)) continue;
    // The first match is kept unless the exact spelling VIDEO_TS turns up later, so "video_ts"
    // followed by "VIDEO_TS" picks the latter.
    if (!found || name == "VIDEO_TS") found = it->path();
  }
  return found;
}

std::vector<std::string> file_names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_error;
    if (it->is_regular_file(type_error)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());  // the listing's order is the file system's whim
  return names;
}

// The mount table's entry mounted exactly at `folder`, if any.
std::optional<platform::MountEntry> mount_at(const fs::path& folder) {
  std::error_code ec;
  // canonical resolves links and "..", so the comparison with a mount point below is exact.
  const fs::path real = fs::canonical(folder, ec);
  if (ec) return std::nullopt;
  const platform::FileText table = platform::read_file_text("/proc/self/mountinfo");
  if (table.status != platform::ReadStatus::Ok) return std::nullopt;
  auto holder = platform::mount_holding(platform::parse_mountinfo(table.text), real.string());
  // mount_holding gives the mount that contains the path; only a mount exactly at the folder
  // counts, so a folder deeper inside a mounted disc is not a mount root.
  if (!holder || holder->mount_point != real.string()) return std::nullopt;
  return holder;
}

// Whether libdvdread finds the disc's table of contents through `reader`. Only opens the file;
// nothing of it is parsed here.
bool finds_video_manager(dvd_reader_t* reader) {
  // In libdvdread, title 0 read as an information file is VIDEO_TS.IFO.
  return reader && FilePtr(DVDOpenFile(reader, 0, DVD_READ_INFO_FILE)) != nullptr;
}

// The user's runtime folder (memory-backed, made for such files), else the temporary folder.
// Removing a folder from a disk-backed /tmp costs milliseconds, and the preview opens the
// disc anew at every seek.
fs::path view_parent(std::error_code& ec) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // The runtime folder is used only when it is an absolute path that this process may write and
  // enter.
  if (runtime && *runtime == '/' && ::access(runtime, W_OK | X_OK) == 0) return runtime;
  return fs::temp_directory_path(ec);
}

}  // namespace

std::string without_trailing_separators(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

bool is_video_ts_name(std::string_view name) { return equal_ignoring_case(name, "VIDEO_TS"); }

std::string upper_case(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

std::string location_problem(const DiscLocation& location) {
  switch (location.kind) {
    case LocationKind::Missing: return "no such folder";
    case LocationKind::NoDvd: return "holds no DVD-Video (VIDEO_TS) folder";
    // Image, Device and Folder locations have no problem and give "".
    default: return "";
  }
}

bool needs_view(const DiscLocation& folder, const std::vector<std::string>& file_names) {
  // A view is needed when the folder is not spelt exactly VIDEO_TS, when any IFO, BUP or VOB name
  // has lower-case letters, or when the parent is a mount point of a filesystem other than udf or
  // iso9660.
  if (fs::path(folder.video_ts).filename().string() != "VIDEO_TS") return true;
  for (const std::string& name : file_names)
    if (is_disc_file_name(name) && name != upper_case(name)) return true;
  return folder.mount_root && folder.mount_type != "udf" && folder.mount_type != "iso9660";
}

std::vector<std::pair<std::string, std::string>> view_links(const std::vector<std::string>& file_names) {
  std::vector<std::pair<std::string, std::string>> links;
  for (const std::string& name : file_names) {
    const std::string upper = upper_case(name);
    // One link per upper-case name. On a collision the real name already in upper case wins, so
    // "vts_01_1.vob" then "VTS_01_1.VOB" links to the second.
    auto same = std::find_if(links.begin(), links.end(), [&](const auto& link) { return link.first == upper; });
    if (same == links.end())
      links.emplace_back(upper, name);
    else if (name == upper)
      same->second = name;
  }
  return links;
}

DiscLocation locate_disc(const std::string& given) {
  DiscLocation location;
  const std::string path = without_trailing_separators(given);
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Returns with the kind untouched, which the code marks as Missing; an empty path after
  // stripping separators counts the same.
  if (path.empty() || ec || !fs::exists(status)) return location;  // Missing
  location.kind = LocationKind::NoDvd;
  if (fs::is_regular_file(status) || fs::is_block_file(status)) {
    // A regular file is taken as an image and a block device as a drive; both keep their path and
    // are opened as they are.
    location.kind = fs::is_regular_file(status) ? LocationKind::Image : LocationKind::Device;
    location.path = path;
    return location;
  }
  if (!fs::is_directory(status)) return location;

  const fs::path folder(path);
  fs::path video_ts;
  if (is_video_ts_name(folder.filename().string())) {
    video_ts = folder;
  } else if (auto child = video_ts_child(folder)) {
    video_ts = *child;
  } else {
    return location;
  }
  location.kind = LocationKind::Folder;
  location.video_ts = video_ts.string();
  // A bare relative "VIDEO_TS" has no parent path, so the root becomes ".".
  location.root = video_ts.has_parent_path() ? video_ts.parent_path().string() : std::string(".");
  if (auto mount = mount_at(location.root)) {
    location.mount_root = true;
    location.mount_type = mount->filesystem_type;
  }
  return location;
}

std::unique_ptr<DiscView> DiscView::create(const fs::path& video_ts, const std::vector<std::string>& file_names,
                                           std::string* error) {
  std::error_code ec;
  // mkdtemp fills in the trailing Xs in place, hence the writable pattern.data(); afterwards the
  // pattern names the folder it created.
  std::string pattern = (view_parent(ec) / "dorvane-disc-XXXXXX").string();
  if (ec || !::mkdtemp(pattern.data())) {
    if (error) *error = "a temporary folder for reading the disc cannot be made";
    return nullptr;
  }
  std::unique_ptr<DiscView> view(new DiscView(pattern));
  const fs::path links = fs::path(pattern) / "VIDEO_TS";
  // An error here stays in ec, so the loop's first check stops before any link is made and the
  // fill error is reported.
  fs::create_directory(links, ec);
  // Absolute targets keep the links valid from inside the temporary folder.
  const fs::path target = fs::absolute(video_ts, ec);
  for (const auto& [upper, real] : view_links(file_names)) {
    if (ec) break;
    // Each link carries the upper-case name and points at the real spelling in the original
    // folder.
    fs::create_symlink(target / real, links / upper, ec);
  }
  if (ec) {
    if (error) *error = "a temporary folder for reading the disc cannot be filled";
    return nullptr;
  }
  return view;
}

DiscView::~DiscView() {
  std::error_code ec;
  fs::remove_all(root_, ec);  // removes the links, never what they point at
}

ReaderPtr open_disc_location(const std::string& given, void* log_context, const dvd_logger_cb* logger,
                             std::unique_ptr<DiscView>& view, std::string* error) {
  // Any earlier view is dropped first, even when this call then fails.
  view.reset();
  const DiscLocation location = locate_disc(given);
  if (location.kind == LocationKind::Missing || location.kind == LocationKind::NoDvd) {
    if (error) *error = location.kind == LocationKind::Missing ? "the disc folder does not exist" : "no VIDEO_TS folder";
    return nullptr;
  }
  auto open = [&](const std::string& path) {
    ReaderPtr reader(DVDOpen2(log_context, logger, path.c_str()));
    if (!reader && error) *error = "the disc cannot be opened";
    return reader;
  };
  if (location.kind != LocationKind::Folder) return open(location.path);

  const std::vector<std::string> names = file_names_in(location.video_ts);
  if (!needs_view(location, names)) {
    // For a mount root whose reader finds no VIDEO_TS.IFO, the reader is discarded here and the
    // view below is tried instead.
    ReaderPtr reader = open(location.root);
    // A mounted filesystem whose device holds no DVD after all (a UDF-formatted stick): read
    // the files themselves.
    if (!location.mount_root || finds_video_manager(reader.get())) return reader;
  }
  // Reached when the names or filesystem need a view, or when the mount root's own reader found no
  // video manager.
  view = DiscView::create(location.video_ts, names, error);
  if (!view) return nullptr;
  return open(view->root());
}

std::optional<std::string> disc_volume_label(platform::SystemServices& services, const std::string& path) {
  const std::string bare = without_trailing_separators(path);
  std::error_code ec;
  const fs::file_status status = fs::status(bare, ec);
  // For an image or device, the filesystem's own label is tried before the system services.
  // Folders go straight to the services, with the path as given and trailing separators kept.
  if (!ec && (fs::is_regular_file(status) || fs::is_block_file(status))) {
    if (auto label = platform::probe_filesystem_label(bare)) return label;
    return services.volume_label(bare);
  }
  return services.volume_label(path);
}

}  // namespace dvd
