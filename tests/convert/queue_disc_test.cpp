// The conversion queue end to end, as a user meets it: dorvane-cli convert on generated discs,
// through the real frame server and engine, each run with its own configuration folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "convert/cli_process.h"
#include "convert/output_probe.h"
#include "dvd/source_list.h"
#include "platform/system_services.h"

namespace fs = std::filesystem;

namespace {

using cli_process::quoted;
using CliResult = cli_process::RunResult;

using output_probe::probe;
using OutputFacts = output_probe::MediaFacts;

struct QueueOnDisc : ::testing::Test {
  fs::path temp;
  fs::path home;
  fs::path out;
  std::string discs = DORVANE_TEST_DISCS;

  void SetUp() override {
    temp = fs::temp_directory_path() / ("dorvane_qdisc_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(temp);
    home = temp / "home";
    out = temp / "out";
    fs::create_directories(home);
    ASSERT_TRUE(fs::is_directory(discs + "/ntsc_4x3/VIDEO_TS"))
        << "test discs missing: run tests/data/make_test_discs.sh " << discs;
  }
  void TearDown() override { fs::remove_all(temp); }

  // `shell_prefix` runs first in the same shell ("ulimit -f 1; ").
  CliResult run(const std::vector<std::string>& args, const std::string& shell_prefix = "") {
    std::string command = shell_prefix + "DORVANE_HOME=" + quoted(home.string()) + " exec " + quoted(DORVANE_CLI_BIN);
    for (const std::string& a : args) command += " " + quoted(a);
    command += " 2>&1 </dev/null";
    return cli_process::run_shell(command);
  }

  // Starts dorvane-cli and kills it outright (SIGKILL) once its output holds `mark`. Returns the
  // output up to then; "" when the mark never came.
  std::string kill_when(const std::vector<std::string>& args, const std::string& mark) {
    bool killed = false;
    const CliResult r = cli_process::run_signalled_at(args, home.string(), {}, mark, SIGKILL, &killed);
    return killed ? r.output : "";
  }

  // The file the queue names for title 1 of set 1 of `folder`.
  std::string title_file(const std::string& folder) {
    const std::string label =
        file_name_safe_label(disc_label_for(platform::linux_services().volume_label(folder).value_or(""), folder));
    return out.string() + "/" + label + "_Title01.01.mp4";
  }
};

// Pictures arrive in square pixels at the title's own shape; whatever the aspect setting says,
// the file declares square samples, so a player shows the letterboxed or pillarboxed picture
// undistorted at the shape of the output frame.
TEST_F(QueueOnDisc, PictureKeepsItsShapeWhateverTheAspectSetting) {
  struct Case {
    const char* disc;
    const char* setting;
  };
  for (const Case& c : {Case{"pal_16x9_subs", "4:3"}, Case{"pal_16x9_subs", "16:9"}, Case{"ntsc_4x3", "4:3"},
                        Case{"ntsc_4x3", "16:9"}}) {
    SCOPED_TRACE(std::string(c.disc) + " with the setting " + c.setting);
    const std::string disc = discs + "/" + c.disc;
    fs::remove_all(out);
    const CliResult r = run({"convert", disc, "--range", "1.1:0-2", "--size", "320x240", "--aspect", c.setting,
                       "--output-folder", out.string(), "--save-settings"});
    ASSERT_EQ(r.status, 0) << r.output;
    const OutputFacts facts = probe(title_file(disc));
    ASSERT_EQ(facts.videos, 1) << r.output;
    EXPECT_EQ(av_cmp_q(facts.sample_aspect, AVRational{1, 1}), 0)
        << "SAR " << facts.sample_aspect.num << ":" << facts.sample_aspect.den;
    EXPECT_EQ(facts.width * 3, facts.height * 4) << "the frame's own 4:3 is the display aspect";
    // The setting itself is kept as the user chose it.
    std::ifstream ini(home / "Option.ini");
    const std::string saved((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find(std::string("[Aspect]\nValue=0\nValue0=") + (c.setting[0] == '4' ? "0" : "1")),
              std::string::npos)
        << saved;
  }
}

std::string contents_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// An earlier file of the same name is replaced only after a Yes; without one (no terminal to
// ask) the item is skipped and the file stays as it was.
TEST_F(QueueOnDisc, ExistingFileIsReplacedOnlyAfterYes) {
  const std::string disc = discs + "/ntsc_4x3";
  const std::string file = title_file(disc);
  fs::create_directories(out);
  std::ofstream(file) << "earlier";
  const std::vector<std::string> args{"convert", disc, "--range", "1.1:0-2", "--output-folder", out.string()};

  const CliResult kept = run(args);
  EXPECT_NE(kept.output.find(file + " already exists. Do you want to replace it? [y/N] n"), std::string::npos)
      << kept.output;
  EXPECT_EQ(kept.output.find("Converting entire Title01.01"), std::string::npos) << "the item is skipped";
  EXPECT_EQ(contents_of(file), "earlier");

  std::vector<std::string> yes = args;
  yes.push_back("--yes");
  const CliResult replaced = run(yes);
  ASSERT_EQ(replaced.status, 0) << replaced.output;
  EXPECT_NE(replaced.output.find("already exists. Do you want to replace it? [y/N] y (--yes)"), std::string::npos);
  const OutputFacts facts = probe(file);
  EXPECT_EQ(facts.videos, 1);
  EXPECT_NEAR(facts.seconds, 2.0, 0.3);
  EXPECT_FALSE(fs::exists(out / (fs::path(file).stem().string() + ".part.mp4")));
}

// The frame server's parameters cannot be written: the item fails with the reason and the
// engine is not run, so nothing an earlier job left in the folder gets converted instead.
TEST_F(QueueOnDisc, ParametersThatCannotBeWrittenFailTheItem) {
  const std::string disc = discs + "/ntsc_4x3";
  // An earlier job's parameters (a range of another title) and its script are still there.
  std::ofstream(home / "video.avs").flush();
  std::ofstream registry(home / "registry.ini");
  registry << "[Software\\quillet\\Param\\path]\n@=" << discs << "/two_sets/\n"
           << "[Software\\quillet\\Param\\title]\n@=1\n[Software\\quillet\\Param\\end]\n@=2.000000\n"
           << "[Software\\Dorvane\\Notes]\n";
  for (int i = 0; i < 5000; ++i) registry << "filler" << i << "=" << std::string(50, 'x') << "\n";
  registry.close();
  struct Case {
    const char* name;
    std::string prefix;   // shell set-up
    bool folder_is_file;  // DORVANE_HOME names a regular file
    std::string reason;
  };
  for (const Case& c : {
           // A full disk: the 200 KiB file-size limit refuses the new store (the old one, with its
           // filler, is larger), the old one stays readable, and the disc's small information
           // files can still be copied for checking.
           Case{"ConfigFolderFull", "trap '' XFSZ; ulimit -f 200; ", false, "File too large"},
           Case{"ConfigFolderIsAFile", "", true, "cannot be used"},
       }) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    const fs::path real_home = home;
    if (c.folder_is_file) {
      home = temp / "a_file";
      std::ofstream(home) << "x";
    }
    const CliResult r = run({"convert", disc, "--range", "1.1:0-2", "--output-folder", out.string()}, c.prefix);
    home = real_home;
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(title_file(disc) + ": the "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Input #0"), std::string::npos) << "the engine must not run\n" << r.output;
    EXPECT_EQ(r.output.find("Conversion Finished"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(title_file(disc)));
  }
}

// The final message says what is wrong with each file: a title the disc could not give to its end
// (a truncated VOB, read as damaged blocks) fails with the time reached and leaves no file; a
// file a video iPod cannot play is named as too large.
TEST_F(QueueOnDisc, FinalMessageTellsWhatIsWrongWithEachFile) {
  // ntsc_4x3 with its title set's VOB cut in half: title 1 (12 s) can be read to about 6 s.
  const fs::path cut = temp / "cut_disc";
  fs::create_directories(cut);
  fs::copy(discs + "/ntsc_4x3/VIDEO_TS", cut / "VIDEO_TS");
  const fs::path vob = cut / "VIDEO_TS" / "VTS_01_1.VOB";
  fs::resize_file(vob, fs::file_size(vob) / 2 / 2048 * 2048);
  struct Case {
    const char* name;
    std::string disc;
    std::vector<std::string> options;
    int status;
    std::vector<std::string> lines;  // in the final message; those starting ':' or ' (' follow the file's path
    bool file_kept;
  };
  for (const Case& c : {
           Case{"TruncatedVob", cut.string(), {"--title", "1.1"}, 1,
                {"These files could not be converted:", ": the disc could be read only up to 00:00:0",
                 "damaged blocks of the disc skipped)"},
                false},
           Case{"TooLargeForAnIpod", discs + "/pal_16x9_subs", {"--range", "1.1:0-2", "--size", "720x480"}, 0,
                {"These files are too large for a video iPod:", " (720x480)"}, true},
       }) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    std::vector<std::string> args{"convert", c.disc, "--output-folder", out.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = run(args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_EQ(r.output.find("Conversion Finished"), std::string::npos) << r.output;
    const std::string file = title_file(c.disc);
    for (const std::string& line : c.lines)
      EXPECT_NE(r.output.find(line[0] == ':' || line[0] == ' ' ? file + line : line), std::string::npos)
          << line << "\n" << r.output;
    EXPECT_EQ(fs::exists(file), c.file_kept);
    EXPECT_FALSE(fs::exists(out / (fs::path(file).stem().string() + ".part.mp4")));
  }
}

// Chapter 2 of short_chapter lasts half a second and has no row: the list goes on with "Chapter
// 03", and converting that row says chapter 3 in its status text and its file name, and converts
// chapter 3's own range (2 s; chapters 1 and 4 last 2.5 s and 4 s).
TEST_F(QueueOnDisc, ChapterAfterAShortOneKeepsItsNumberInListStatusAndFile) {
  const std::string disc = discs + "/short_chapter";
  const CliResult listed = run({"titles", disc});
  ASSERT_EQ(listed.status, 0) << listed.output;
  EXPECT_NE(listed.output.find("  Chapter 01  00:00:00 <-> 00:00:02"), std::string::npos) << listed.output;
  EXPECT_NE(listed.output.find("  Chapter 03  00:00:03 <-> 00:00:05"), std::string::npos) << listed.output;
  EXPECT_NE(listed.output.find("  Chapter 04  00:00:05 <-> 00:00:09"), std::string::npos) << listed.output;
  EXPECT_EQ(listed.output.find("Chapter 02"), std::string::npos) << "the half-second chapter has no row";

  const CliResult r = run({"convert", disc, "--chapter", "1.1.3", "--output-folder", out.string()});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Converting Chapter 3 in Title01.01 ..."), std::string::npos) << r.output;
  const std::string title = title_file(disc);
  const std::string file = title.substr(0, title.size() - 4) + "_Chapter03.mp4";
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(out)) written.push_back(entry.path().string());
  EXPECT_EQ(written, std::vector<std::string>{file});
  const OutputFacts facts = probe(file);
  EXPECT_EQ(facts.videos, 1);
  EXPECT_EQ(facts.audios, 1);
  EXPECT_NEAR(facts.seconds, 2.0, 0.15) << "chapter 3 runs from 3 s to 5 s";
}

// Killed outright while the engine writes: the file under the final name is still the earlier
// one; what the engine had written sits under the temporary name only.
TEST_F(QueueOnDisc, KilledRunLeavesTheEarlierFileIntact) {
  const std::string disc = discs + "/multi_vob";
  const std::string file = title_file(disc);
  fs::create_directories(out);
  std::ofstream(file) << "earlier";
  const std::string output =
      kill_when({"convert", disc, "--yes", "--output-folder", out.string()}, "Remain: ");
  ASSERT_FALSE(output.empty()) << "the conversion never reported progress";
  EXPECT_EQ(contents_of(file), "earlier");
  for (const auto& entry : fs::directory_iterator(out))
    EXPECT_TRUE(entry.path() == file || entry.path().filename().string().find(".part.") != std::string::npos)
        << entry.path();
}

}  // namespace
