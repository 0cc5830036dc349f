// dorvane-cli run as a program on the generated test discs, with its own configuration folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

#include "cli/catalogue_json.h"
#include "cli/engine_log.h"
#include "cli/shutdown_countdown.h"
#include "cli/terminal_host.h"
#include "convert/cli_process.h"
#include "convert/output_probe.h"
#include "convert/conversion_settings.h"
#include "dvd/disc.h"
#include "dvd/source_list.h"
#include "platform/system_services.h"

namespace fs = std::filesystem;

namespace {

using cli_process::quoted;
using cli_process::RunResult;

// Each test gets its own folder named from the pid and the test name, so runs in parallel
// processes do not share a configuration home. TearDown deletes it.
struct CliRun : ::testing::Test {
  fs::path temp;
  std::string discs = DORVANE_TEST_DISCS;

  void SetUp() override {
    temp = fs::temp_directory_path() / ("dorvane_cli_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // This clears anything left over by an earlier run with the same pid and test name.
    fs::remove_all(temp);
    fs::create_directories(temp / "home");
    // An ASSERT in SetUp stops the test before its body runs when the generated discs are missing.
    ASSERT_TRUE(fs::is_directory(discs + "/ntsc_4x3/VIDEO_TS"))
        << "test discs missing: run tests/data/make_test_discs.sh " << discs;
  }
  void TearDown() override { fs::remove_all(temp); }

  // `environment`: extra "NAME=value" words put before the program.
  RunResult run(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}) {
    // The environment assignments go before the program, as sh allows, so they apply only to that
    // one command.
    std::string command = "DORVANE_HOME=" + quoted((temp / "home").string());
    for (const std::string& e : environment) {
      const size_t equals = e.find('=');
      // Only the value after the first '=' is quoted: "DORVANE_SHUTDOWN_COMMAND=touch /x" becomes
      // DORVANE_SHUTDOWN_COMMAND='touch /x'. A word without '=' gives npos, npos+1 wraps to 0, and
      // the whole word is quoted.
      command += " " + e.substr(0, equals + 1) + quoted(e.substr(equals + 1));
    }
    command += " " + quoted(DORVANE_CLI_BIN);
    for (const std::string& a : args) command += " " + quoted(a);
    // Standard input comes from /dev/null, so a read from the terminal gets end of file instead of
    // waiting.
    command += " 2>&1 </dev/null";
    return cli_process::run_shell(command);
  }

  // Standard output alone (the loading notice goes to standard error) piped through `filter`.
  std::string stdout_of(const std::vector<std::string>& args, const std::string& filter) {
    std::string command = "DORVANE_HOME=" + quoted((temp / "home").string()) + " " + quoted(DORVANE_CLI_BIN);
    for (const std::string& a : args) command += " " + quoted(a);
    // Standard error is thrown away, so the filter sees only standard output.
    command += " 2>/dev/null </dev/null | " + filter;
    return cli_process::run_shell(command).output;
  }

  // Runs the program with `environment` added and sends it SIGINT once its output holds `cue`.
  RunResult run_interrupted_at(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                               const std::string& cue, bool* signalled) {
    return cli_process::run_signalled_at(args, (temp / "home").string(), environment, cue, SIGINT, signalled);
  }

  // The name the files get: the label of the volume holding the disc (or of its folder), made file-name safe.
  std::string label_of(const std::string& folder) {
    // The label has to match the program's own file naming, or the tests would look for the wrong
    // files.
    return file_name_safe_label(disc_label_for(platform::linux_services().volume_label(folder).value_or(""), folder));
  }
};

using output_probe::MediaFacts;
using output_probe::probe;

TEST_F(CliRun, ConvertsTwoChaptersIntoNamedPlayableFiles) {
  const std::string disc = discs + "/ntsc_4x3";
  // The nested folders do not exist yet; the run must create them to succeed.
  const fs::path out = temp / "deep" / "er" / "out";
  const RunResult r = run({"convert", disc, "--chapter", "1.1.1", "--chapter", "1.1.3", "--audio", "2", "--profile",
                           "3", "--output-folder", out.string(), "--save-settings"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Converting Chapter 1 in Title01.01 ..."), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Converting Chapter 3 in Title01.01 ..."), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Finished: "), std::string::npos) << "a progress line";
  EXPECT_NE(r.output.find("Successful:      Conversion Finished !      "), std::string::npos) << r.output;
  // "bench:" is a line from the converter's own log, which should appear only with --verbose.
  EXPECT_EQ(r.output.find("bench:"), std::string::npos) << "the converter's log only with --verbose\n" << r.output;

  const std::string label = label_of(disc);
  for (const char* chapter : {"01", "03"}) {
    // The chapter number is written with two digits: Chapter01, Chapter03.
    const std::string file = out.string() + "/" + label + "_Title01.01_Chapter" + chapter + ".mp4";
    SCOPED_TRACE(file);
    const MediaFacts facts = probe(file);
    EXPECT_EQ(facts.video, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(facts.audio, AV_CODEC_ID_AAC);
    EXPECT_EQ(facts.width, 640) << "profile 3 chooses 640x360";
    EXPECT_EQ(facts.height, 360);
    // Each chapter should last about four seconds, within 0.3 s either way.
    EXPECT_NEAR(facts.seconds, 4.0, 0.3);
  }
  EXPECT_FALSE(fs::exists(out.string() + "/" + label + "_Title01.01.mp4")) << "only the named rows";

  // --save-settings writes Option.ini into the home given through DORVANE_HOME.
  std::ifstream ini(temp / "home" / "Option.ini");
  std::stringstream saved;
  saved << ini.rdbuf();
  // The saved output folder ends with a slash.
  EXPECT_NE(saved.str().find("Value=" + out.string() + "/"), std::string::npos) << saved.str();
  EXPECT_NE(saved.str().find("[Profiles Settings]\nValue=3"), std::string::npos) << saved.str();
}

TEST_F(CliRun, ListsTitlesAsTheSourceListShowsThem) {
  const RunResult r = run({"titles", discs + "/ntsc_4x3"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("Title01.01  00:00:00 <-> 00:00:12  (longest)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("  Chapter 03  00:00:08 <-> 00:00:12"), std::string::npos) << r.output;
  // Titles shorter than a second do not appear in the listing.
  EXPECT_EQ(r.output.find("Title01.02"), std::string::npos) << "the half-second title is left out";
}

TEST_F(CliRun, JobRunsOneRangeWithSubtitleAndAspect) {
  const std::string file = (temp / "job.mp4").string();
  const RunResult r = run({"job", discs + "/pal_16x9_subs", "--set", "1", "--title", "1", "--subtitle", "1", "--start",
                           "1", "--end", "3", "--size", "320x180", "--aspect", "16:9", "-o", file});
  ASSERT_EQ(r.status, 0) << r.output;
  const MediaFacts facts = probe(file);
  EXPECT_EQ(facts.video, AV_CODEC_ID_MPEG4);
  EXPECT_EQ(facts.audio, AV_CODEC_ID_AAC);
  EXPECT_EQ(facts.width, 320);
  EXPECT_NEAR(facts.seconds, 2.0, 0.3);
}

// Without --aspect and --fps-index a 16:9 PAL title keeps its shape (letterboxed square pixels
// declared as square samples) and its 25 pictures a second.
TEST_F(CliRun, JobFollowsTheTitlesAspectAndRateByDefault) {
  const std::string file = (temp / "wide.mp4").string();
  // Neither --aspect nor --size is given here, so the defaults apply: 320x240 and the title's own
  // rate.
  const RunResult r = run({"job", discs + "/pal_16x9_subs", "--set", "1", "--title", "1", "--end", "2", "-o", file});
  ASSERT_EQ(r.status, 0) << r.output;
  const MediaFacts facts = probe(file);
  EXPECT_EQ(facts.width, 320);
  EXPECT_EQ(facts.height, 240);
  // av_cmp_q returns 0 only when the two ratios are equal.
  EXPECT_EQ(av_cmp_q(facts.sample_aspect, AVRational{1, 1}), 0)
      << facts.sample_aspect.num << ":" << facts.sample_aspect.den;
  EXPECT_NEAR(av_q2d(facts.frame_rate), 25.0, 0.01);
}

std::string read_text(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Help, messages and exit statuses, one row per case.
TEST_F(CliRun, BadInputIsRefusedWithAMessage) {
  // A plain file stands where an output folder is expected.
  std::ofstream(temp / "a_file") << "x";
  const std::string disc = discs + "/ntsc_4x3";
  // This folder has AUDIO_TS but no VIDEO_TS.
  fs::create_directories(temp / "no_dvd" / "AUDIO_TS");
  // A copy whose only title set is unreadable in both its IFO and its backup.
  fs::copy(disc, temp / "broken", fs::copy_options::recursive);
  for (const char* name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) {
    // Opening with in|out does not truncate, so only the first bytes of each file are overwritten.
    std::fstream ifo(temp / "broken" / "VIDEO_TS" / name, std::ios::in | std::ios::out | std::ios::binary);
    ifo.write("NOT A DVD IFO", 12);
  }
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Each case gives the arguments, the expected exit status and a piece of text the output must
  // contain. Here 1 marks a failure while running, 2 a usage error and 0 help or version.
  const std::vector<Case> cases = {
      {"FolderIsAFile", {"convert", disc, "--output-folder", (temp / "a_file").string()}, 1,
       (temp / "a_file").string() + "/ is invalid directory!"},
      {"DiscMissing", {"convert", (temp / "nowhere").string()}, 1, (temp / "nowhere").string() + ": no such folder"},
      {"FolderWithoutDvd", {"titles", (temp / "no_dvd").string()}, 1,
       (temp / "no_dvd").string() + " holds no DVD-Video (VIDEO_TS) folder"},
      {"AllTitleSetsUnreadable", {"titles", (temp / "broken").string()}, 1, "none of the disc's 1 title sets can be read"},
      {"NothingConvertibleOnABrokenDisc", {"convert", (temp / "broken").string()}, 1, "title sets can be read"},
      {"OddSize", {"convert", disc, "--size", "321x240"}, 2, "even WIDTHxHEIGHT"},
      {"ZeroSize", {"job", disc, "--set", "1", "--title", "1", "--size", "0x240", "-o", "x.mp4"}, 2,
       "even WIDTHxHEIGHT"},
      {"Help", {"--help"}, 0, "Exit status:\n    0 "},
      {"HelpNamesTheSettingsFile", {"convert", "--help"}, 0, (temp / "home" / "Option.ini").string()},
      {"JobHelp", {"job", "-h"}, 0, "--fps-index N"},
      {"TitlesHelp", {"titles", "--help"}, 0, "--json"},
      {"Version", {"--version"}, 0, "dorvane-cli 0."},
      {"UnknownCommand", {"frobnicate"}, 2, "unknown command 'frobnicate'"},
      {"JobFailureShowsOnlyItsErrors", {"job", disc, "--set", "1", "--title", "1", "--end", "1", "-o",
       (temp / "no" / "such" / "x.mp4").string()}, 1, "  Could not open '" + (temp / "no/such/x.mp4").string() + "'"},
      {"NoSuchChapter", {"convert", disc, "--chapter", "1.1.9"}, 2, "no chapter row 1.1.9"},
      {"ShortTitleHasNoRow", {"convert", disc, "--title", "1.2"}, 2, "the disc has no Title01.02"},
      {"RangeOutsideTitle", {"convert", disc, "--range", "1.1:3-40"}, 2, "must lie within"},
      {"NoSuchAudio", {"convert", disc, "--audio", "Klingon"}, 2, "Title01.01 has no audio track 'Klingon'"},
      {"ProfileOutOfRange", {"convert", disc, "--profile", "9"}, 2, "--profile takes 0 to 5"},
      {"UnknownOption", {"convert", disc, "--colour"}, 2, "unknown option --colour"},
      {"JobWithoutOutput", {"job", disc, "--set", "1", "--title", "1"}, 2, "-o are needed"},
      {"JobAudioOutOfRange", {"job", disc, "--set", "1", "--title", "1", "--audio", "3", "-o", "x.mp4"}, 2,
       "--audio takes 1 to 2"},
      {"NoCommand", {}, 2, "usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case shares one home folder, so the check after the loop covers all of them.
    const RunResult r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // The converter's own chatter stays out of sight without --verbose.
    EXPECT_EQ(r.output.find("bench:"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Qavg"), std::string::npos) << r.output;
  }
  // None of the cases passes --save-settings, so no settings file may appear.
  EXPECT_FALSE(fs::exists(temp / "home" / "Option.ini")) << "nothing saved without --save-settings";
}

// Ctrl-C while the first of three items runs: that file is finished properly, the others are not
// started, and nothing reports success.
TEST_F(CliRun, InterruptFinishesTheCurrentFileAndStartsNoOther) {
  const std::string disc = discs + "/multi_vob";
  const fs::path out = temp / "out";
  // The fork is done here by hand to run the binary with execl; run_interrupted_at would do the
  // same job with SIGINT.
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipe_ends[1], STDOUT_FILENO);
    dup2(pipe_ends[1], STDERR_FILENO);
    close(pipe_ends[0]);
    setenv("DORVANE_HOME", (temp / "home").c_str(), 1);
    execl(DORVANE_CLI_BIN, DORVANE_CLI_BIN, "convert", disc.c_str(), "--title", "1.1", "--chapter", "1.1.2",
          "--chapter", "1.1.3", "--output-folder", out.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes its write end so read returns 0 once the child exits.
  close(pipe_ends[1]);
  std::string output;
  bool signalled = false;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
    output.append(buffer, static_cast<size_t>(n));
    // SIGINT is sent as soon as the first item is announced, while that item is still being
    // converted.
    if (!signalled && output.find("Converting entire Title01.01 ...") != std::string::npos) {
      kill(child, SIGINT);
      signalled = true;
    }
  }
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(signalled) << output;
  // WIFEXITED is true only when the program exits on its own instead of dying from SIGINT.
  ASSERT_TRUE(WIFEXITED(status)) << "the first Ctrl-C must not kill the program\n" << output;
  // 130 is the shell convention of 128 plus SIGINT's number 2.
  EXPECT_EQ(WEXITSTATUS(status), 130) << output;
  EXPECT_NE(output.find("Cancelled"), std::string::npos) << output;
  EXPECT_EQ(output.find("Conversion Finished"), std::string::npos) << output;
  EXPECT_EQ(output.find("Chapter 3 in Title01.01"), std::string::npos) << "no later item starts\n" << output;
  // Whichever file was being written when the signal was seen is a complete, readable MP4.
  const std::string label = label_of(disc);
  std::string written;
  // Depending on timing, either name can be the file that was being written, so the last one found
  // is kept.
  for (const char* name : {"_Title01.01.mp4", "_Title01.01_Chapter02.mp4"})
    if (fs::exists(out.string() + "/" + label + name)) written = out.string() + "/" + label + name;
  ASSERT_FALSE(written.empty()) << output;
  EXPECT_EQ(probe(written).video, AV_CODEC_ID_MPEG4) << written;
}

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST_F(CliRun, VerboseShowsTheConvertersLog) {
  const RunResult r = run({"job", discs + "/ntsc_4x3", "--set", "1", "--title", "1", "--end", "1", "-o",
                           (temp / "v.mp4").string(), "--verbose"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("bench:"), std::string::npos) << r.output;
}

// `cmake --install` puts the programs and both manual pages where man finds them.
TEST_F(CliRun, InstallPutsProgramsAndManualPages) {
  // The binary is two folders below the build tree's root.
  const fs::path build = fs::path(DORVANE_CLI_BIN).parent_path().parent_path();
  const fs::path prefix = temp / "prefix";
  const std::string command =
      "cmake --install " + quoted(build.string()) + " --prefix " + quoted(prefix.string()) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* file : {"bin/dorvane-cli", "bin/dorvane-engine"})
    EXPECT_EQ(access((prefix / file).c_str(), X_OK), 0) << file;
  for (const char* page : {"dorvane-cli.1", "dorvane.1"}) {
    const std::string text = read_text(prefix / "share" / "man" / "man1" / page);
    // rfind with position 0 matches only at the start, so each page must begin with a .TH header.
    EXPECT_EQ(text.rfind(".TH ", 0), 0u) << page;
  }
  EXPECT_NE(read_text(prefix / "share/man/man1/dorvane.1").find("DVD folder or .iso"), std::string::npos);
}

// The numbers --profile, --size and --fps take are explained with the window's own list texts.
TEST_F(CliRun, HelpListsEveryNumberedChoice) {
  const RunResult r = run({"convert", "--help"});
  ASSERT_EQ(r.status, 0) << r.output;
  auto expect_row = [&](size_t row, const std::string& text) {
    // Each help row is four spaces, the number, two spaces, then the list text, e.g. "    3  "
    // followed by the text of profile 3.
    EXPECT_NE(r.output.find("    " + std::to_string(row) + "  " + trimmed(text)), std::string::npos)
        << "row " << row << " " << text << "\n" << r.output;
  };
  for (size_t row = 0; row < convert::kProfiles.size(); ++row) expect_row(row, convert::kProfiles[row].text);
  for (size_t row = 0; row < convert::kFrameSizes.size(); ++row) expect_row(row, convert::kFrameSizes[row].text);
  for (size_t row = 0; row < convert::kFrameRates.size(); ++row) expect_row(row, convert::kFrameRates[row].text);
  EXPECT_NE(r.output.find("320x240  (default)"), std::string::npos) << r.output;
  for (const char* option : {"--title", "--chapter", "--range", "--audio", "--subtitle", "--video-kbps",
                             "--audio-kbps", "--aspect", "--output-folder", "--save-settings", "--shutdown", "--yes",
                             "--verbose", "130"})
    EXPECT_NE(r.output.find(option), std::string::npos) << option;
}

// --shutdown counts down, then asks for the shut-down, and is never written to the settings; a
// shut-down saved by the window is neither taken over nor overwritten.
TEST_F(CliRun, ShutdownIsForThisRunOnly) {
  const std::string disc = discs + "/ntsc_4x3";
  const fs::path record = temp / "shutdown-requested";
  // The shutdown command is replaced by touching a file, and the countdown lasts one second, so
  // the test can see the shut-down without one happening.
  const std::vector<std::string> environment = {"DORVANE_SHUTDOWN_COMMAND=touch " + quoted(record.string()),
                                                "DORVANE_SHUTDOWN_COUNTDOWN=1"};
  // This mimics a shut-down saved by the window; without --shutdown the run must neither act on it
  // nor change it.
  std::ofstream(temp / "home" / "Option.ini") << "[Shutdown]\nValue=1\n";
  RunResult r = run({"convert", disc, "--range", "1.1:0-1", "--output-folder", (temp / "a").string(), "--save-settings"},
                    environment);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(fs::exists(record)) << r.output;
  EXPECT_NE(read_text(temp / "home" / "Option.ini").find("[Shutdown]\nValue=1"), std::string::npos);

  // Removing the file lets the second run show what --save-settings writes on its own.
  fs::remove(temp / "home" / "Option.ini");
  r = run({"convert", disc, "--range", "1.1:0-1", "--output-folder", (temp / "b").string(), "--shutdown",
           "--save-settings"},
          environment);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(record)) << r.output;
  const size_t finished = r.output.find("Conversion Finished");
  const size_t countdown = r.output.find("Shutting down the computer in 1 s; press Ctrl-C to cancel.");
  ASSERT_NE(countdown, std::string::npos) << r.output;
  // If "Conversion Finished" were missing, find would return npos, the largest value, and this
  // check would fail.
  EXPECT_LT(finished, countdown) << r.output;
  // The settings file records no shut-down even though this run asked for one.
  EXPECT_NE(read_text(temp / "home" / "Option.ini").find("[Shutdown]\nValue=0"), std::string::npos)
      << read_text(temp / "home" / "Option.ini");
}

TEST_F(CliRun, CtrlCCancelsTheShutdownCountdown) {
  const fs::path record = temp / "shutdown-requested";
  bool signalled = false;
  const auto started = std::chrono::steady_clock::now();
  const RunResult r = run_interrupted_at(
      {"convert", discs + "/ntsc_4x3", "--range", "1.1:0-1", "--output-folder", (temp / "out").string(), "--shutdown"},
      {"DORVANE_SHUTDOWN_COMMAND=touch " + quoted(record.string()), "DORVANE_SHUTDOWN_COUNTDOWN=60"},
      "Shutting down the computer in", &signalled);
  ASSERT_TRUE(signalled) << r.output;
  // Cancelling the countdown does not turn the finished conversion into a failure.
  EXPECT_EQ(r.status, 0) << "the conversion itself succeeded\n" << r.output;
  EXPECT_NE(r.output.find("Shut-down cancelled."), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(record));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << "the countdown was not cut short";
}

TEST(ShutdownCountdown, CountsDownAndStopsWhenCancelled) {
  struct Case {
    const char* name;
    int seconds;
    int cancel_after_shows;  // -1: never
    std::vector<int> shown;
    bool ran_out;
  };
  for (const Case& c : {Case{"RunsOut", 3, -1, {3, 2, 1}, true}, Case{"CancelledMidway", 10, 2, {10, 9}, false},
                        Case{"CancelledDuringTheLastSecond", 2, 2, {2, 1}, false}, Case{"NoWarning", 0, -1, {}, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<int> shown;
    int waits = 0;
    // The arguments are the seconds, a cancel check, a callback that shows each second left and a
    // wait. The cases expect every shown second to be followed by one wait, and a cancel check
    // before each second, including one after the last wait. With 2 seconds and a cancel after 2
    // shows, it shows 2 and 1, waits twice, and returns false.
    const bool ran_out = cli::run_countdown(
        c.seconds, [&] { return c.cancel_after_shows >= 0 && static_cast<int>(shown.size()) >= c.cancel_after_shows; },
        [&](int left) { shown.push_back(left); }, [&] { ++waits; });
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(ran_out, c.ran_out);
    EXPECT_EQ(waits, static_cast<int>(c.shown.size()));
  }
}

TEST(CliText, ProgressNeverPassesTheEnd) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  // Negative parts of the remaining time become zero and a percentage above 100 becomes 100.00;
  // text that is not a progress line passes unchanged.
  for (const Case& c : {Case{"Normal", "Remain: 00:01:05; Finished: 42.50%", "Remain: 00:01:05; Finished: 42.50%"},
                        Case{"PastTheEstimate", "Remain: 00:00:-5; Finished: 103.20%", "Remain: 00:00:00; Finished: 100.00%"},
                        Case{"NegativeMinutes", "Remain: 00:-1:-5; Finished: 99.00%", "Remain: 00:00:00; Finished: 99.00%"},
                        Case{"LongRemaining", "Remain: 02:00:00; Finished: 0.10%", "Remain: 02:00:00; Finished: 0.10%"},
                        Case{"OtherText", "frame=   12 q=2.0", "frame=   12 q=2.0"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::bounded_status(c.in), c.out);
  }
}

TEST(CliText, ErrorLinesOfAFailedRun) {
  using Lines = std::vector<std::string>;
  // Only lines starting with "A>" count: the prefix is removed, the other lines are dropped, and
  // the "\r\n" line ends are handled too.
  EXPECT_EQ(cli::error_lines("bench: utime=1s\nA>Could not open 'x.mp4'\n[aac @ 0x1]Qavg: 1\r\nA>second\n"),
            (Lines{"Could not open 'x.mp4'", "second"}));
  // When there is no "A>" line, the last three lines are returned instead.
  EXPECT_EQ(cli::error_lines("a\n\nb\nc\nd"), (Lines{"b", "c", "d"})) << "without error lines, the last ones";
  EXPECT_EQ(cli::error_lines(""), Lines{});
}

TEST(CliText, JsonStringsAreEscaped) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  for (const Case& c : {Case{"Plain", "English AC3 2ch", "\"English AC3 2ch\""},
                        Case{"QuoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                        Case{"Controls", std::string("a\nb\tc\x01\x7f", 7), "\"a\\nb\\tc\\u0001\\u007f\""},
                        Case{"Utf8Kept", "Fran\xc3\xa7" "ais \xe2\x82\xac", "\"Fran\xc3\xa7" "ais \xe2\x82\xac\""},
                        Case{"Latin1Byte", "Fran\xe7" "ais", "\"Fran\\u00e7ais\""},
                        Case{"CutSequence", "\xc3", "\"\\u00c3\""},
                        Case{"Overlong", "\xc0\xaf", "\"\\u00c0\\u00af\""},
                        Case{"Surrogate", "\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},
                        Case{"NulInside", std::string("a\0b", 3), "\"a\\u0000b\""}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cli::json_string(c.in), c.out);
  }
}

// The JSON read back by a JSON parser holds what the disc holds.
TEST_F(CliRun, JsonCatalogueReadsBackAsTheDisc) {
  // The Python script prints one line per title and per chapter in the same format the loop below
  // builds with snprintf, so the two texts can be compared whole.
  const std::string flatten =
      "python3 -c 'import json, sys\n"
      "d = json.load(sys.stdin)\n"
      "for s in d[\"title_sets\"]:\n"
      "  for t in s[\"titles\"]:\n"
      "    print(\"title %d.%d %.3f %s %s / %s\" % (s[\"number\"], t[\"number\"], t[\"duration\"], t[\"listed\"],"
      " \"|\".join(t[\"audio\"]), \"|\".join(t[\"subtitles\"])))\n"
      "    for c in t[\"chapters\"]:\n"
      "      print(\"chapter %d %.3f %.3f\" % (c[\"number\"], c[\"start\"], c[\"end\"]))\n"
      "'";
  for (const char* name : {"two_sets", "pal_16x9_subs", "ntsc_4x3"}) {
    SCOPED_TRACE(name);
    const std::string folder = discs + "/" + name;
    std::string error;
    // The expected text comes from opening the disc directly, independently of the program's JSON
    // output.
    const auto disc = dvd::Disc::open(folder, &error);
    ASSERT_NE(disc, nullptr) << error;
    std::string expected;
    char line[256];
    for (int s = 0; s < disc->title_set_count(); ++s) {
      const auto& titles = disc->title_set(s).titles;
      for (size_t t = 0; t < titles.size(); ++t) {
        std::string audio, subtitles;
        for (const auto& a : titles[t].audio) audio += (audio.empty() ? "" : "|") + a.name;
        for (const auto& u : titles[t].subtitles) subtitles += (subtitles.empty() ? "" : "|") + u.name;
        // "True" or "False" is written the way Python prints a boolean. A title counts as listed
        // when it lasts at least one second.
        std::snprintf(line, sizeof line, "title %d.%zu %.3f %s %s / %s\n", s + 1, t + 1, titles[t].duration_seconds,
                      titles[t].duration_seconds >= 1.0 ? "True" : "False", audio.c_str(), subtitles.c_str());
        expected += line;
        for (size_t c = 0; c < titles[t].chapters.size(); ++c) {
          std::snprintf(line, sizeof line, "chapter %zu %.3f %.3f\n", c + 1, titles[t].chapters[c].start_seconds,
                        titles[t].chapters[c].end_seconds);
          expected += line;
        }
      }
    }
    ASSERT_FALSE(expected.empty());
    // stdout_of drops standard error, so the loading notice cannot break the JSON parse.
    EXPECT_EQ(stdout_of({"titles", folder, "--json"}, flatten), expected);
  }
}

}  // namespace
