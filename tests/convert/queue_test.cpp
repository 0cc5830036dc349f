/*
 * Tests the conversion queue with every outside part replaced. A fake system services object
 * supplies volume labels, free space and shutdown counts. RecordingHost records message boxes and
 * progress calls, and answers questions with a value the test sets. ScriptedRunner stands in for
 * the engine: it writes a marker file and returns scripted results. QueueFixture loads one title
 * set of two titles, fixes the clock and reads every file back as exactly the range it was asked
 * for, so each test only ticks rows, runs the queue and checks the jobs, messages and files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "convert/conversion_queue.h"
#include "convert/conversion_settings.h"
#include "convert/progress.h"
#include "convert/queue_host.h"
#include "dvd/source_list.h"
#include "platform/fake_system_services.h"

namespace fs = std::filesystem;
using namespace convert;

namespace {

// Turns every host call into text so that tests can compare whole sequences. ShowMessageBox
// returns `answer`, which is how tests script the replace and cancel questions.
class RecordingHost : public QueueHost {
 public:
  std::vector<std::string> messages;  // "text|caption|flags"
  std::vector<std::string> opened;
  std::vector<std::string> updates;
  int closed = 0;
  // Set by StopPreview and reported by PreviewStopped, so a test can see that a run stopped the
  // preview.
  bool preview_stopped = false;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    messages.push_back(text + "|" + caption + "|" + std::to_string(flags));
    return answer;
  }
  void OpenProgress(const std::string& text) override { opened.push_back(text); }
  void UpdateProgress(int position, const std::string& status) override {
    updates.push_back(std::to_string(position) + " " + status);
  }
  void CloseProgress() override { ++closed; }
  bool PreviewStopped() override { return preview_stopped; }
  void StopPreview() override { preview_stopped = true; }
  // Tests switch this to kAnswerYes or kAnswerNo before a run that asks a question.
  int answer = kAnswerOk;
};

// Plays the engine: records each job and answers with the scripted result; `during` runs inside
// the call, where the real engine would pump messages and call the progress hook.
class ScriptedRunner : public JobRunner {
 public:
  // Holds each job exactly as passed to Run, in call order, so its size is the index of the next
  // call.
  std::vector<ItemJob> jobs;
  std::vector<int> results;  // per call; 2 when not given
  // Runs inside Run after the marker file is made, so it can remove folders, report progress or
  // request a stop while an item is in progress.
  std::function<void(size_t call, ProgressHook hook, void* context)> during;
  // Counts Cancel calls, so tests can check that a stop request or a confirmed cancel reaches the
  // engine exactly once.
  int cancels = 0;
  int Run(const ItemJob& item, ProgressHook hook, void* context) override {
    // The index is taken before push_back, so the first run is call 0. It reads results[0] and
    // writes "run 0", which is the text the file tests expect.
    const size_t call = jobs.size();
    jobs.push_back(item);
    // The tests read 2 as a good run, 3 as a failed one and 1 as a stopped one. A call past the
    // end of results counts as good.
    const int result = call < results.size() ? results[call] : 2;
    // As the engine does: the file is made at set-up, before any progress report.
    if (result == 1 || result == 2 || result == 3) std::ofstream(item.write_path) << "run " << call;
    if (during) during(call, hook, context);
    return result;
  }
  void Cancel() override { ++cancels; }
};

// chapter_count and audio_count are taken from the vectors, so they always match the lists. Each
// audio name is copied into a 32-byte slot with snprintf, which cuts longer names short.
TitleInfo title_of(double duration, std::vector<ChapterSpan> chapters, std::vector<const char*> audio) {
  TitleInfo t;
  t.duration_seconds = duration;
  t.chapters = std::move(chapters);
  t.chapter_count = static_cast<int32_t>(t.chapters.size());
  t.audio_count = static_cast<int32_t>(audio.size());
  for (size_t i = 0; i < audio.size(); ++i) std::snprintf(t.audio_names[i], 32, "%s", audio[i]);
  return t;
}

// The fixture's folder has no trailing slash until a run adds one. This builds the same path the
// queue forms in either state.
std::string with_slash(const std::string& folder) { return folder.back() == '/' ? folder : folder + "/"; }

// The loop has no step of its own. next_root returns the node at p and moves p on, and p turns
// false after the last root.
std::vector<TreeNode*> title_nodes(SourceList& list) {
  std::vector<TreeNode*> out;
  for (TreePosition p = list.tree().first_root_position(); p;) out.push_back(SourceTree::next_root(p));
  return out;
}

// The queue holds references to list, settings, runner, services and host. They are declared above
// it, so they are built before it.
struct QueueFixture : ::testing::Test {
  fs::path temp;
  platform::FakeSystemServices services;
  SourceList list{services};
  ConversionSettings settings;
  RecordingHost host;
  ScriptedRunner runner;
  ConversionQueue queue{list, settings, runner, services, host};
  // A fixed clock in milliseconds. Tests advance it by hand to make progress reports see elapsed
  // time.
  int64_t now_ms = 1'000'000;

  void SetUp() override {
    temp = fs::temp_directory_path() / ("dorvane_queue_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(temp);
    fs::create_directories(temp);
    // The label read when the disc loads must still match at conversion time. Changing or removing
    // it drives the DiscChanged and DiscGone cases.
    services.set_label("/discs", "MOVIE");
    // 1 << 40 bytes is 1 TiB, so the free-space check passes unless a case lowers it.
    services.set_free_bytes("/", uint64_t{1} << 40);
    queue.clock = [this] { return now_ms; };
    // The scripted runner writes no real video: every file it leaves reads back as the range.
    queue.probe = [this](const std::string& path) {
      OutputFacts facts;
      facts.readable = fs::exists(path);
      facts.video_streams = facts.audio_streams = facts.readable ? 1 : 0;
      facts.seconds = runner.jobs.empty() ? 0 : runner.jobs.back().end_seconds - runner.jobs.back().start_seconds;
      return facts;
    };
    // Set 1: title 1 of 30 s (untouched), title 2 of 60 s with chapters 0-20, 20-20.5 (no row), 20.5-40, 40-60.
    TitleTable table;
    table.titles.push_back(title_of(30, {{0, 30}}, {"English AC3 2ch"}));
    table.titles.push_back(title_of(60, {{0, 20}, {20, 20.5}, {20.5, 40}, {40, 60}}, {"English AC3 2ch", "Francais"}));
    table.title_count = 2;
    list.disc_folder = "/discs/movie/";
    list.add_title_set(table, "/discs/movie/vts_01_0.ifo", 1);
    // Every title starts unticked, so each test ticks only the rows it converts.
    for (TreeNode* t : title_nodes(list)) t->item->checked = 0;
    // The folder lies two missing levels below temp and has no trailing slash. The first test
    // shows the queue creates it and adds the slash.
    settings.output_folder = (temp / "a" / "b" / "out").string();
    // The frame rate turns seconds into frame totals. A 20 s chapter at 25 frames/s gives the 500
    // that item_total_frames reports.
    settings.frames_per_second = 25;
    settings.frame_rate_index = 2;
    settings.width = 320;
    settings.height = 240;
    settings.video_kbps = 768;
    settings.audio_kbps = 64;
    settings.channels = 2;
    // Index 1 comes out as "16:9" in the job's aspect_text.
    settings.aspect_index = 1;
    settings.volume_percent = 100;
    settings.shutdown_when_done = 0;
  }
  void TearDown() override { fs::remove_all(temp); }

  // i counts from 0, so title(1) is the disc's second title.
  SourceItem& title(int i) { return *title_nodes(list)[static_cast<size_t>(i)]->item; }
  // c counts rows, not disc chapters. Because the 0.5 s chapter has no row, chapter(1, 2) is the
  // disc's chapter 4.
  SourceItem& chapter(int t, int c) { return *title_nodes(list)[static_cast<size_t>(t)]->children[static_cast<size_t>(c)]->item; }
};

TEST(QueueNames, OutputFilesAndStatusTexts) {
  // The set and title indices count from 0 and print one higher: 9 and 11 become Title10.12. The
  // chapter number prints as given, and 0 leaves the chapter part out.
  EXPECT_EQ(output_file_name("/out/", "MOVIE", 0, 2, 0), "/out/MOVIE_Title01.03.mp4");
  EXPECT_EQ(output_file_name("/out/", "MOVIE", 0, 1, 2), "/out/MOVIE_Title01.02_Chapter02.mp4");
  EXPECT_EQ(output_file_name("/o/", "X", 9, 11, 12), "/o/X_Title10.12_Chapter12.mp4");
  // Here the chapter index counts from 0 (2 shows as "Chapter 3"). A two-digit number is printed
  // without the space.
  EXPECT_EQ(item_text(true, 0, 0, 1), "entire Title01.02");
  EXPECT_EQ(item_text(false, 2, 0, 1), "Chapter 3 in Title01.02");
  EXPECT_EQ(item_text(false, 11, 1, 0), "Chapter12 in Title02.01");
}

TEST_F(QueueFixture, TickedChaptersBecomeNamedFilesInACreatedFolder) {
  chapter(1, 0).checked = 1;
  chapter(1, 2).checked = 1;
  // The audio cell is matched by its text against the title's audio names. "Francais" is the
  // second name, giving audio_index 1.
  chapter(1, 2).cells[1] = "Francais";
  settings.shutdown_when_done = 1;

  EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::Finished);
  const std::string out = (temp / "a" / "b" / "out").string() + "/";
  EXPECT_EQ(settings.output_folder, out) << "the settings keep the slash";
  EXPECT_TRUE(fs::is_directory(out));
  EXPECT_TRUE(host.preview_stopped);
  ASSERT_EQ(runner.jobs.size(), 2u);
  EXPECT_EQ(runner.jobs[0].output_path, out + "MOVIE_Title01.02_Chapter01.mp4");
  // The third chapter row is the disc's chapter 4 (its chapter 2 is too short for a row): the row's
  // name, the status text and the file all say 4.
  EXPECT_EQ(chapter(1, 2).name, "Chapter 04");
  EXPECT_EQ(runner.jobs[1].output_path, out + "MOVIE_Title01.02_Chapter04.mp4");
  EXPECT_EQ(host.opened, (std::vector<std::string>{"Converting Chapter 1 in Title01.02 ...",
                                                   "Converting Chapter 4 in Title01.02 ..."}));
  EXPECT_EQ(host.closed, 2);

  const ItemJob& job = runner.jobs[1];
  EXPECT_EQ(job.start_seconds, 40);
  EXPECT_EQ(job.end_seconds, 60);
  EXPECT_EQ(job.source_path, "/discs/movie/");
  EXPECT_EQ(job.audio_index, 1);
  EXPECT_EQ(job.subtitle_index, 0);
  EXPECT_EQ(job.title_set_param, 1) << "the title's position in its set";
  EXPECT_EQ(job.title_param, 0) << "the title set";
  EXPECT_EQ(job.aspect_text, "16:9");
  EXPECT_EQ(job.frame_rate_index, 2);
  EXPECT_EQ(job.video_kbps, 768);
  EXPECT_EQ(job.audio_kbps, 64);
  // This is the last item's total: chapter 4 is 20 s at 25 frames/s, which is 500 frames.
  EXPECT_EQ(queue.item_total_frames(), 500);

  EXPECT_EQ(services.shutdown_requests(), 1);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"     Conversion Finished !      |Successful|64"}));
  EXPECT_FALSE(queue.converting());
  // Every row got its name, ticked or not.
  EXPECT_EQ(title(0).details->output_path, out + "MOVIE_Title01.01.mp4");
}

TEST_F(QueueFixture, CancelDuringSecondOfThreeItems) {
  title(0).checked = 1;
  title(1).checked = 1;
  chapter(1, 0).checked = 1;
  settings.shutdown_when_done = 1;
  // Three items run in order: title 1 (30 s), title 2 (60 s), then chapter 1 of title 2. The
  // second run returns 1, a stopped run, so the queue never reaches the third.
  runner.results = {2, 1};
  runner.during = [&](size_t call, ProgressHook hook, void* context) {
    ProgressRecord record{};
    record.frames = 375;  // a quarter of 60 s at 25 frames/s
    // Every call advances the clock by 50 s before reporting. This shows whether elapsed time is
    // measured from the start of the item or from the start of the queue.
    now_ms += 50'000;
    hook(&record, context);
    if (call == 1) {
      EXPECT_TRUE(queue.converting());
      queue.RequestStop();  // as the stop message would, from the engine's pump
      EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::NotStarted) << "no second queue while one drains";
    }
  };
  EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::Cancelled);
  EXPECT_EQ(runner.jobs.size(), 2u) << "the third item is not started";
  EXPECT_EQ(runner.cancels, 1);
  EXPECT_TRUE(queue.user_cancelled());
  EXPECT_FALSE(queue.converting());
  EXPECT_TRUE(host.messages.empty()) << "no final message after a cancel";
  EXPECT_EQ(services.shutdown_requests(), 0);
  ASSERT_EQ(host.updates.size(), 2u);
  // Item 2 starts at 1,050,000 ms and reports at 1,100,000 ms. That is 375 of 1500 frames after 50
  // s, so the status equals the 256-of-1024-after-50 s case in the Progress test. Elapsed time is
  // therefore counted per item.
  EXPECT_EQ(host.updates[1], "25 Remain: 00:02:07; Finished: 25.00%");
  ASSERT_EQ(queue.results().size(), 2u);
  // The stopped item keeps its result of 1 even though the queue as a whole is reported as
  // Cancelled.
  EXPECT_EQ(queue.results()[1].result, 1);
}

TEST_F(QueueFixture, FailedItemIsNamedAndTheQueueGoesOn) {
  title(0).checked = 1;
  title(1).checked = 1;
  // Title 1 fails with 3 and title 2 succeeds. Only the failed file is listed, and the folder in
  // the message has already gained its slash.
  runner.results = {3, 2};
  EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::ItemsFailed);
  EXPECT_EQ(runner.jobs.size(), 2u);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "These files could not be converted:\n" + settings.output_folder +
                                  "MOVIE_Title01.01.mp4: the conversion failed|Information|64");
}

TEST_F(QueueFixture, ChecksRefuseBeforeAnyFileIsWritten) {
  chapter(1, 0).checked = 1;  // 20 s at (2 * 64 + 768) kbit/s: 2 MB
  std::ofstream(temp / "file") << "x";
  struct Case {
    const char* name;
    std::function<void(QueueFixture&)> arrange;
    std::string message;  // empty: silent
  };
  const std::vector<Case> cases = {
      {"DiscChanged", [](QueueFixture& f) { f.services.set_label("/discs", "OTHER"); },
       "You have changed the DVD movie disc, please reload it into the source list."},
      {"DiscGone", [](QueueFixture& f) { f.services.remove_label("/discs"); }, "Please close the DVD-Rom."},
      {"FolderIsAFile", [](QueueFixture& f) { f.settings.output_folder = (f.temp / "file").string(); },
       (temp / "file").string() + "/ is invalid directory!"},
      {"FolderBelowAFile", [](QueueFixture& f) { f.settings.output_folder = (f.temp / "file" / "x").string(); },
       (temp / "file" / "x").string() + "/ is invalid directory!"},
      {"FolderTooDeep", [](QueueFixture& f) { f.settings.output_folder = (f.temp / std::string(300, 'd')).string(); },
       (temp / std::string(300, 'd')).string() + "/ is invalid directory!"},
      {"FolderEmpty", [](QueueFixture& f) { f.settings.output_folder.clear(); }, " is invalid directory!"},
      {"FreeSpaceEqualsEstimate", [](QueueFixture& f) { f.services.set_free_bytes("/", 2u << 20); },
       "Free space should be over 2Mb.Please change the output folder."},
      {"NothingTicked", [](QueueFixture& f) { f.chapter(1, 0).checked = 0; }, ""},
  };
  // Each case changes one condition, runs the queue and then restores the label, free space,
  // folder and tick, so the cases stay independent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = settings.output_folder;
    c.arrange(*this);
    host.messages.clear();
    const QueueOutcome outcome = queue.RunConversionQueue();
    // Cases with a message are refusals shown to the user. Those without one end as NotStarted and
    // show nothing.
    EXPECT_EQ(outcome, c.message.empty() ? QueueOutcome::NotStarted : QueueOutcome::Refused);
    if (c.message.empty())
      EXPECT_TRUE(host.messages.empty());
    else
      EXPECT_EQ(host.messages, (std::vector<std::string>{c.message + "|Information|64"}));
    EXPECT_TRUE(runner.jobs.empty());
    EXPECT_FALSE(queue.converting());
    services.set_label("/discs", "MOVIE");
    services.set_free_bytes("/", uint64_t{1} << 40);
    settings.output_folder = folder;
    chapter(1, 0).checked = 1;
  }
  // One more megabyte than the estimate is enough.
  services.set_free_bytes("/", 3u << 20);
  // 2u << 20 is 2 MiB, equal to the 2 reported by needed_mb(), and it is refused. 3 MiB passes, so
  // free space must be above the estimate.
  EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::Finished);
  EXPECT_EQ(queue.needed_mb(), 2);
  host.messages.clear();
  // With the list empty, nothing is queued and the run stays silent, just as when nothing is
  // ticked.
  list.clear_source_list();
  EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::NotStarted);
  EXPECT_TRUE(host.messages.empty());
}

// Unlabelled discs on one hard disk are told apart by the folder that holds VIDEO_TS, and the
// disc check before converting forms the label the same way, so they still pass it.
TEST_F(QueueFixture, UnlabelledDiscsAreNamedAfterTheirFolders) {
  struct Case {
    const char* name;
    const char* volume_label;
    const char* folder;
    const char* disc_label;
    const char* file_label;
  };
  // The root label is blanked so that only the folder name can give these discs a label.
  services.set_label("/", "");
  for (const Case& c : {
           // The file label is the disc label with characters such as ':' and '"' replaced by '_'.
           // A folder named video_ts in any case is passed over for its parent. A missing or blank
           // name becomes "unknow". A volume label wins over the folder and loses its trailing
           // spaces.
           Case{"FolderHoldingVideoTs", "", "/discs/movie/", "movie", "movie"},
           Case{"VideoTsItself", "", "/discs/Holiday 2009/video_ts/", "Holiday 2009", "Holiday 2009"},
           Case{"UnsafeCharacters", "", "/discs/Les: \"Films\"/", "Les: \"Films\"", "Les_ _Films_"},
           Case{"NoFolderName", "", "/VIDEO_TS/", "unknow", "unknow"},
           Case{"BlankFolderName", "", "/discs/  /", "unknow", "unknow"},
           Case{"VolumeLabelWins", "MOVIE  ", "/discs/other/", "MOVIE", "MOVIE"},
       }) {
    SCOPED_TRACE(c.name);
    services.set_label("/discs", c.volume_label);
    // The output folder is cleared for each case so that no earlier file triggers the replace
    // question.
    fs::remove_all(settings.output_folder);
    list.clear_source_list();
    list.forget_longest_title();
    list.disc_folder = c.folder;
    TitleTable table;
    table.titles.push_back(title_of(10, {}, {"English AC3 2ch"}));
    table.title_count = 1;
    list.add_title_set(table, std::string(c.folder) + "vts_01_0.ifo", 1);
    EXPECT_EQ(list.disc_label, c.disc_label);
    runner.jobs.clear();
    host.messages.clear();
    // Finished shows that the disc check before converting forms the label the same way it was
    // formed when the disc loaded.
    EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::Finished) << (host.messages.empty() ? "" : host.messages[0]);
    ASSERT_EQ(runner.jobs.size(), 1u);
    EXPECT_EQ(runner.jobs[0].output_path, settings.output_folder + c.file_label + "_Title01.01.mp4");
  }
}

// The engine writes beside the final name; only a good file takes that name, and an earlier file
// of that name goes only after the user said Yes.
TEST_F(QueueFixture, EarlierFileIsReplacedOnlyByAGoodFileAfterYes) {
  struct Case {
    const char* name;
    bool earlier_file;
    int answer;  // to the replace question
    int result;  // the run's
    const char* final_contents;  // "" when no file may be there
    bool asked, ran, failed;
  };
  title(0).checked = 1;
  for (const Case& c : {
           // The cases are: a new file is written; a failed run keeps the earlier file; a No skips
           // the item; a Yes replaces the file; a stopped run still moves what it wrote to the
           // final name; a failed run with no earlier file leaves nothing behind.
           Case{"NewFile", false, kAnswerNo, 2, "run 0", false, true, false},
           Case{"FailedRunKeepsTheEarlierFile", true, kAnswerYes, 3, "earlier", true, true, true},
           Case{"NoKeepsItAndSkips", true, kAnswerNo, 2, "earlier", true, false, false},
           Case{"YesReplaces", true, kAnswerYes, 2, "run 0", true, true, false},
           Case{"StoppedRunKeepsWhatItWrote", true, kAnswerYes, 1, "run 0", true, true, false},
           Case{"FailedNewFileLeavesNothing", false, kAnswerYes, 3, "", false, true, true},
       }) {
    SCOPED_TRACE(c.name);
    fs::remove_all(settings.output_folder);
    fs::create_directories(settings.output_folder);
    // with_slash is needed because the folder may still lack its slash before the run.
    const std::string file = output_file_name(with_slash(settings.output_folder), "MOVIE", 0, 0, 0);
    if (c.earlier_file) std::ofstream(file) << "earlier";
    runner.jobs.clear();
    // jobs is cleared for each case, so every run is call 0 and a written file reads "run 0".
    runner.results = {c.result};
    host.messages.clear();
    host.answer = c.answer;
    const QueueOutcome outcome = queue.RunConversionQueue();
    if (c.result == 1) {
      EXPECT_EQ(outcome, QueueOutcome::Finished) << "a stopped run without a stop request still counts";
    }
    EXPECT_EQ(runner.jobs.size(), c.ran ? 1u : 0u);
    EXPECT_EQ(outcome == QueueOutcome::ItemsFailed, c.failed);
    const std::string question = file + " already exists. Do you want to replace it?|Information|68";
    EXPECT_EQ(!host.messages.empty() && host.messages[0] == question, c.asked);
    if (c.ran) {
      EXPECT_EQ(runner.jobs[0].write_path, partial_file_name(file));
    }
    std::ifstream in(file);
    const std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, c.final_contents);
    EXPECT_FALSE(fs::exists(partial_file_name(file))) << "no half-written file stays";
  }
  // ".part" goes before the extension of the last path component only. A name without an extension
  // gets it at the end, even when the folder name holds a dot.
  EXPECT_EQ(partial_file_name("/out/A_Title01.01.mp4"), "/out/A_Title01.01.part.mp4");
  EXPECT_EQ(partial_file_name("/out.d/name"), "/out.d/name.part");
}

// The output folder removed while an item is written, then made again while the next one runs:
// neither file exists, and the final message says why for each.
TEST_F(QueueFixture, OutputFolderRemovedMidQueueFailsItsItems) {
  title(0).checked = 1;
  title(1).checked = 1;
  chapter(1, 0).checked = 1;
  // Call 0 deletes the folder holding title 1's partial file, so title 1 fails with the folder
  // named as gone. Call 1's marker cannot be made because the folder is missing when Run writes
  // it. The folder is then rebuilt, so title 2 has no file and only the chapter's file is left.
  runner.during = [&](size_t call, ProgressHook, void*) {
    if (call == 0) fs::remove_all(settings.output_folder);
    if (call == 1) fs::create_directories(settings.output_folder);
  };
  EXPECT_EQ(queue.RunConversionQueue(), QueueOutcome::ItemsFailed);
  ASSERT_EQ(runner.jobs.size(), 3u) << "the queue goes on";
  const std::string& folder = settings.output_folder;
  EXPECT_EQ(host.messages, (std::vector<std::string>{
                               std::string(kFailedHeading) + "\n" + folder + "MOVIE_Title01.01.mp4: the output folder " +
                               folder + " is gone\n" + folder +
                               "MOVIE_Title01.02.mp4: the file was not written or cannot be read|Information|64"}));
  EXPECT_TRUE(fs::exists(folder + "MOVIE_Title01.02_Chapter01.mp4"));
  // Only the third item's file is in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(OutputJudgement, RangeStreamsAndIpodLimits) {
  struct Case {
    const char* name;
    OutputFacts facts;
    bool with_audio;
    const char* problem;
    const char* excess;
  };
  // By default the facts describe a good file: 320x240 at 768 kbit/s video and 64 kbit/s audio.
  auto facts = [](int videos, int audios, double seconds, int width = 320, int height = 240, int64_t video = 768'000,
                  int64_t audio = 64'000) {
    OutputFacts f;
    f.readable = true;
    f.video_streams = videos, f.audio_streams = audios, f.seconds = seconds;
    f.width = width, f.height = height, f.video_bit_rate = video, f.audio_bit_rate = audio;
    return f;
  };
  // The range is 60 s to 120 s of the title.
  for (const Case& c : {
           // Against the 60 s range, 59.2 s passes but 61.5 s is reported as too long. 35.7 s is
           // read as cut short, and the time reached is shown as 60 + 35.7 = 95.7 s, printed as
           // 00:01:35. A missing audio stream is only a problem when the title has sound. For the
           // iPod limits, 640x480 at 2500 and 160 kbit/s still passes, while 720 wide, 482 high or
           // higher rates are listed in the excess text.
           Case{"Good", facts(1, 1, 59.2), true, "", ""},
           Case{"Unreadable", OutputFacts{}, true, "the file was not written or cannot be read", ""},
           Case{"NoSound", facts(1, 0, 60), true, "the file holds 1 video and 0 audio streams", ""},
           Case{"TitleWithoutSound", facts(1, 0, 60), false, "", ""},
           Case{"TwoVideos", facts(2, 1, 60), true, "the file holds 2 video and 1 audio streams", ""},
           Case{"CutShort", facts(1, 1, 35.7), true, "the disc could be read only up to 00:01:35", ""},
           Case{"TooLong", facts(1, 1, 61.5), true, "the file lasts 61.5 s instead of 60.0 s", ""},
           Case{"LargestAnIpodPlays", facts(1, 1, 60, 640, 480, 2'500'000, 160'000), true, "", ""},
           Case{"TooWide", facts(1, 1, 60, 720, 480), true, "", "720x480"},
           Case{"TooTall", facts(1, 1, 60, 640, 482), true, "", "640x482"},
           Case{"RatesTooHigh", facts(1, 1, 60, 320, 240, 3'000'000, 192'000), true, "",
                "video 3000 kbit/s, audio 192 kbit/s"},
       }) {
    SCOPED_TRACE(c.name);
    // The problem text and the iPod excess are judged separately, so a file can pass one check and
    // fail the other.
    EXPECT_EQ(output_problem(c.facts, 60, 120, c.with_audio), c.problem);
    EXPECT_EQ(ipod_excess(c.facts), c.excess);
  }
}

TEST_F(QueueFixture, UnmatchedAudioTextKeepsThePreviousChoice) {
  SourceItem& row = title(1);
  row.details->audio_index = 1;
  row.cells[1] = "Deutsch";
  // An audio text that matches none of the row's names leaves the earlier index in place. A
  // matching text sets the index to that name's position.
  queue.AssignOutputNames();
  EXPECT_EQ(row.details->audio_index, 1);
  row.cells[1] = "English AC3 2ch";
  queue.AssignOutputNames();
  EXPECT_EQ(row.details->audio_index, 0);
  // A row without audio names resolves to 0.
  row.popup_lists[kAudioTrackKey].clear();
  row.details->audio_index = 5;
  // With the row's audio list emptied, even a stored index of 5 becomes 0.
  queue.AssignOutputNames();
  EXPECT_EQ(row.details->audio_index, 0);
}

TEST_F(QueueFixture, CancelButtonAsksFirst) {
  host.answer = kAnswerNo;
  // A No answer to the question leaves the queue running and never reaches the engine.
  queue.OnCancelButton();
  EXPECT_FALSE(queue.user_cancelled());
  EXPECT_EQ(runner.cancels, 0);
  host.answer = kAnswerYes;
  queue.OnCancelButton();
  EXPECT_TRUE(queue.user_cancelled());
  EXPECT_EQ(runner.cancels, 1);
  EXPECT_EQ(host.messages.back(), "Are you sure to cancel ripping?|Query|36");
}

TEST(Progress, ArithmeticAndStatusText) {
  struct Case {
    const char* name;
    int64_t frames, total, elapsed_ms;
    int position;
    const char* status;
  };
  for (const Case& c : {
           // The position is the whole percentage and is not capped: 2048 of 1024 gives 200. The
           // shown percentage never falls below 0.10%, even with no frames or a zero total. 1 of
           // 512 shows 0.20% with position 0. The remaining time can go negative once past the
           // total.
           Case{"QuarterAfter50s", 256, 1024, 50'000, 25, "Remain: 00:02:07; Finished: 25.00%"},
           Case{"FirstReportUnderOneSecond", 512, 1024, 400, 50, "Remain: 00:00:00; Finished: 50.00%"},
           Case{"BeforeAnyFrame", 0, 1024, 3'000, 0, "Remain: 00:42:27; Finished: 0.10%"},
           Case{"PastTheTotal", 2048, 1024, 10'000, 200, "Remain: 00:00:-4; Finished: 200.00%"},
           Case{"EmptyRange", 10, 0, 2'000, 0, "Remain: 00:28:18; Finished: 0.10%"},
           Case{"Hours", 1, 512, 10'000, 0, "Remain: 01:12:23; Finished: 0.20%"},
       }) {
    SCOPED_TRACE(c.name);
    // Only the gap between the last two arguments counts as elapsed time, so a 5,000,000 ms base
    // adds nothing.
    const ProgressView v = compute_progress(c.frames, c.total, 5'000'000 + c.elapsed_ms, 5'000'000);
    EXPECT_EQ(v.position, c.position);
    EXPECT_EQ(v.status, c.status);
  }
}

TEST(Progress, ShutDownAndMissingContext) {
  platform::FakeSystemServices services;
  services.fail_shutdown(true);
  ShutDownComputer(services);  // a refused request is not reported
  // A refused shutdown is still counted as one request.
  EXPECT_EQ(services.shutdown_requests(), 1);
  ProgressRecord record{};
  OnConversionProgress(&record, nullptr);  // nothing to update, nothing happens
}

}  // namespace
