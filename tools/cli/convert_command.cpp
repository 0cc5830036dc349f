/*
 * Parses the convert command line, opens the disc into a SourceList, ticks the rows and picks the
 * streams the options name, then runs a ConversionQueue over the ticked rows and turns its outcome
 * into an exit status. Every bad option value or unknown row is thrown by the helpers as a
 * UsageError, which convert_command catches in one place before any conversion starts.
 * running_queue is the state that convert_command and pump share: it points at the queue only
 * while RunConversionQueue runs, so a Ctrl-C seen by the engine's message pump can stop that
 * queue. Settings start from the saved file and the options change them for this run; they are
 * written back only with --save-settings.
 */
#include <cstdio>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/disc_session.h"
#include "cli/engine_log.h"
#include "cli/interrupt.h"
#include "cli/shutdown_countdown.h"
#include "cli/terminal_host.h"
#include "convert/conversion_job.h"
#include "convert/conversion_queue.h"
#include "convert/conversion_queue_job.h"
#include "convert/conversion_settings.h"
#include "frameserver/frame_server.h"
#include "iPod/engine.h"
#include "platform/system_services.h"

namespace cli {
namespace {

// Printed after the error message whenever the command line itself cannot be used.
constexpr const char* kConvertUsage =
    "usage: dorvane-cli convert <disc> [--title S.T]... [--chapter S.T.C]... [--range S.T:from-to]... [options]\n"
    "Try 'dorvane-cli convert --help' for the options and what their numbers mean.\n";

// Thrown by any helper below; because all of them run before the queue is built, one bad name or
// value means nothing at all is converted.
struct UsageError {
  std::string message;
};

// Non-null only between just before the message pump is installed and just after it is removed, so
// pump never reaches a queue that has gone.
convert::ConversionQueue* running_queue = nullptr;

// After every packet of the engine: a Ctrl-C seen here takes the cancel path on this thread.
void pump() {
  // A stop is requested only while a queue exists and reports that it is converting; an interrupt
  // seen at any other time does nothing here.
  if (running_queue && running_queue->converting() && interrupted()) running_queue->RequestStop();
}

// Accepts only an integer within low..high, both ends included; for example ranged("--fps", "5",
// 0, 4) throws "--fps takes 0 to 4, not '5'", and a non-number throws the same kind of message.
int ranged(const std::string& option, const std::string& text, int low, int high) {
  const auto n = parse_int(text);
  if (!n || *n < low || *n > high)
    throw UsageError{option + " takes " + std::to_string(low) + " to " + std::to_string(high) + ", not '" + text + "'"};
  return *n;
}

// Only the last occurrence of each option counts, and any option that is not given leaves the
// loaded value as it was; row numbers go through convert's On…Selected handlers and are not
// written to the fields directly.
void apply_settings_options(const CommandLine& line, convert::ConversionSettings& settings) {
  if (auto v = line.last("--profile")) convert::OnProfileSelected(settings, ranged("--profile", *v, 0, 5));
  if (auto v = line.last("--size")) {
    // A value with no x or X is a row of the size table; otherwise it is split at the first x, so
    // "640x480" gives 640 and 480.
    const size_t x = v->find_first_of("xX");
    if (x == std::string::npos) {
      convert::OnFrameSizeSelected(settings, ranged("--size", *v, 0, 7));
    } else {
      // The encoder works on 2x2 blocks of colour: an odd size cannot be coded.
      const auto w = parse_int(v->substr(0, x)), h = parse_int(v->substr(x + 1));
      // For example "720x576" passes, "721x576" fails on its odd width and "8x8" falls below the
      // 16 minimum.
      if (!w || !h || *w < 16 || *h < 16 || *w > 4096 || *h > 4096 || *w % 2 || *h % 2)
        throw UsageError{"--size takes a row 0 to 7 or an even WIDTHxHEIGHT from 16x16 to 4096x4096, not '" + *v +
                         "'"};
      // An explicit size sets only width and height; size_index keeps its loaded value.
      settings.width = *w;
      settings.height = *h;
    }
  }
  if (auto v = line.last("--fps")) convert::OnFrameRateSelected(settings, ranged("--fps", *v, 0, 4));
  if (auto v = line.last("--video-kbps")) {
    // Any value in range is kept as typed; when it also equals a row of the table, that row's
    // index is chosen too, and otherwise video_bitrate_index keeps its loaded value.
    settings.video_kbps = ranged("--video-kbps", *v, 1, 100000);
    for (size_t row = 0; row < convert::kVideoBitrates.size(); ++row)
      if (convert::kVideoBitrates[row].kbps == settings.video_kbps) settings.video_bitrate_index = static_cast<int>(row);
  }
  if (auto v = line.last("--audio-kbps")) {
    // The same matching as for video, within 1 to 128.
    settings.audio_kbps = ranged("--audio-kbps", *v, 1, 128);
    for (size_t row = 0; row < convert::kAudioBitrates.size(); ++row)
      if (convert::kAudioBitrates[row].kbps == settings.audio_kbps) settings.audio_bitrate_index = static_cast<int>(row);
  }
  if (auto v = line.last("--aspect")) {
    // Only these two exact strings are accepted; 4:3 becomes index 0 and 16:9 becomes index 1.
    if (*v != "4:3" && *v != "16:9") throw UsageError{"--aspect takes 4:3 or 16:9"};
    convert::OnAspectSelected(settings, *v == "4:3" ? 0 : 1);
  }
  if (auto v = line.last("--output-folder")) {
    if (v->empty()) throw UsageError{"--output-folder needs a folder"};
    // A relative folder is resolved against the current directory. The empty check above also
    // keeps back() from reading an empty string, and a '/' is added only when the path does not
    // already end in one.
    settings.output_folder = absolute_folder(*v);
    if (settings.output_folder.back() != '/') settings.output_folder += '/';
  }
}

// Two decimals, so 125.5 becomes "125.50".
std::string format_seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", seconds);
  return text;
}

// Turns "S.T" into the title row; for example "1.2" is set 1, title 2. It throws when the text is
// malformed or the disc has no such row, which includes titles shorter than a second.
TreeNode* title_row(const SourceList& list, const std::string& text) {
  const auto numbers = parse_dotted(text, 2);
  if (!numbers) throw UsageError{"a title is named S.T, not '" + text + "'"};
  TreeNode* node = find_title(list, (*numbers)[0], (*numbers)[1]);
  if (!node) throw UsageError{"the disc has no " + title_row_name((*numbers)[0], (*numbers)[1])};
  return node;
}

// Ticks the rows the command line names, or leaves the longest title ticked when it names none.
void tick_named_rows(const CommandLine& line, SourceList& list) {
  // When nothing is named, return before unticking, so the rows ticked by loading are kept.
  if (!line.has("--title") && !line.has("--chapter") && !line.has("--range")) return;
  // Every title and chapter row is unticked first, so only the rows named below are converted.
  for (TreePosition p = list.tree().first_root_position(); p;) {
    TreeNode* title = SourceTree::next_root(p);
    title->item->checked = 0;
    for (TreePosition c = SourceTree::first_child_position(title); c;) SourceTree::next_child(c)->item->checked = 0;
  }
  // A title named twice is simply ticked twice.
  for (const std::string& text : line.all("--title")) title_row(list, text)->item->checked = 1;
  for (const std::string& text : line.all("--chapter")) {
    // The chapter number follows the last dot: "1.2.3" gives title "1.2" and chapter 3. Text with
    // no dot gives no chapter, so it throws before substr is used.
    const size_t last_dot = text.find_last_of('.');
    const auto chapter = last_dot == std::string::npos ? std::nullopt : parse_int(text.substr(last_dot + 1));
    if (!chapter || *chapter < 1) throw UsageError{"a chapter is named S.T.C, not '" + text + "'"};
    TreeNode* node = find_chapter(title_row(list, text.substr(0, last_dot)), *chapter);
    if (!node) throw UsageError{"no chapter row " + text + " (chapters under one second have none)"};
    node->item->checked = 1;
  }
  for (const std::string& text : line.all("--range")) {
    const size_t colon = text.find(':');
    // The dash is searched from the colon onwards; "1.2:10-20.5" gives from "10" and to "20.5".
    const size_t dash = text.find('-', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dash == std::string::npos)
      throw UsageError{"a range is named S.T:from-to, not '" + text + "'"};
    SourceItem& row = *title_row(list, text.substr(0, colon))->item;
    const auto from = parse_seconds(text.substr(colon + 1, dash - colon - 1));
    const auto to = parse_seconds(text.substr(dash + 1));
    // The end must lie after the start and no later than the title's length; with a 120 s title,
    // "1.2:100-130" is rejected.
    if (!from || !to || *from < 0 || *to <= *from || *to > row.details->duration_seconds)
      throw UsageError{"the range of '" + text + "' must lie within the title's 0 to " +
                       format_seconds(row.details->duration_seconds) + " s"};
    // The range is stored on the title row itself, so when one title is given several ranges, the
    // last one wins.
    row.start_seconds = *from;
    row.end_seconds = *to;
    // The row's first cell shows the range in place of its earlier text.
    row.cells[0] = range_text(*from, *to);
    row.checked = 1;
  }
}

// The chooser's text for a position or a name; `first` is the number of the list's first entry.
std::string choice(const std::vector<std::string>& names, const std::string& wanted, int first, const SourceItem& row,
                   const char* what) {
  // A number is a position counted from `first`: with first 1, audio "2" gives names[1], and with
  // first 0, subtitle "0" gives names[0]. A number out of range throws and is never compared as a
  // name; any other text must equal a name exactly.
  if (const auto n = parse_int(wanted)) {
    if (*n >= first && *n - first < static_cast<int>(names.size())) return names[static_cast<size_t>(*n - first)];
  } else {
    for (const std::string& name : names)
      if (name == wanted) return name;
  }
  throw UsageError{row.name + " has no " + what + " '" + wanted + "'"};
}

// The last --audio and --subtitle are applied to every ticked row, titles and chapters alike, in
// cells 1 and 2. Unticked rows keep their choices, and a choice missing on any ticked row throws.
void choose_streams(const CommandLine& line, SourceList& list) {
  const auto audio = line.last("--audio");
  const auto subtitle = line.last("--subtitle");
  auto apply = [&](SourceItem& row) {
    if (!row.checked) return;
    if (audio) row.cells[1] = choice(row.popup_lists[kAudioTrackKey], *audio, 1, row, "audio track");
    if (subtitle) row.cells[2] = choice(row.popup_lists[kSubtitleKey], *subtitle, 0, row, "subtitle");
  };
  for (TreePosition p = list.tree().first_root_position(); p;) {
    TreeNode* title = SourceTree::next_root(p);
    apply(*title->item);
    for (TreePosition c = SourceTree::first_child_position(title); c;) apply(*SourceTree::next_child(c)->item);
  }
}

// The QuietRunner callback; `host` is the TerminalHost handed to the runner in convert_command.
void show_item_errors(const std::vector<std::string>& lines, void* host) {
  static_cast<TerminalHost*>(host)->ShowItemErrors(lines);
}

}  // namespace

// Converts ticked rows of a disc with the saved settings, as the Start Converting button does.
int convert_command(const std::vector<std::string>& words) {
  // Checked before parsing, so --help works together with any other words, even bad ones.
  if (asks_for_help(words)) return print_help("convert");
  std::string error;
  // The first list names the options that take a value and the second the bare flags.
  const auto line = parse_command_line(
      words,
      {"--title", "--chapter", "--range", "--audio", "--subtitle", "--profile", "--size", "--fps", "--video-kbps",
       "--audio-kbps", "--aspect", "--output-folder"},
      {"--shutdown", "--save-settings", "--yes", "--verbose"}, &error);
  // Exactly one positional word, the disc, is allowed.
  if (!line || line->positional.size() != 1) {
    std::fprintf(stderr, "dorvane-cli convert: %s\n%s", line ? "one disc is needed" : error.c_str(), kConvertUsage);
    return kExitUsage;
  }

  platform::SystemServices& services = disc_services();
  convert::ConversionSettings settings;
  convert::LoadSettings(settings);
  // The shut-down is asked for run by run: a saved one (the window's box) is not taken over, and
  // --shutdown is never saved, or every later run, even a failed one, would power the machine off.
  const int saved_shutdown = settings.shutdown_when_done;
  settings.shutdown_when_done = 0;
  TerminalHost host(line->has("--yes"));
  SourceList list(services);
  // The settings options are checked before the disc is read, so a bad value fails fast; ticking
  // and stream choices come after the load because they need its rows.
  try {
    apply_settings_options(*line, settings);
    if (!load_disc(list, line->positional[0], host, services)) return kExitFailed;
    tick_named_rows(*line, list);
    choose_streams(*line, list);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "dorvane-cli convert: %s\n", e.message.c_str());
    return kExitUsage;
  }

  // The job is wrapped by its runner, which QuietRunner wraps in turn, so every item the queue
  // runs has its log caught.
  convert::CConversionJob job;
  convert::ConversionJobRunner job_runner(job);
  QuietRunner runner(job_runner, line->has("--verbose"), show_item_errors, &host);
  convert::ConversionQueue queue(list, settings, runner, services, host);
  frameserver::install_frame_server();
  install_interrupt_handler();
  // Set before the pump is installed and cleared after it and the progress hook are removed, so
  // pump never sees a queue that has ended.
  running_queue = &queue;
  engine_set_message_pump(pump);
  const convert::QueueOutcome outcome = queue.RunConversionQueue();
  engine_set_message_pump(nullptr);
  engine_set_progress_hook(nullptr, nullptr);
  running_queue = nullptr;

  // Restored before any save below, so the file keeps the saved value and not the zero this run
  // used.
  settings.shutdown_when_done = saved_shutdown;
  if (line->has("--save-settings") && !convert::SaveSettings(settings))
    std::fprintf(stderr, "dorvane-cli convert: the settings could not be saved to %s\n",
                 convert::SettingsFilePath().c_str());
  // As the window does: after a queue that ran to its end, whatever its items' results.
  const bool ran_to_end =
      outcome == convert::QueueOutcome::Finished || outcome == convert::QueueOutcome::ItemsFailed;
  if (ran_to_end) {
    for (const auto& item : queue.results())
      if (item.result == 2 && item.problem.empty()) std::printf("wrote %s\n", item.output_path.c_str());
    if (line->has("--shutdown")) announce_and_shut_down(services);
  }
  switch (outcome) {
    case convert::QueueOutcome::Finished:
      return kExitOk;
    case convert::QueueOutcome::Cancelled:
      std::printf("Cancelled; later items were not started.\n");
      return kExitCancelled;
    case convert::QueueOutcome::NotStarted:
      std::printf("Nothing to convert.\n");
      return kExitFailed;
    case convert::QueueOutcome::Refused:
    case convert::QueueOutcome::ItemsFailed:
      return kExitFailed;
  }
  // Reached only by a value outside the enumerators listed above.
  return kExitFailed;
}

}  // namespace cli
