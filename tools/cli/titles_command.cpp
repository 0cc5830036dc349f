/*
 * Runs the `titles` sub-command: loads the disc into a source list and prints each title row with
 * its length, its audio and subtitle choices and its chapters. With --json it prints instead the
 * catalogue built from the list and a second open of the same folder. --verbose uses that second
 * open to print the disc's log on standard error before the output.
 */
#include <cstdio>

#include "cli/catalogue_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/disc_session.h"
#include "cli/terminal_host.h"
#include "dvd/disc.h"
#include "platform/system_services.h"

namespace cli {
namespace {

// Numbers the choices from first_number, e.g. {"None", "English"} from 0 prints "0) None  1)
// English"; an empty list prints "none".
void print_choices(const char* what, const std::vector<std::string>& names, int first_number) {
  std::printf("    %s:", what);
  if (names.empty()) std::printf(" none");
  for (size_t i = 0; i < names.size(); ++i) std::printf("  %d) %s", first_number + static_cast<int>(i), names[i].c_str());
  std::printf("\n");
}

}  // namespace

// Every title set, title and chapter as the source list shows them; audio tracks are numbered
// from 1, subtitles from 0 (0 = none), the numbers the other sub-commands take.
int titles_command(const std::vector<std::string>& words) {
  if (asks_for_help(words)) return print_help("titles");
  std::string error;
  const auto line = parse_command_line(words, {}, {"--json", "--verbose"}, &error);
  if (!line || line->positional.size() != 1) {
    std::fprintf(stderr, "dorvane-cli titles: %s\nusage: dorvane-cli titles <disc> [--json]\n",
                 line ? "one disc is needed" : error.c_str());
    return kExitUsage;
  }
  platform::SystemServices& services = disc_services();
  TerminalHost host(false);
  SourceList list(services);
  if (!load_disc(list, line->positional[0], host, services)) return kExitFailed;

  if (line->has("--json") || line->has("--verbose")) {
    std::string error_text;
    // A second open of the same folder, which can fail by itself even after the list loaded.
    const auto disc = dvd::Disc::open(list.disc_folder, &error_text);
    if (!disc) {
      std::fprintf(stderr, "dorvane-cli titles: %s: %s\n", line->positional[0].c_str(), error_text.c_str());
      return kExitFailed;
    }
    if (line->has("--verbose"))
      for (const std::string& message : disc->log()) std::fprintf(stderr, "dvd: %s\n", message.c_str());
    if (line->has("--json")) {
      std::fputs(catalogue_json(*disc, list).c_str(), stdout);
      return kExitOk;
    }
  }

  std::printf("Disc %s  label %s\n", list.disc_folder.c_str(), list.disc_label.c_str());
  // An empty tree still prints the disc line and ends with kExitOk.
  if (list.tree().node_count() == 0) std::printf("No title of one second or more.\n");
  for (TreePosition p = list.tree().first_root_position(); p;) {
    const TreeNode* title = SourceTree::next_root(p);
    const SourceItem& item = *title->item;
    // A ticked row is printed with "(longest)".
    std::printf("%s  %s%s\n", item.name.c_str(), item.cells[0].c_str(), item.checked ? "  (longest)" : "");
    // Audio is numbered from 1 and subtitles from 0, the numbers `job` takes for --audio and
    // --subtitle.
    print_choices("audio", item.popup_lists.at(kAudioTrackKey), 1);
    print_choices("subtitles", item.popup_lists.at(kSubtitleKey), 0);
    for (TreePosition c = SourceTree::first_child_position(title); c;) {
      const SourceItem& chapter = *SourceTree::next_child(c)->item;
      std::printf("  %s  %s\n", chapter.name.c_str(), chapter.cells[0].c_str());
    }
  }
  return kExitOk;
}

}  // namespace cli
