/*
 * Tests how a SourceList turns title tables into rows of a SourceTree and how open_disc fills and
 * replaces that list. The list reads the volume label through SystemServices, adds one root row
 * per title long enough to keep and hidden child rows for its chapters, ticks and selects the
 * longest title, and passes that title's limits to a RangeSliderSink. The fakes below stand in for
 * the services, catalogue reader, folder picker and host, and record what they were asked. The
 * tests then check those records along with the rows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dvd/open_disc.h"
#include "dvd/source_list.h"
#include "platform/system_services.h"

namespace {

// The label defaults to "MOVIE". Setting it to "" makes the list name the disc after its folder,
// and nullopt makes open_disc answer NoDisc. Every path passed to volume_label is appended to
// asked.
class LabelServices : public platform::SystemServices {
 public:
  std::optional<std::string> label = std::string("MOVIE");
  std::vector<std::string> asked;
  std::optional<std::string> volume_label(const std::string& path) override {
    asked.push_back(path);
    return label;
  }
  std::optional<uint64_t> free_bytes(const std::string&) override { return std::nullopt; }
  bool request_shutdown() override { return false; }
};

// Every field starts at -1 so a test can tell a value that was never set from a real 0. calls
// counts how often the list pushed limits.
class RecordingSlider : public RangeSliderSink {
 public:
  int calls = 0;
  double lower = -1, upper = -1, low = -1, high = -1;
  void set_limits_and_thumbs(double a, double b, double c, double d) override {
    ++calls;
    lower = a, upper = b, low = c, high = d;
  }
};

// Names are cut to 31 characters by snprintf. Subtitle slot 0 always holds "Exclude Subtitle" and
// the real streams follow from slot 1, so subtitle_count counts only the real streams.
// chapter_count is taken from the chapters vector after it is moved into the title.
TitleInfo make_title(double duration, std::vector<ChapterSpan> chapters, std::vector<const char*> audio,
                     std::vector<const char*> subtitles) {
  TitleInfo t;
  t.duration_seconds = duration;
  t.chapters = std::move(chapters);
  t.chapter_count = static_cast<int32_t>(t.chapters.size());
  t.audio_count = static_cast<int32_t>(audio.size());
  for (size_t i = 0; i < audio.size(); ++i) std::snprintf(t.audio_names[i], 32, "%s", audio[i]);
  t.subtitle_count = static_cast<int32_t>(subtitles.size());
  std::snprintf(t.subtitle_names[0], 32, "Exclude Subtitle");
  for (size_t i = 0; i < subtitles.size(); ++i) std::snprintf(t.subtitle_names[i + 1], 32, "%s", subtitles[i]);
  return t;
}

TitleTable make_table(std::vector<TitleInfo> titles) {
  // title_count is read from titles before they are moved; swapping these two lines would count
  // the moved-from vector.
  TitleTable table;
  table.title_count = static_cast<int32_t>(titles.size());
  table.titles = std::move(titles);
  return table;
}

// next_root returns the node at p and advances p, so the loop stops once p tests false after the
// last root.
std::vector<SourceItem*> roots(const SourceTree& tree) {
  std::vector<SourceItem*> out;
  for (TreePosition p = tree.first_root_position(); p;) out.push_back(SourceTree::item_of(SourceTree::next_root(p)));
  return out;
}

// Walks every child node of the title, including chapter rows that are hidden because the title is
// collapsed.
std::vector<SourceItem*> chapters_of(const SourceItem& title) {
  std::vector<SourceItem*> out;
  for (TreePosition p = SourceTree::first_child_position(title.details->title_node); p;)
    out.push_back(SourceTree::item_of(SourceTree::next_child(p)));
  return out;
}

TEST(SourceList, RowsOfTwoTitleSets) {
  // The trailing spaces must be trimmed from disc_label, and the ':' and '"' must become '_' in
  // each row's file-name label.
  LabelServices services;
  services.label = "MY:DISC\"1  ";
  SourceList list(services);
  RecordingSlider slider;
  list.set_range_slider(&slider);

  // Set 1: a 12 s title with a 0.5 s chapter in the middle, a 0.5 s title (no row).
  list.add_title_set(make_table({make_title(12.7, {{0, 4}, {4, 4.5}, {4.5, 12.7}}, {"en", "fr"}, {}),
                                 make_title(0.5, {{0, 0.5}}, {"en"}, {})}),
                     "/media/MOVIE/VIDEO_TS/vts_01_0.ifo", 1);
  // Set 2: the longest title, one subtitle stream, no audio.
  list.add_title_set(make_table({make_title(3725.9, {{0, 3725.9}}, {}, {"de"})}),
                     "/media/MOVIE/VIDEO_TS/vts_02_0.ifo", 2);

  // The label is asked for the folder that holds the ifo file, with no trailing slash.
  EXPECT_EQ(services.asked.back(), "/media/MOVIE/VIDEO_TS");
  EXPECT_EQ(list.disc_label, "MY:DISC\"1");
  const auto titles = roots(list.tree());
  ASSERT_EQ(titles.size(), 2u);
  // The node count includes hidden chapter nodes. The 0.5 s title and the 0.5 s chapter get none,
  // so 2 titles + 2 chapters of the first + 1 chapter of the second = 5.
  EXPECT_EQ(list.tree().node_count(), 5u);  // two titles, two chapters of the first, one of the second

  const SourceItem& first = *titles[0];
  EXPECT_EQ(first.name, "Title01.01");
  // 12.7 s is cut down to 00:00:12, not rounded. The first audio track fills the cell. A title
  // with no subtitle stream shows "No Subtitle" with an empty popup.
  EXPECT_EQ(first.cells, (std::vector<std::string>{"00:00:00 <-> 00:00:12", "en", "No Subtitle"}));
  EXPECT_TRUE(first.details->subtitle_names.empty());
  EXPECT_TRUE(first.popup_lists.at(kSubtitleKey).empty());
  EXPECT_EQ(first.popup_lists.at(kAudioTrackKey), (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(first.cell_kinds.at(kAudioTrackKey), kPopupCell);
  EXPECT_EQ(first.cell_kinds.at(kSubtitleKey), kPopupCell);
  EXPECT_EQ(first.details->label, "MY_DISC_1");
  EXPECT_EQ(first.details->ifo_path, "/media/MOVIE/VIDEO_TS/vts_01_0.ifo");
  EXPECT_EQ(first.chapter_index, -1);
  EXPECT_EQ(first.image, 1);
  // The tick goes to the longest title across all title sets, not per set.
  EXPECT_EQ(first.checked, 0) << "the longer title of set 2 took the tick";

  const auto chapters = chapters_of(first);
  ASSERT_EQ(chapters.size(), 2u) << "the 0.5 s chapter has no row";
  EXPECT_EQ(chapters[0]->name, "Chapter 01");
  // Skipped chapters keep their numbering: the third chapter stays "Chapter 03", with the 0-based
  // chapter_index 2. Title rows use image 1 and chapter rows use image 2.
  EXPECT_EQ(chapters[1]->name, "Chapter 03");
  EXPECT_EQ(chapters[1]->chapter_index, 2);
  EXPECT_EQ(chapters[1]->cells[0], "00:00:04 <-> 00:00:12");
  EXPECT_EQ(chapters[1]->image, 2);
  EXPECT_DOUBLE_EQ(chapters[1]->start_seconds, 4.5);
  EXPECT_DOUBLE_EQ(chapters[1]->details->duration_seconds, 12.7);
  EXPECT_EQ(chapters[1]->details->title_node, first.details->title_node);
  // Each chapter row has its own details object, which points at the same title_node as its title.
  EXPECT_NE(chapters[1]->details.get(), first.details.get()) << "each row owns its details";
  // row -1 marks a node that is not shown; chapters stay hidden until their title is expanded.
  EXPECT_EQ(first.details->title_node->children[1]->row, -1) << "chapters start hidden";
  EXPECT_TRUE(first.details->title_node->collapsed);

  const SourceItem& second = *titles[1];
  EXPECT_EQ(second.name, "Title02.01");
  // The title set passed as 2 is stored as index 1, but its row name uses the 1-based "02".
  EXPECT_EQ(second.title_set_index, 1);
  EXPECT_EQ(second.details->title_index, 0);
  // 3725.9 s is 1 h 2 min 5 s. A title with subtitle streams shows "Exclude Subtitle", which also
  // heads its popup list.
  EXPECT_EQ(second.cells, (std::vector<std::string>{"00:00:00 <-> 01:02:05", "No Audio Track", "Exclude Subtitle"}));
  EXPECT_EQ(second.popup_lists.at(kSubtitleKey), (std::vector<std::string>{"Exclude Subtitle", "de"}));
  EXPECT_EQ(second.checked, 1);
  // Row 1 is the second title, because the first title's chapter rows are hidden.
  EXPECT_EQ(list.tree().selected_row(), 1);
  EXPECT_EQ(list.tree().node_at_row(1), second.details->title_node);
  // The slider spans the ticked title, from 0 to its whole duration, with the high thumb at the
  // end.
  EXPECT_EQ(slider.upper, 3725.9);
  EXPECT_EQ(slider.high, 3725.9);
  EXPECT_EQ(slider.lower, 0.0);
}

TEST(SourceList, FirstOfEquallyLongTitlesKeepsTheTick) {
  LabelServices services;
  SourceList list(services);
  // Titles without chapters still get rows. The two 9 s titles tie, and only a strictly longer
  // title takes the tick, so index 1 keeps it.
  list.add_title_set(make_table({make_title(5, {}, {"en"}, {}), make_title(9, {}, {}, {}), make_title(9, {}, {}, {})}),
                     "/d/vts_01_0.ifo", 1);
  const auto titles = roots(list.tree());
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0]->checked, 0);
  EXPECT_EQ(titles[1]->checked, 1);
  EXPECT_EQ(titles[2]->checked, 0);
  EXPECT_EQ(list.tree().selected_row(), 1);
}

TEST(SourceList, LabelsAndTimeTexts) {
  struct Case { std::string volume; std::string recorded; std::string safe; };
  for (const Case& c : {Case{"", "unknow", "unknow"}, Case{"  ", "unknow", "unknow"},
                        Case{"A?B\"C\\D/E*F:G<H>I|J", "A?B\"C\\D/E*F:G<H>I|J", "A_B_C_D_E_F_G_H_I_J"},
                        Case{"MOVIE \t", "MOVIE", "MOVIE"}}) {
    EXPECT_EQ(recorded_label(c.volume), c.recorded) << c.volume;
    EXPECT_EQ(file_name_safe_label(recorded_label(c.volume)), c.safe) << c.volume;
  }
  struct Time { double seconds; const char* text; };
  // Seconds are truncated (59.99 gives 00:00:59). Hours are not limited to two digits: 360062 s is
  // 100 h 1 min 2 s.
  for (const Time& t : {Time{0, "00:00:00"}, Time{59.99, "00:00:59"}, Time{3661, "01:01:01"},
                        Time{360000 + 62, "100:01:02"}})
    EXPECT_EQ(time_text(t.seconds), t.text) << t.seconds;
  EXPECT_EQ(title_row_name(1, 3), "Title01.03");
  // The set number is padded to two digits. with_trailing_slash gives the same text whether or not
  // the slash is already there.
  EXPECT_EQ(title_set_ifo_path("/d/", 10), "/d/vts_10_0.ifo");
  EXPECT_EQ(with_trailing_slash("/d"), with_trailing_slash("/d/"));
}

TEST(SourceTree, ExpandCollapseAndSelectionFollowRows) {
  SourceTree tree;
  TreeNode* a = tree.insert_root(nullptr);
  TreeNode* a1 = tree.insert_child(a, nullptr, false);
  TreeNode* a2 = tree.insert_child(a, nullptr, false);
  TreeNode* b = tree.insert_root(nullptr);
  // Children of a collapsed root take no row, so b is shown at row 1.
  EXPECT_EQ(tree.shown_row_count(), 2u);
  EXPECT_EQ(b->row, 1);
  tree.select_node(b);
  // expand_node returns the number of rows it revealed. The rows after them, and the selection
  // with them, move down by that number.
  EXPECT_EQ(tree.expand_node(a), 2);
  EXPECT_EQ(tree.node_at_row(1), a1);
  EXPECT_EQ(tree.node_at_row(2), a2);
  EXPECT_EQ(b->row, 3);
  EXPECT_EQ(tree.selected_row(), 3) << "the selection follows its node";
  EXPECT_EQ(a1->indent, 2);
  EXPECT_EQ(SourceTree::parent_of(a2), a);
  EXPECT_TRUE(SourceTree::is_root(b));
  EXPECT_FALSE(SourceTree::is_root(a2));
  tree.select_node(a2);
  // Collapsing hides a2 (row -1) and clears the selection that was on it. Rows past the last shown
  // one give nullptr.
  tree.collapse_node(a);
  EXPECT_EQ(a2->row, -1);
  EXPECT_EQ(tree.selected_row(), -1) << "a hidden row cannot stay selected";
  EXPECT_EQ(tree.node_at_row(1), b);
  EXPECT_EQ(tree.node_at_row(2), nullptr);
  tree.clear();
  EXPECT_EQ(tree.node_count(), 0u);
  EXPECT_EQ(tree.node_at_row(0), nullptr);
}

// open_disc over a made-up reader library, a picker and a host that record what they were asked.
class FakeReader : public DiscCatalogueReader {
 public:
  // One table per title set. load_catalogue copies the table of the set last connected, so
  // connect_title_set must come first: with connected still -1, the cast gives a huge index and
  // at() throws.
  std::vector<TitleTable> sets;
  std::string opened;
  int connected = -1;
  void open(const std::string& folder) override { opened = folder; }
  int title_set_count() override { return static_cast<int>(sets.size()); }
  void connect_title_set(int index) override { connected = index; }
  void load_catalogue(TitleTable& table) override { table = sets.at(static_cast<size_t>(connected)); }
};

// An empty answer plays the user cancelling the dialog. title keeps the caption the picker was
// shown.
class FakePicker : public platform::FolderPicker {
 public:
  std::optional<std::string> answer;
  std::string title;
  std::optional<std::string> choose_folder(const std::string& t, const std::string&) override {
    title = t;
    return answer;
  }
};

// Each message is stored as text|caption|flags, and every box is answered with kAnswerOk. shown
// and closed count the loading notices.
class FakeHost : public OpenDiscHost {
 public:
  std::vector<std::string> messages;
  int shown = 0, closed = 0;
  int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    messages.push_back(text + "|" + caption + "|" + std::to_string(flags));
    return kAnswerOk;
  }
  void ShowLoadingNotice() override { ++shown; }
  void CloseLoadingNotice() override { ++closed; }
};

// services is declared before list, so it is built before list receives it in its constructor.
struct OpenFixture : ::testing::Test {
  LabelServices services;
  SourceList list{services};
  FakeReader reader;
  FakePicker picker;
  FakeHost host;
  OpenDiscResult open(std::optional<std::string> folder) {
    picker.answer = std::move(folder);
    // Sets the picker's answer, then runs open_disc once with all the fakes.
    return open_disc(list, picker, host, services, reader);
  }
};

TEST_F(OpenFixture, LoadsEveryTitleSetAndReplacesThePreviousDisc) {
  reader.sets.push_back(make_table({make_title(5, {}, {"en"}, {})}));
  // A set without titles still uses up its index, so the third set is named Title03.01 and points
  // at vts_03_0.ifo.
  reader.sets.push_back(TitleTable{});  // a set without titles adds nothing, the next still loads
  reader.sets.push_back(make_table({make_title(9, {{0, 4}, {4, 9}}, {"en"}, {})}));
  ASSERT_EQ(open("/discs/one"), OpenDiscResult::Loaded);
  EXPECT_EQ(picker.title, "Open DVD Movie from DVD ROM or hard disk");
  // The chosen folder gets a trailing slash before the reader opens it and before it is stored in
  // disc_folder.
  EXPECT_EQ(reader.opened, "/discs/one/");
  EXPECT_EQ(list.disc_folder, "/discs/one/");
  EXPECT_EQ(host.shown, 1);
  EXPECT_EQ(host.closed, 1);
  EXPECT_TRUE(host.messages.empty());
  auto titles = roots(list.tree());
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1]->name, "Title03.01");
  EXPECT_EQ(titles[1]->details->ifo_path, "/discs/one/vts_03_0.ifo");
  EXPECT_EQ(titles[1]->checked, 1);

  // Same label, same folder: already loaded, nothing touched.
  EXPECT_EQ(open("/discs/one/"), OpenDiscResult::AlreadyLoaded);
  // The folder differs only by its trailing slash, so it counts as the same. No loading notice is
  // shown, and the 4 nodes (two titles, two chapters of the 9 s one) stay.
  EXPECT_EQ(list.tree().node_count(), 4u);
  EXPECT_EQ(host.shown, 1);

  // Same label in another folder (many discs on one labelled disk): reloads.
  reader.sets = {make_table({make_title(7, {}, {}, {})})};
  EXPECT_EQ(open("/discs/two"), OpenDiscResult::Loaded);
  titles = roots(list.tree());
  ASSERT_EQ(titles.size(), 1u);
  // Reloading clears the tree first rather than appending, and the tick and selection are worked
  // out again.
  EXPECT_EQ(list.tree().node_count(), 1u) << "nothing of the previous disc is left";
  EXPECT_EQ(titles[0]->checked, 1) << "the longest title is found afresh";
  EXPECT_EQ(list.tree().selected_row(), 0);
}

TEST_F(OpenFixture, UnlabelledVolumeReloadsEveryTime) {
  // An empty label never counts as already loaded, so each open reloads. The node count staying at
  // 1 shows the second load replaced the first.
  services.label = "";
  reader.sets.push_back(make_table({make_title(5, {}, {"en"}, {})}));
  EXPECT_EQ(open("/discs/one"), OpenDiscResult::Loaded);
  EXPECT_EQ(list.disc_label, "one") << "named after the folder holding VIDEO_TS";
  EXPECT_EQ(open("/discs/one"), OpenDiscResult::Loaded);
  EXPECT_EQ(host.shown, 2);
  EXPECT_EQ(list.tree().node_count(), 1u);
}

TEST_F(OpenFixture, RefusalsKeepThePreviousList) {
  reader.sets.push_back(make_table({make_title(5, {}, {"en"}, {})}));
  ASSERT_EQ(open("/discs/one"), OpenDiscResult::Loaded);
  reader.sets.clear();

  // Cancelling shows no message. The relative path and the missing label each show one box, and
  // none of these refusals shows the loading notice or clears the list.
  EXPECT_EQ(open(std::nullopt), OpenDiscResult::Cancelled);
  EXPECT_EQ(open("relative/folder"), OpenDiscResult::InvalidPath);
  services.label = std::nullopt;
  EXPECT_EQ(open("/discs/gone"), OpenDiscResult::NoDisc);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Invalid path or movie|Information|64",
                                                      "Please close the DVD-Rom.|Information|64"}));
  EXPECT_EQ(list.tree().node_count(), 1u);
  EXPECT_EQ(list.disc_folder, "/discs/one/");
  EXPECT_EQ(host.shown, 1);
}

}  // namespace
