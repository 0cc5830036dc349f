// The child process that parses information files before the program does: a child that
// crashes or hangs costs a title set (or its IFO, when the backup is sound), never the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dvd/disc.h"
#include "dvd/ifo_probe.h"
#include "dvd_test_discs.h"

namespace {

namespace fs = std::filesystem;

// Changes a byte nothing reads (the provider name, or a reserved byte), so that the file has
// content the process has not probed yet.
void make_unseen(const fs::path& path, char mark) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(0x40);
  file.write(&mark, 1);
}

bool has_message(const dvd::Disc& disc, const std::string& text) {
  for (const std::string& m : disc.messages())
    if (m.find(text) != std::string::npos) return true;
  return false;
}

class ProbeFault : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("DORVANE_IFO_PROBE_FAULT"); }
};

TEST_F(ProbeFault, ACrashOnTheIfoFallsBackToTheBackup) {
  dvd_test::DiscCopy copy("two_sets");
  make_unseen(copy.video_ts() / "VTS_02_0.IFO", 'a');
  make_unseen(copy.video_ts() / "VTS_02_0.BUP", 'b');
  // The probe aborts on title set 2 whichever copy it is given.
  setenv("DORVANE_IFO_PROBE_FAULT", "2", 1);
  std::string error;
  std::unique_ptr<dvd::Disc> disc = dvd::Disc::open(copy.folder(), &error);
  ASSERT_TRUE(disc) << error;
  ASSERT_EQ(disc->title_set_count(), 2);
  EXPECT_EQ(disc->title_set(0).titles.size(), 1u);
  EXPECT_TRUE(disc->title_set(1).titles.empty());
  EXPECT_TRUE(has_message(*disc, "title set 2 is left out"));
  EXPECT_TRUE(has_message(*disc, "VTS_02_0.IFO makes the disc reader fail"));
  EXPECT_TRUE(has_message(*disc, "VTS_02_0.BUP makes the disc reader fail"));

  // The verdicts are remembered: the same files are not probed again, and a sound backup that
  // the probe passes before the fault is injected is used in place of the failed IFO.
  unsetenv("DORVANE_IFO_PROBE_FAULT");
  make_unseen(copy.video_ts() / "VTS_02_0.BUP", 'c');
  disc = dvd::Disc::open(copy.folder(), &error);
  ASSERT_TRUE(disc) << error;
  EXPECT_EQ(disc->title_set(1).titles.size(), 2u);
  EXPECT_TRUE(has_message(*disc, "VTS_02_0.IFO makes the disc reader fail; VTS_02_0.BUP is used"));
}

TEST_F(ProbeFault, ACrashOnTheManagerFileInBothCopiesRefusesTheDisc) {
  dvd_test::DiscCopy copy("two_sets");
  make_unseen(copy.video_ts() / "VIDEO_TS.IFO", 'd');
  make_unseen(copy.video_ts() / "VIDEO_TS.BUP", 'e');
  setenv("DORVANE_IFO_PROBE_FAULT", "0", 1);
  std::string error;
  EXPECT_FALSE(dvd::Disc::open(copy.folder(), &error));
  EXPECT_NE(error.find("VIDEO_TS.IFO and its backup cannot be used"), std::string::npos) << error;
}

// Without the helper the checked files are still read, and the user hears that they were not
// probed.
TEST(IfoProbe, AMissingHelperLeavesTheCheckedFilesAndSaysSo) {
  dvd_test::DiscCopy copy("two_sets");
  make_unseen(copy.video_ts() / "VTS_01_0.IFO", 'f');
  setenv("DORVANE_IFO_PROBE", "/nonexistent/dorvane-ifo-probe", 1);
  std::string error;
  std::unique_ptr<dvd::Disc> disc = dvd::Disc::open(copy.folder(), &error);
  unsetenv("DORVANE_IFO_PROBE");
  ASSERT_TRUE(disc) << error;
  EXPECT_EQ(disc->title_set(0).titles.size(), 1u);
  EXPECT_TRUE(has_message(*disc, "checked but not probed"));
}

// A stand-in for the helper, as a shell script; removed by the destructor.
class FakeProbe {
 public:
  explicit FakeProbe(const std::string& body) : path_(fs::temp_directory_path() / ("dorvane-fake-probe-" + std::to_string(::getpid()))) {
    std::ofstream(path_) << "#!/bin/sh\n" << body;
    fs::permissions(path_, fs::perms::owner_all);
  }
  ~FakeProbe() { fs::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// A helper that parsed every file and failed only afterwards (in its clean-up, say) leaves
// every file usable.
TEST(IfoProbe, AFailureAfterTheLastFileBlamesNone) {
  dvd_test::DiscCopy copy("two_sets");
  make_unseen(copy.video_ts() / "VTS_02_0.IFO", 'g');
  FakeProbe probe("shift\nfor n; do echo \"ok $n\"; done\nexit 1\n");
  setenv("DORVANE_IFO_PROBE", probe.path().c_str(), 1);
  std::string error;
  std::unique_ptr<dvd::Disc> disc = dvd::Disc::open(copy.folder(), &error);
  unsetenv("DORVANE_IFO_PROBE");
  ASSERT_TRUE(disc) << error;
  ASSERT_EQ(disc->title_set_count(), 2);
  EXPECT_EQ(disc->title_set(1).titles.size(), 2u);
  EXPECT_TRUE(disc->messages().empty());
}

TEST(IfoProbe, AHangingChildIsStopped) {
  // A child that answers once and then never again.
  FakeProbe probe("echo ok 0\nexec sleep 30\n");
  const dvd::ProbeRun run = dvd::run_ifo_probe(probe.path(), "/nonexistent", {0, 1}, 300);
  EXPECT_TRUE(run.started);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.passed, std::vector<int>{0});
  EXPECT_EQ(run.error, "stopped responding");
}

TEST(IfoProbe, TheHelperIsFound) {
  const std::string program = dvd::ifo_probe_program();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(fs::path(program).filename(), "dorvane-ifo-probe");
  setenv("DORVANE_IFO_PROBE", "/nonexistent/dorvane-ifo-probe", 1);
  EXPECT_EQ(dvd::ifo_probe_program(), "");
  unsetenv("DORVANE_IFO_PROBE");
}

}  // namespace
