// Where a disc the user names lives, and how libdvdread is pointed at it.
//
// A user names a disc as a folder holding VIDEO_TS, the VIDEO_TS folder itself, a mounted DVD's
// mount point, an .iso image or a drive's block device. libdvdread opens most of these as they
// are, with two exceptions this file works around:
// - a folder that is the root of a mounted filesystem is read through that filesystem's device;
//   a USB stick or a mounted ext4 image holds no DVD filesystem there, so nothing lists;
// - it finds the VIDEO_TS folder only when it is spelt "VIDEO_TS" or "video_ts" (copies made on
//   other systems have "Video_TS" and the like).
// Such a folder is read through a private view: a temporary folder whose VIDEO_TS holds one
// upper-case symbolic link per file of the real folder. The view is neither a mount point nor
// oddly spelt, so libdvdread reads the files themselves.
#pragma once

#include <dvdread/dvd_reader.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dvd/dvd_owners.h"

namespace platform {
class SystemServices;
}

namespace dvd {

enum class LocationKind {
  Missing,  // nothing at the path
  NoDvd,    // a folder without a VIDEO_TS folder, or something that is no file, device or folder
  Image,    // a regular file (an .iso); libdvdread checks what it holds
  Device,   // a block device (a drive such as /dev/sr0)
  Folder,   // a folder holding VIDEO_TS, or VIDEO_TS itself
};

struct DiscLocation {
  LocationKind kind = LocationKind::Missing;
  std::string path;      // Image, Device: the path as given, without trailing separators
  std::string root;      // Folder: the folder holding VIDEO_TS
  std::string video_ts;  // Folder: the VIDEO_TS folder, spelt as on disk
  bool mount_root = false;  // Folder: `root` is a mount point (libdvdread would read its device)
  std::string mount_type;   // the filesystem type mounted there ("ext4", "udf", ...)
};

// The user's words for a failed location, to follow the name the user gave ("no such folder",
// "holds no DVD-Video (VIDEO_TS) folder"); "" for a location that can be opened.
std::string location_problem(const DiscLocation& location);

// Finds out what `given` names: file-system checks and the kernel's mount table, nothing opened.
DiscLocation locate_disc(const std::string& given);

// --- plain helpers, exposed for their tests ---

// "/a/b//" -> "/a/b"; "/" stays "/".
std::string without_trailing_separators(std::string path);
// True for "VIDEO_TS" in any mix of case.
bool is_video_ts_name(std::string_view name);
// ASCII upper case.
std::string upper_case(std::string_view name);

// How libdvdread must read a folder disc: directly, or through a private view. Direct when the
// VIDEO_TS folder and every file in it are spelt in upper case and the root is not a mount point
// of a filesystem other than a DVD's own (udf, iso9660), whose device would hold no DVD.
bool needs_view(const DiscLocation& folder, const std::vector<std::string>& file_names);

// The links of a view: (upper-case name, real name) per file, in the order given; when two real
// names differ only in case, the one already in upper case wins, else the first.
std::vector<std::pair<std::string, std::string>> view_links(const std::vector<std::string>& file_names);

// A private folder presenting a VIDEO_TS folder under upper-case names; removed with the object.
// Must outlive every libdvdread reader opened on it (libdvdread opens VOB files as it reads).
class DiscView {
 public:
  // nullptr with *error set when the temporary folder cannot be made.
  static std::unique_ptr<DiscView> create(const std::filesystem::path& video_ts,
                                          const std::vector<std::string>& file_names, std::string* error);
  ~DiscView();
  DiscView(const DiscView&) = delete;
  DiscView& operator=(const DiscView&) = delete;
  const std::string& root() const { return root_; }  // holds the upper-case VIDEO_TS

 private:
  explicit DiscView(std::string root) : root_(std::move(root)) {}
  std::string root_;
};

// Opens the disc at `given` with libdvdread, reading a folder through a view when it must, or
// when its mount point's device turns out to hold no DVD. `view` receives the view (or nullptr)
// and must outlive the reader. nullptr with *error set when nothing can be opened.
ReaderPtr open_disc_location(const std::string& given, void* log_context, const dvd_logger_cb* logger,
                             std::unique_ptr<DiscView>& view, std::string* error);

// The volume label of a disc location: an image's or a drive's own filesystem label (blkid),
// else the label of the filesystem holding the path (a trailing '/' after an image or device
// name is ignored). nullopt as SystemServices::volume_label.
std::optional<std::string> disc_volume_label(platform::SystemServices& services, const std::string& path);

}  // namespace dvd
