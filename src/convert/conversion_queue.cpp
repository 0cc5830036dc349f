/*
 * Runs a queue of DVD title and chapter conversions. RunConversionQueue checks the disc, the
 * output folder and the free space, names every row's output file, then calls ConvertItem for each
 * ticked title row and then for its ticked chapter rows. ConvertItem builds an ItemJob and has the
 * JobRunner write it under a partial name. judge_item then decides whether that file is good,
 * place_file gives a good file its final name, and an ItemResult is recorded. converting_,
 * queue_running_ and user_cancel_ are shared with RequestStop, which can run while an item is in
 * progress, and the loop checks user_cancel_ after every item before final_report turns the
 * results into one message.
 */
#include "convert/conversion_queue.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>

#include "convert/conversion_settings.h"
#include "convert/output_check.h"
#include "convert/progress.h"
#include "convert/queue_host.h"
#include "dvd/open_disc.h"
#include "dvd/source_list.h"
#include "platform/system_services.h"

namespace convert {

// Builds the final path; set and title are shown from 1 and zero-padded to two digits. Example:
// folder "/out/", label "A", set 0, title 1, chapter 3 gives "/out/A_Title01.02_Chapter03.mp4",
// and chapter 0 gives "/out/A_Title01.02.mp4". The folder must already end in a slash, which
// RunConversionQueue ensures.
std::string output_file_name(const std::string& folder, const std::string& label, int title_set_index,
                             int title_index, int chapter_number) {
  char name[64];
  if (chapter_number > 0)
    std::snprintf(name, sizeof name, "_Title%.2d.%.2d_Chapter%.2d", title_set_index + 1, title_index + 1,
                  chapter_number);
  else
    std::snprintf(name, sizeof name, "_Title%.2d.%.2d", title_set_index + 1, title_index + 1);
  return folder + label + name + ".mp4";
}

// %2d pads the chapter with a space, not a zero, so chapter_index 2 of set 0, title 0 reads
// "Chapter 3 in Title01.01".
std::string item_text(bool whole_title, int chapter_index, int title_set_index, int title_index) {
  char text[64];
  if (whole_title)
    std::snprintf(text, sizeof text, "entire Title%.2d.%.2d", title_set_index + 1, title_index + 1);
  else
    std::snprintf(text, sizeof text, "Chapter%2d in Title%.2d.%.2d", chapter_index + 1, title_set_index + 1,
                  title_index + 1);
  return text;
}

std::string partial_file_name(const std::string& output_path) {
  const size_t slash = output_path.find_last_of('/');
  const size_t dot = output_path.find_last_of('.');
  // A dot inside a folder name, or no dot at all, means there is no extension. So "/out/v.1/movie"
  // gives "/out/v.1/movie.part", while "/out/a.mp4" gives "/out/a.part.mp4".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return output_path + ".part";
  return output_path.substr(0, dot) + ".part" + output_path.substr(dot);
}

int EnsureFolder(const std::string& path) {
  std::string folder = path;
  // Dropping the trailing slash lets stat and mkdir see the folder itself, and lets the recursion
  // split on the last real separator.
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return -1;
  struct stat st;
  // Anything already at the path ends the climb, folder or not; CheckFolder later tells which it
  // is.
  if (stat(folder.c_str(), &st) == 0) return -1;
  const size_t slash = folder.find_last_of('/');
  // A path with no slash at all is never created.
  if (slash == std::string::npos) return -1;
  // The parent's result is ignored because it is -1 both when the parent existed and when it
  // failed; the mkdir below reports the real outcome for this level.
  if (slash > 0) EnsureFolder(folder.substr(0, slash));
  return mkdir(folder.c_str(), 0777) == 0 ? 0 : -1;
}

int CheckFolder(const std::string& path) {
  struct stat st;
  // ENOENT and ENOTDIR both mean nothing is there (a missing part, or a file where a folder is
  // expected). Any other error means the path could not be examined.
  if (stat(path.c_str(), &st) != 0) return (errno == ENOENT || errno == ENOTDIR) ? 0 : -1;
  return S_ISDIR(st.st_mode) ? 2 : 1;
}

// clock and probe start as the real process clock and probe_output; tests assign their own
// afterwards.
ConversionQueue::ConversionQueue(SourceList& list, ConversionSettings& settings, JobRunner& runner,
                                 platform::SystemServices& services, QueueHost& host)
    : clock(process_clock_ms),
      probe(probe_output),
      list_(list),
      settings_(settings),
      runner_(runner),
      services_(services),
      host_(host) {}

// Shows the reason and yields Refused, so each check can simply return refuse(...).
QueueOutcome ConversionQueue::refuse(const std::string& text) {
  host_.ShowMessageBox(text, "Information", kMbInformation);
  return QueueOutcome::Refused;
}

// The disc in the drive must still be the one the rows were made from.
bool ConversionQueue::disc_unchanged() {
  // No volume label means no disc can be read at the loaded folder.
  const std::optional<std::string> volume = services_.volume_label(list_.disc_folder);
  if (!volume) {
    refuse(kNoDiscText);
    return false;
  }
  // The label is rebuilt from the current volume and compared with the one stored when the list
  // was loaded.
  if (disc_label_for(*volume, list_.disc_folder) != list_.disc_label) {
    refuse(kChangedDiscText);
    return false;
  }
  return true;
}

bool ConversionQueue::any_ticked() const {
  const SourceTree& tree = list_.tree();
  // The loops have no step of their own: next_root and next_child return the node and move the
  // position on.
  for (TreePosition p = tree.first_root_position(); p;) {
    const TreeNode* title = SourceTree::next_root(p);
    if (title->item->checked) return true;
    for (TreePosition c = SourceTree::first_child_position(title); c;)
      if (SourceTree::next_child(c)->item->checked) return true;
  }
  return false;
}

QueueOutcome ConversionQueue::RunConversionQueue() {
  // The engine runs one file at a time; a second start from a restored window is refused, also
  // after a cancel while the stopped item is still draining (the converting flag is clear then).
  if (converting_ || queue_running_) return QueueOutcome::NotStarted;
  if (list_.tree().node_count() == 0) return QueueOutcome::NotStarted;
  if (!disc_unchanged()) return QueueOutcome::Refused;
  // This runs before the ticked check, so pressing Start with nothing ticked still stops a
  // preview.
  if (!host_.PreviewStopped()) host_.StopPreview();
  if (!any_ticked()) return QueueOutcome::NotStarted;

  // An empty folder (possible through the settings file) would become the root folder.
  if (settings_.output_folder.empty()) return refuse(" is invalid directory!");
  // The slash is added to the settings themselves, so the output names built below and any later
  // save use it.
  if (settings_.output_folder.back() != '/') settings_.output_folder += '/';
  const std::string folder = settings_.output_folder;
  // Its result is not used; CheckFolder below decides whether a usable folder is there.
  EnsureFolder(folder);
  // A folder the user cannot write to would fail every item one after another.
  if (CheckFolder(folder) != 2 || access(folder.c_str(), W_OK | X_OK) != 0)
    return refuse(folder + " is invalid directory!");
  // Only 0 (too little space, message already shown) refuses; -1, free space unknown, lets the
  // queue run.
  if (CheckFreeSpace(folder) == 0) return QueueOutcome::Refused;
  // Every row gets its name before anything runs, ticked or not.
  AssignOutputNames();

  results_.clear();
  queue_running_ = true;
  // RequestStop may clear converting_ during an item. queue_running_ stays set until the loop
  // ends, and that flag is what refuses a second start in between.
  converting_ = 1;
  user_cancel_ = 0;
  const SourceTree& tree = list_.tree();
  // Each title row is converted whole before its chapter rows, and a cancel during any item ends
  // both loops.
  for (TreePosition p = tree.first_root_position(); p && !user_cancel_;) {
    TreeNode* title = SourceTree::next_root(p);
    if (title->item->checked) ConvertItem(*title->item, true);
    if (user_cancel_) break;
    for (TreePosition c = SourceTree::first_child_position(title); c;) {
      TreeNode* chapter = SourceTree::next_child(c);
      if (chapter->item->checked) ConvertItem(*chapter->item, false);
      if (user_cancel_) break;
    }
  }
  converting_ = 0;
  queue_running_ = false;

  // A cancelled queue gets neither the shutdown nor the final message.
  if (user_cancel_) return QueueOutcome::Cancelled;
  // Shutdown is requested before the final message is shown.
  if (settings_.shutdown_when_done) ShutDownComputer(services_);
  final_report();
  // Only a recorded problem counts as a failure; skipped blocks or an iPod excess alone still give
  // Finished.
  for (const ItemResult& r : results_)
    if (!r.problem.empty()) return QueueOutcome::ItemsFailed;
  return QueueOutcome::Finished;
}

// "Finished" only when every file is right; otherwise the message names each file that failed
// (with why), that lost damaged parts of the disc, or that a video iPod cannot play, so a failure
// is never reported as a success.
void ConversionQueue::final_report() {
  // A result goes to failed when it has a problem, otherwise to damaged when blocks were skipped.
  // The iPod list is filled independently, so one file can appear in two sections.
  std::string failed, too_large, damaged;
  for (const ItemResult& r : results_) {
    // Example: 12 skipped blocks give "12 damaged blocks of the disc skipped".
    const std::string blocks =
        r.skipped_blocks > 0 ? std::to_string(r.skipped_blocks) + " damaged blocks of the disc skipped" : "";
    if (!r.problem.empty())
      failed += "\n" + r.output_path + ": " + r.problem + (blocks.empty() ? "" : " (" + blocks + ")");
    else if (!blocks.empty())
      damaged += "\n" + r.output_path + " (" + blocks + ")";
    if (!r.ipod_excess.empty()) too_large += "\n" + r.output_path + " (" + r.ipod_excess + ")";
  }
  if (failed.empty() && too_large.empty() && damaged.empty()) {
    host_.ShowMessageBox(kFinishedText, "Successful", kMbInformation);
    return;
  }
  std::string text;
  auto section = [&](const char* heading, const std::string& lines) {
    // A blank line separates the sections, and empty ones are left out. The order is failed,
    // damaged, then too large.
    if (!lines.empty()) text += (text.empty() ? "" : "\n\n") + std::string(heading) + lines;
  };
  section(kFailedHeading, failed);
  section(kDamagedHeading, damaged);
  section(kTooLargeHeading, too_large);
  host_.ShowMessageBox(text, "Information", kMbInformation);
}

namespace {

// The position of `text` in `names`; without a match the index stays; an empty list gives 0.
void resolve_choice(const std::vector<std::string>& names, const std::string& text, int32_t& index) {
  if (names.empty()) {
    index = 0;
    return;
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == text) {
      index = static_cast<int32_t>(i);
      return;
    }
}

// Cells 1 and 2 hold the audio and subtitle texts shown in the row; a missing cell compares as
// empty text. Each index becomes that text's position in the row's popup list for its key.
void resolve_choices(SourceItem& item) {
  auto list_of = [&](int key) -> const std::vector<std::string>& {
    static const std::vector<std::string> none;
    auto it = item.popup_lists.find(key);
    return it == item.popup_lists.end() ? none : it->second;
  };
  auto cell = [&](size_t i) { return i < item.cells.size() ? item.cells[i] : std::string(); };
  resolve_choice(list_of(kAudioTrackKey), cell(1), item.details->audio_index);
  resolve_choice(list_of(kSubtitleKey), cell(2), item.details->subtitle_index);
}

}  // namespace

// Paths are set even on unticked rows, and update_row runs for every row, including rows without
// details.
void ConversionQueue::AssignOutputNames() {
  SourceTree& tree = list_.tree();
  for (TreePosition p = tree.first_root_position(); p;) {
    TreeNode* title = SourceTree::next_root(p);
    if (SourceDetails* d = title->item->details.get()) {
      resolve_choices(*title->item);
      d->output_path = output_file_name(settings_.output_folder, d->label, d->title_set_index, d->title_index, 0);
    }
    tree.update_row(title, true);
    for (TreePosition c = SourceTree::first_child_position(title); c;) {
      TreeNode* chapter = SourceTree::next_child(c);
      if (SourceDetails* d = chapter->item->details.get()) {
        resolve_choices(*chapter->item);
        // chapter_index counts from 0 and the file name's chapter from 1, so index 2 gives
        // "_Chapter03".
        d->output_path = output_file_name(settings_.output_folder, d->label, d->title_set_index, d->title_index,
                                          chapter->item->chapter_index + 1);
      }
      tree.update_row(chapter, true);
    }
  }
}

int ConversionQueue::ConvertItem(SourceItem& item, bool whole_title) {
  if (!item.details) return 0;  // a row that names no part of a disc has nothing to convert
  const SourceDetails& details = *item.details;
  // Whether a file was there is decided once, before the run; place_file uses it to choose between
  // overwriting and refusing to overwrite.
  const bool replace = access(details.output_path.c_str(), F_OK) == 0;
  if (replace && !may_replace(details.output_path)) {
    // A kept file leaves no entry in results_, so it counts neither as failed nor as done.
    kept_files_.push_back(details.output_path);
    return 0;
  }
  // The expected frame count drives the progress bar: a 120.0 s range at 25 frames per second
  // gives 3000. The start time is taken just before the run for the elapsed-time figures.
  item_total_frames_ = static_cast<int64_t>((item.end_seconds - item.start_seconds) * settings_.frames_per_second);
  item_start_ms_ = clock();

  ItemJob job;
  job.start_seconds = item.start_seconds;
  job.end_seconds = item.end_seconds;
  job.source_path = list_.disc_folder;
  job.output_path = details.output_path;
  job.write_path = partial_file_name(details.output_path);
  job.audio_index = details.audio_index;
  job.subtitle_index = details.subtitle_index;
  job.title_set_param = details.title_index;
  job.title_param = details.title_set_index;
  // The frame server serves square pixels at the title's own shape; declaring any other aspect
  // would squeeze or stretch the picture. The setting speaks only for a disc that states none.
  job.aspect_text = details.display_aspect.empty() ? kAspects[settings_.aspect_index == 0 ? 0 : 1]
                                                   : details.display_aspect;
  job.width = settings_.width;
  job.height = settings_.height;
  job.volume_percent = settings_.volume_percent;
  job.video_kbps = settings_.video_kbps;
  job.audio_kbps = settings_.audio_kbps;
  job.frame_rate_index = settings_.frame_rate_index;
  job.channels = settings_.channels;

  host_.OpenProgress("Converting " + item_text(whole_title, item.chapter_index, details.title_set_index,
                                               details.title_index) + " ...");
  // Run returns only when the job ends. Progress arrives through OnConversionProgress with this as
  // context, and RequestStop can be entered meanwhile.
  const int result = runner_.Run(job, OnConversionProgress, this);
  host_.CloseProgress();
  ItemResult done;
  done.output_path = details.output_path;
  done.result = result;
  done.skipped_blocks = runner_.skipped_blocks();
  // with_audio is whether the source lists any audio names.
  done.problem = judge_item(job, result, !details.audio_names.empty(), &done.ipod_excess);
  if (done.problem.empty()) {
    const std::optional<std::string> placed = place_file(job.write_path, job.output_path, replace);
    // place_file has already deleted the partial file here, and no result is recorded.
    if (!placed) return result;  // the user kept the file that appeared meanwhile
    // A rename failure becomes the item's problem; an empty text means the file is in place.
    done.problem = *placed;
  } else {
    ::unlink(job.write_path.c_str());
  }
  results_.push_back(done);
  return result;
}

bool ConversionQueue::may_replace(const std::string& path) {
  std::string text = kReplaceQuestion;  // a path of any length, so no fixed buffer
  // The first "%s" is replaced by the path.
  text.replace(text.find("%s"), 2, path);
  // Only a Yes answer allows replacing; any other answer keeps the file.
  return host_.ShowMessageBox(text, "Information", kMbInfoYesNo) == kAnswerYes;
}

namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // A bare file name lives in the current folder: "a.mp4" gives "./", and "/out/a.mp4" gives
  // "/out/".
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

}  // namespace

// The file written under the temporary name is the item's file only when it is good: a finished
// run whose file holds the whole range, or a stopped one that the engine closed properly.
std::string ConversionQueue::judge_item(const ItemJob& job, int result, bool with_audio, std::string* excess) {
  // A vanished output folder is checked first, so its message wins over the engine's error and the
  // result code.
  const std::string folder = folder_of(job.output_path);
  if (CheckFolder(folder) != 2) return "the output folder " + folder + " is gone";
  if (const std::string why = runner_.last_error(); !why.empty()) return why;
  // Only 1 (stopped) and 2 (written) can leave a usable file.
  if (result != 1 && result != 2) return "the conversion failed";
  const OutputFacts facts = probe(job.write_path);
  // A stopped run is kept when its file has at least one video stream; its time range is not
  // checked.
  if (result == 1) return facts.video_streams > 0 ? "" : "the conversion was stopped before anything was written";
  const std::string problem = output_problem(facts, job.start_seconds, job.end_seconds, with_audio);
  // iPod limits are checked only on a file with no problem.
  if (problem.empty()) *excess = ipod_excess(facts);
  return problem;
}

// Gives a good file its final name; whatever was there is replaced only with the user's consent.
std::optional<std::string> ConversionQueue::place_file(const std::string& partial, const std::string& path,
                                                       bool replace) {
  // A file that appeared under the final name while the item ran was not offered for replacing.
  int renamed = replace ? ::rename(partial.c_str(), path.c_str())
                        : ::renameat2(AT_FDCWD, partial.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
  // After this existence check, a file found under the name sets errno to EEXIST, so it joins the
  // question below. The check and the rename are two separate steps.
  if (renamed != 0 && !replace && errno == EINVAL) {  // a filesystem that cannot refuse to replace
    renamed = access(path.c_str(), F_OK) == 0 ? (errno = EEXIST, -1) : ::rename(partial.c_str(), path.c_str());
  }
  // EEXIST comes from RENAME_NOREPLACE or from the check above. Declining deletes the new file and
  // keeps the existing one.
  if (renamed != 0 && errno == EEXIST) {
    if (!may_replace(path)) {
      ::unlink(partial.c_str());
      kept_files_.push_back(path);
      return std::nullopt;
    }
    // After a Yes, a plain rename overwrites.
    renamed = ::rename(partial.c_str(), path.c_str());
  }
  if (renamed == 0) return "";
  // errno is saved first because unlink and CheckFolder can change it.
  const int error = errno;
  ::unlink(partial.c_str());
  const std::string folder = folder_of(path);
  // A missing folder explains the failure better than the rename's own error.
  if (CheckFolder(folder) != 2) return "the output folder " + folder + " is gone";
  return std::string("the file cannot be saved under its name (") + std::strerror(error) + ")";
}

int ConversionQueue::EstimateNeededMB() {
  int64_t needed = 0;
  // Total rate in kbps is channels times the audio rate plus the video rate. kbps × seconds / 8192
  // gives MB (8 bits per byte, 1024 KB per MB): 2×128+768 = 1024 kbps for 60 s gives 61440/8192 =
  // 7 MB after truncation.
  const double rate = static_cast<double>(settings_.channels) * settings_.audio_kbps + settings_.video_kbps;
  auto add = [&](const SourceItem& item) {
    // Title and chapter rows are each counted when ticked, matching the queue, which converts
    // both.
    if (item.checked) needed += static_cast<int64_t>(rate * (item.end_seconds - item.start_seconds) / 8192);
  };
  const SourceTree& tree = list_.tree();
  for (TreePosition p = tree.first_root_position(); p;) {
    const TreeNode* title = SourceTree::next_root(p);
    add(*title->item);
    for (TreePosition c = SourceTree::first_child_position(title); c;) add(*SourceTree::next_child(c)->item);
  }
  // The total is capped at INT32_MAX to fit needed_mb_.
  needed_mb_ = static_cast<int32_t>(std::min<int64_t>(needed, INT32_MAX));
  return needed_mb_;
}

int ConversionQueue::CheckFreeSpace(const std::string& folder) {
  EstimateNeededMB();
  const std::optional<uint64_t> free = services_.free_bytes(folder);
  // Unknown free space returns -1 without a message.
  if (!free) return -1;
  const auto free_mb = static_cast<int64_t>(std::min<uint64_t>(*free / 1024 / 1024, INT64_MAX));
  if (free_mb > needed_mb_) return 1;  // equal is not enough
  char text[128];
  std::snprintf(text, sizeof text, "Free space should be over %dMb.Please change the output folder.", needed_mb_);
  host_.ShowMessageBox(text, "Information", kMbInformation);
  return 0;
}

void ConversionQueue::RequestStop() {
  // The flags change before Cancel, so the queue loop sees the cancel as soon as Run returns;
  // queue_running_ is left set.
  user_cancel_ = 1;
  converting_ = 0;
  runner_.Cancel();
}

void ConversionQueue::OnCancelButton() {
  // Any answer other than Yes lets the item continue.
  if (host_.ShowMessageBox(kCancelQuestion, "Query", kMbQuestionYesNo) == kAnswerYes) RequestStop();
}

void ConversionQueue::OnProgress(const ProgressRecord& record) {
  // Position and status come from frames done against item_total_frames_ and the time since
  // item_start_ms_, both set in ConvertItem.
  const ProgressView view = compute_progress(record.frames, item_total_frames_, clock(), item_start_ms_);
  host_.UpdateProgress(view.position, view.status);
}

}  // namespace convert
