// Every way a user names a disc opens it: folders spelt in any case, VIDEO_TS at the root of a
// mounted filesystem, a mounted DVD image, an .iso and a block device.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dvd/disc.h"
#include "dvd/disc_location.h"
#include "dvd/title_decoder.h"
#include "dvd_test_discs.h"

namespace fs = std::filesystem;

namespace {

struct NeedsViewCase {
  const char* name;
  const char* video_ts;
  std::vector<std::string> files;
  bool mount_root;
  const char* mount_type;
  bool view;
};

class NeedsView : public ::testing::TestWithParam<NeedsViewCase> {};

TEST_P(NeedsView, OnlyWhenLibdvdreadWouldMissTheFiles) {
  const NeedsViewCase& c = GetParam();
  dvd::DiscLocation location;
  location.kind = dvd::LocationKind::Folder;
  location.video_ts = c.video_ts;
  location.mount_root = c.mount_root;
  location.mount_type = c.mount_type;
  EXPECT_EQ(dvd::needs_view(location, c.files), c.view);
}

const std::vector<std::string> kUpper = {"VIDEO_TS.BUP", "VIDEO_TS.IFO", "VTS_01_0.IFO", "VTS_01_1.VOB"};

INSTANTIATE_TEST_SUITE_P(
    Folders, NeedsView,
    ::testing::Values(NeedsViewCase{"UpperCaseFolder", "/d/VIDEO_TS", kUpper, false, "", false},
                      NeedsViewCase{"LowerCaseFiles", "/d/VIDEO_TS", {"VIDEO_TS.IFO", "vts_01_0.ifo"}, false, "", true},
                      NeedsViewCase{"LowerCaseFolder", "/d/video_ts", kUpper, false, "", true},
                      NeedsViewCase{"MixedCaseFolder", "/d/Video_TS", kUpper, false, "", true},
                      NeedsViewCase{"OtherFilesDoNotCount", "/d/VIDEO_TS", {"VIDEO_TS.IFO", "desktop.ini"}, false, "", false},
                      NeedsViewCase{"Ext4MountRoot", "/media/stick/VIDEO_TS", kUpper, true, "ext4", true},
                      NeedsViewCase{"VfatMountRoot", "/media/stick/VIDEO_TS", kUpper, true, "vfat", true},
                      NeedsViewCase{"MountedUdfDisc", "/media/cdrom/VIDEO_TS", kUpper, true, "udf", false},
                      NeedsViewCase{"MountedIso9660Disc", "/media/cdrom/VIDEO_TS", kUpper, true, "iso9660", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DiscLocationNames, ViewLinksPreferTheUpperCaseSpelling) {
  using Links = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(dvd::view_links({"video_ts.ifo", "Vts_01_1.vob"}),
            (Links{{"VIDEO_TS.IFO", "video_ts.ifo"}, {"VTS_01_1.VOB", "Vts_01_1.vob"}}));
  EXPECT_EQ(dvd::view_links({"vts_01_0.ifo", "VTS_01_0.IFO", "vts_01_0.IfO"}),
            (Links{{"VTS_01_0.IFO", "VTS_01_0.IFO"}}));
  EXPECT_EQ(dvd::without_trailing_separators("/a/b//"), "/a/b");
  EXPECT_EQ(dvd::without_trailing_separators("/"), "/");
  EXPECT_TRUE(dvd::is_video_ts_name("video_TS"));
  EXPECT_FALSE(dvd::is_video_ts_name("VIDEO_TS2"));
}

// A scratch folder for one test, removed afterwards, with whatever was mounted or attached there
// released first.
class Scratch {
 public:
  Scratch() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("dorvane-location-" + std::to_string(random()));
    fs::create_directories(root_);
  }
  ~Scratch() {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) ::umount2(it->c_str(), MNT_DETACH);
    for (const std::string& device : loops_) std::system(("losetup -d '" + device + "' 2>/dev/null").c_str());
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path path(const std::string& name) const { return root_ / name; }
  // Mounts `image` read-only at `name` through a loop device; false where this machine cannot.
  bool mount_image(const fs::path& image, const std::string& name) {
    const fs::path point = path(name);
    fs::create_directories(point);
    const std::string command = "mount -o loop,ro '" + image.string() + "' '" + point.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return false;
    mounts_.push_back(point.string());
    return true;
  }
  // Attaches `image` to a free loop device; "" where this machine cannot.
  std::string attach(const fs::path& image) {
    const std::string command = "losetup --find --show --read-only '" + image.string() + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    if (pclose(pipe) != 0 || !read) return "";
    std::string device(line);
    while (!device.empty() && device.back() == '\n') device.pop_back();
    loops_.push_back(device);
    return device;
  }

 private:
  fs::path root_;
  std::vector<std::string> mounts_;
  std::vector<std::string> loops_;
};

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A copy of `from` (a VIDEO_TS folder) in `to` with every name passed through `rename`.
void copy_renamed(const fs::path& from, const fs::path& to, std::string (*rename)(std::string)) {
  fs::create_directories(to);
  for (const auto& entry : fs::directory_iterator(from))
    fs::copy_file(entry.path(), to / rename(entry.path().filename().string()));
}

std::string lower(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}
std::string same(std::string name) { return name; }

// What the catalogue shows of ntsc_4x3: one set whose first title runs 12 s in three chapters.
void expect_ntsc_disc(const std::string& location) {
  SCOPED_TRACE(location);
  std::string error;
  const std::unique_ptr<dvd::Disc> disc = dvd::Disc::open(location, &error);
  ASSERT_NE(disc, nullptr) << error;
  ASSERT_EQ(disc->title_set_count(), 1);
  ASSERT_FALSE(disc->title_set(0).titles.empty()) << "the title set lists no titles";
  const dvd::Title& title = disc->title_set(0).titles[0];
  EXPECT_NEAR(title.duration_seconds, 12.0, 0.1);
  EXPECT_EQ(title.chapters.size(), 3u);
  EXPECT_EQ(title.audio.size(), 2u);
}

// Decodes the first second of the title: the VOB files are found too, not only the IFO.
void expect_pictures(const std::string& location) {
  SCOPED_TRACE(location);
  dvd::TitleRequest request;
  request.folder = location;
  request.end_seconds = 1;
  std::string error;
  std::unique_ptr<dvd::TitleDecoder> decoder = dvd::open_title_decoder(request, &error);
  ASSERT_NE(decoder, nullptr) << error;
  const dvd_test::Decoded decoded = dvd_test::decode_all(*decoder, 40);
  EXPECT_TRUE(decoded.error.empty()) << decoded.error;
  EXPECT_GE(decoded.picture_times.size(), 25u);
}

TEST(DiscLocation, FoldersOpenWhateverTheirSpelling) {
  const fs::path original = fs::path(dvd_test::disc("ntsc_4x3")) / "VIDEO_TS";
  Scratch scratch;
  copy_renamed(original, scratch.path("lower/video_ts"), lower);
  copy_renamed(original, scratch.path("mixed/Video_Ts"), lower);
  copy_renamed(original, scratch.path("upper/VIDEO_TS"), same);

  for (const std::string& location :
       {original.parent_path().string(), original.string() + "/", scratch.path("upper").string() + "//",
        scratch.path("lower").string(), scratch.path("lower/video_ts").string(), scratch.path("mixed").string()})
    expect_ntsc_disc(location);
  expect_pictures(scratch.path("mixed").string());
}

TEST(DiscLocation, MissingFoldersAndFoldersWithoutADiscAreNamed) {
  Scratch scratch;
  fs::create_directories(scratch.path("empty/AUDIO_TS"));
  struct Case {
    std::string location;
    dvd::LocationKind kind;
    std::string problem, error;
  };
  for (const Case& c : {Case{scratch.path("nowhere").string(), dvd::LocationKind::Missing, "no such folder",
                             "the disc folder does not exist"},
                        Case{scratch.path("empty").string(), dvd::LocationKind::NoDvd,
                             "holds no DVD-Video (VIDEO_TS) folder", "no VIDEO_TS folder"}}) {
    SCOPED_TRACE(c.location);
    const dvd::DiscLocation location = dvd::locate_disc(c.location);
    EXPECT_EQ(location.kind, c.kind);
    EXPECT_EQ(dvd::location_problem(location), c.problem);
    std::string error;
    EXPECT_EQ(dvd::Disc::open(c.location, &error), nullptr);
    EXPECT_EQ(error, c.error);
  }
}

TEST(DiscLocation, TheViewIsRemovedWithTheDisc) {
  Scratch scratch;
  copy_renamed(fs::path(dvd_test::disc("ntsc_4x3")) / "VIDEO_TS", scratch.path("lower/video_ts"), lower);
  // In the user's runtime folder when there is one (memory-backed: cheap to make and remove).
  fs::create_directories(scratch.path("runtime"));
  const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old_runtime ? old_runtime : "";
  setenv("XDG_RUNTIME_DIR", scratch.path("runtime").c_str(), 1);
  std::string error;
  auto view = dvd::DiscView::create(scratch.path("lower/video_ts"), {"video_ts.ifo", "vts_01_1.vob"}, &error);
  if (old_runtime)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  ASSERT_NE(view, nullptr) << error;
  const fs::path root = view->root();
  EXPECT_EQ(root.parent_path(), scratch.path("runtime"));
  EXPECT_TRUE(fs::is_regular_file(root / "VIDEO_TS" / "VTS_01_1.VOB")) << "a link to the real file";
  view.reset();
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(fs::exists(scratch.path("lower/video_ts/vts_01_1.vob"))) << "the disc itself stays";
}

// A USB stick or a mounted image with VIDEO_TS at its root: libdvdread alone would read the
// stick's device, which holds ext4, not a DVD.
TEST(DiscLocation, VideoTsAtTheRootOfAMountedFilesystem) {
  Scratch scratch;
  const fs::path content = scratch.path("content");
  copy_renamed(fs::path(dvd_test::disc("ntsc_4x3")) / "VIDEO_TS", content / "VIDEO_TS", same);
  const fs::path image = scratch.path("stick.ext4");
  ASSERT_TRUE(run("mkfs.ext4 -q -F -d '" + content.string() + "' '" + image.string() + "' 16M"))
      << "mkfs.ext4 (e2fsprogs) is needed";
  if (geteuid() != 0 || !scratch.mount_image(image, "stick"))
    GTEST_SKIP() << "mounting a loop device needs root on a machine that allows it";

  expect_ntsc_disc(scratch.path("stick").string());
  expect_ntsc_disc(scratch.path("stick/VIDEO_TS").string());
  expect_pictures(scratch.path("stick").string());
}

// A DVD image made from a test disc, as the authoring tools make one for a burner.
fs::path make_iso(Scratch& scratch) {
  const fs::path image = scratch.path("disc.iso");
  EXPECT_TRUE(run("genisoimage -quiet -dvd-video -V DORVANE_TEST -o '" + image.string() + "' '" +
                  dvd_test::disc("ntsc_4x3") + "'"))
      << "genisoimage is needed";
  return image;
}

// A DVD image as a file, and as a drive: a loop device stands in for /dev/sr0.
TEST(DiscLocation, ImagesAndDevices) {
  Scratch scratch;
  const fs::path image = make_iso(scratch);
  EXPECT_EQ(dvd::locate_disc(image.string() + "/").kind, dvd::LocationKind::Image);
  expect_ntsc_disc(image.string());
  expect_pictures(image.string());

  if (geteuid() != 0) GTEST_SKIP() << "loop devices need root";
  const std::string device = scratch.attach(image);
  if (device.empty()) GTEST_SKIP() << "no loop device on this machine";
  EXPECT_EQ(dvd::locate_disc(device).kind, dvd::LocationKind::Device);
  expect_ntsc_disc(device);
  expect_pictures(device);
}

// A DVD in a drive, named by its mount point: read through the drive itself.
TEST(DiscLocation, MountedDvd) {
  Scratch scratch;
  const fs::path image = make_iso(scratch);
  if (geteuid() != 0 || !scratch.mount_image(image, "cdrom"))
    GTEST_SKIP() << "mounting a DVD image needs root and a kernel with udf or iso9660";
  const dvd::DiscLocation mounted = dvd::locate_disc(scratch.path("cdrom").string());
  EXPECT_TRUE(mounted.mount_root);
  EXPECT_TRUE(mounted.mount_type == "udf" || mounted.mount_type == "iso9660") << mounted.mount_type;
  expect_ntsc_disc(scratch.path("cdrom").string());
  expect_pictures(scratch.path("cdrom").string());
}

}  // namespace
