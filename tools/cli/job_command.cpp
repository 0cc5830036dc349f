/*
 * Runs the `job` sub-command. It checks the options, loads the disc into a source list to find the
 * chosen title row, and fills a CConversionJob from the row's times and the title set's frame rate
 * and aspect, with the options applied on top. Then it runs the job on the main thread: a message
 * pump cancels it once Ctrl-C has raised the interrupt flag, and a progress hook prints each
 * report. The status is kExitOk when Run returns 2, kExitCancelled when it was interrupted, and
 * kExitFailed otherwise, with the captured error lines.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/disc_session.h"
#include "cli/engine_log.h"
#include "cli/interrupt.h"
#include "cli/terminal_host.h"
#include "convert/conversion_job.h"
#include "dvd/disc.h"
#include "frameserver/frame_server.h"
#include "frameserver/server_parameters.h"
#include "iPod/engine.h"
#include "platform/system_services.h"

namespace cli {
namespace {

constexpr const char* kJobUsage =
    "usage: dorvane-cli job <disc> --set S --title T -o FILE [options]\n"
    "Try 'dorvane-cli job --help' for the options.\n";

// The job pump() may cancel; it is set only around job.Run(), and pump clears it after cancelling
// so Cancel is called once.
convert::CConversionJob* running_job = nullptr;

void print_report(ProgressRecord* record, void*) {
  // On a terminal each report overwrites the same line (carriage return, then erase to the line's
  // end); into a file or pipe each report is its own line.
  std::printf(isatty(STDOUT_FILENO) ? "\r%s\033[K" : "%s\n", record->line);
  std::fflush(stdout);
}

// Registered with engine_set_message_pump while the job runs, so the flag is read on the main
// thread, never in the signal handler.
void pump() {
  if (running_job && interrupted()) {
    running_job->Cancel();
    running_job = nullptr;
  }
}

// Without --fps-index and --aspect the job follows the title: its own frame rate, so no picture
// is dropped or repeated, and its display aspect, so the letterboxed or pillarboxed square-pixel
// picture is declared with square samples and keeps its shape.
void take_title_defaults(convert::CConversionJob& job, const std::string& folder, int set) {
  std::string error;
  const auto disc = dvd::Disc::open(folder, &error);
  // An unreadable disc or a set out of range leaves the caller's defaults in place.
  if (!disc || set < 1 || set > disc->title_set_count()) return;
  const dvd::TitleSet& title_set = disc->title_set(set - 1);
  // Picks the index 0..4 whose declared rate equals the title set's; with several matches the last
  // one wins, and with none the earlier value stays.
  for (int i = 0; i < 5; ++i)
    if (av_cmp_q(frameserver::declared_frame_rate(i, {0, 1}), title_set.frame_rate) == 0) job.frame_rate_index = i;
  // Any aspect that is not exactly 16:9 is declared 4:3.
  job.aspect_text = av_cmp_q(title_set.display_aspect, AVRational{16, 9}) == 0 ? "16:9" : "4:3";
}

int fail(const std::string& message) {
  std::fprintf(stderr, "dorvane-cli job: %s\n", message.c_str());
  // Every refused option or argument ends with the usage status.
  return kExitUsage;
}

}  // namespace

// One conversion job filled from the command line and run as the queue would run it.
int job_command(const std::vector<std::string>& words) {
  if (asks_for_help(words)) return print_help("job");
  std::string error;
  const auto line = parse_command_line(words,
                                       {"--set", "--title", "--audio", "--subtitle", "--start", "--end", "--size",
                                        "--fps-index", "--video-kbps", "--audio-kbps", "--aspect", "-o"},
                                       {"--verbose"}, &error);
  if (!line) return fail(error + "\n" + kJobUsage);
  // Exactly one positional word, the disc, is allowed.
  if (line->positional.size() != 1 || !line->has("--set") || !line->has("--title") || !line->has("-o"))
    return fail(std::string("a folder, --set, --title and -o are needed\n") + kJobUsage);

  const std::optional<int> set = parse_int(*line->last("--set"));
  const std::optional<int> title = parse_int(*line->last("--title"));
  // Both are numbered from 1, as `titles` prints them; 0 and negative numbers are refused.
  if (!set || !title || *set < 1 || *title < 1) return fail("--set and --title are numbers from 1");

  // Checked before the disc is read: a size the encoder cannot code is refused at once.
  std::optional<std::pair<int, int>> size;
  if (auto s = line->last("--size")) {
    // Either case of x splits the text, e.g. "720x480" gives 720 and 480, while "720x481" fails
    // the even test and "720" has no separator.
    const size_t x = s->find_first_of("xX");
    const auto w = x == std::string::npos ? std::nullopt : parse_int(s->substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : parse_int(s->substr(x + 1));
    // The encoder works on 2x2 blocks of colour: an odd size cannot be coded.
    if (!w || !h || *w <= 0 || *h <= 0 || *w % 2 || *h % 2)
      return fail("--size takes an even WIDTHxHEIGHT, not '" + *s + "'");
    size = std::pair{*w, *h};
  }

  platform::SystemServices& services = disc_services();
  TerminalHost host(false);
  SourceList list(services);
  if (!load_disc(list, line->positional[0], host, services)) return kExitFailed;
  const TreeNode* node = find_title(list, *set, *title);
  if (!node) return fail("the disc has no " + title_row_name(*set, *title) + " (see dorvane-cli titles)");
  const SourceItem& row = *node->item;

  convert::CConversionJob job;
  job.SetSourcePath(list.disc_folder.c_str());
  job.title_set_param = *title - 1;
  job.title_param = *set - 1;
  // Fallbacks that stay when take_title_defaults cannot read the title set.
  job.frame_rate_index = 2;
  job.aspect_text = "4:3";
  take_title_defaults(job, list.disc_folder, *set);
  // The title row's whole span, unless --start or --end narrow it below.
  job.start_seconds = row.start_seconds;
  job.end_seconds = row.end_seconds;

  if (auto a = line->last("--audio")) {
    const auto n = parse_int(*a);
    const auto count = static_cast<int>(row.details->audio_names.size());
    if (!n || *n < 1 || *n > count) return fail("--audio takes 1 to " + std::to_string(count) + " for this title");
    job.audio_index = *n - 1;
  }
  if (auto s = line->last("--subtitle")) {
    const auto n = parse_int(*s);
    // The subtitle list holds the "none" entry as number 0, so the highest number is its size
    // minus one, held at 0 for an empty list.
    const int count = std::max(0, static_cast<int>(row.details->subtitle_names.size()) - 1);
    if (!n || *n < 0 || *n > count) return fail("--subtitle takes 0 (none) to " + std::to_string(count) + " for this title");
    job.subtitle_index = *n;
  }
  if (auto s = line->last("--start")) {
    const auto v = parse_seconds(*s);
    // --start is checked against the title's end; --end is checked after it against the start
    // already chosen, so "--start 60 --end 30" is refused.
    if (!v || *v < 0 || *v >= row.end_seconds) return fail("--start must lie within the title");
    job.start_seconds = *v;
  }
  if (auto e = line->last("--end")) {
    const auto v = parse_seconds(*e);
    if (!v || *v <= job.start_seconds || *v > row.end_seconds) return fail("--end must lie after --start within the title");
    job.end_seconds = *v;
  }
  // The size was checked before the disc was read; it is applied here, after the title defaults.
  if (size) job.SetFrameSize(size->first, size->second);
  if (auto f = line->last("--fps-index")) {
    const auto n = parse_int(*f);
    if (!n || *n < 0 || *n > 4) return fail("--fps-index takes 0 to 4");
    job.frame_rate_index = *n;
  }
  // Both bitrate options share one check and write through a pointer to their own field of the
  // job.
  for (auto [option, field] : {std::pair{"--video-kbps", &job.video_kbps}, std::pair{"--audio-kbps", &job.audio_kbps}}) {
    if (auto v = line->last(option)) {
      const auto n = parse_int(*v);
      if (!n || *n <= 0) return fail(std::string(option) + " takes a positive number");
      *field = *n;
    }
  }
  if (auto a = line->last("--aspect")) {
    if (*a != "4:3" && *a != "16:9") return fail("--aspect takes 4:3 or 16:9");
    job.aspect_text = *a;
  }
  job.SetOutputPath(line->last("-o")->c_str());

  // The handler and pump are installed only after every refusal, so a Ctrl-C before this point
  // ends the program the default way.
  frameserver::install_frame_server();
  install_interrupt_handler();
  running_job = &job;
  engine_set_message_pump(pump);
  job.SetProgressHook(print_report, nullptr);
  StderrCapture capture(line->has("--verbose"));
  const int result = job.Run();
  const std::string log = capture.finish();
  // The hooks point at this function's job, so they are removed before it returns.
  running_job = nullptr;
  engine_set_message_pump(nullptr);
  engine_set_progress_hook(nullptr, nullptr);
  // Ends the progress line that print_report kept redrawing.
  std::printf("\n");
  std::fflush(stdout);
  // Only 2 from Run counts as finished; any other result is a cancel or a failure, told apart by
  // the interrupt flag.
  if (result == 2) return kExitOk;
  if (interrupted()) {
    std::fprintf(stderr, "dorvane-cli job: interrupted\n");
    return kExitCancelled;
  }
  std::fprintf(stderr, "dorvane-cli job: the conversion failed\n");
  // Without --verbose the captured log is shown only as its error lines.
  if (!line->has("--verbose"))
    for (const std::string& text : error_lines(log)) std::fprintf(stderr, "  %s\n", text.c_str());
  return kExitFailed;
}

}  // namespace cli
