/*
 * Builds the version text and the help texts of the program and of its commands. The tables of
 * profiles, frame sizes and frame rates are printed row by row through row_line, with the default
 * row taken from a default-built ConversionSettings; the convert help also loads the saved
 * settings to show them beside the defaults. The help for the job command takes its defaults from
 * a default-built CConversionJob. command_help returns an empty text for an unknown command name,
 * in which case print_help prints nothing and still returns kExitOk.
 */
#include "cli/help_text.h"

#include <cstdio>

#include "cli/commands.h"
#include "convert/conversion_job.h"
#include "convert/conversion_settings.h"

#ifndef DORVANE_VERSION
// Used when the build does not define the version.
#define DORVANE_VERSION "unknown"
#endif

namespace cli {
namespace {

// Removes trailing spaces only; leading ones are kept.
std::string trimmed(const char* text) {
  std::string s = text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Indents the row number and marks the default row; for row 2 with text "abc" and default 2 it
// gives "    2  abc  (default)\n". A default of -1 marks no row.
std::string row_line(size_t row, const std::string& text, int default_row) {
  char number[16];
  std::snprintf(number, sizeof number, "    %zu  ", row);
  return number + text + (static_cast<int>(row) == default_row ? "  (default)" : "") + "\n";
}

template <typename Table>
std::string rows(const Table& table, int default_row) {
  std::string out;
  for (size_t row = 0; row < table.size(); ++row) out += row_line(row, trimmed(table[row].text), default_row);
  return out;
}

// The same numbers as the kExit constants in commands.h.
constexpr const char* kExitStatuses =
    "Exit status:\n"
    "    0    success: everything asked for was listed or converted\n"
    "    1    nothing converted, a conversion failed, or the disc cannot be read\n"
    "    2    bad usage: unknown option, bad value, no such title or chapter\n"
    "  130    interrupted by Ctrl-C\n";

// The path is looked up on each call, so it follows the environment variables the text describes.
std::string settings_location() {
  return "Settings:\n"
         "    The output settings are kept in " + convert::SettingsFilePath() + "\n"
         "    (the folder is $DORVANE_HOME when set, else $XDG_CONFIG_HOME/dorvane, else\n"
         "    ~/.config/dorvane), shared with the window program dorvane. 'convert' starts from\n"
         "    the saved settings; its options change them for this run only, unless\n"
         "    --save-settings is given.\n";
}

std::string disc_words() {
  return "  <disc> is a folder holding VIDEO_TS, a VIDEO_TS folder, the mount point of a DVD or of a\n"
         "  USB stick, an .iso image, or a drive's device such as /dev/sr0.\n";
}

// "profile 4, size 320x240, fps 2 (25.0), video 896 kbps, audio 112 kbps, aspect 4:3,
// output folder ~/dorvane/" over two lines.
std::string settings_summary(const convert::ConversionSettings& s) {
  char text[256];
  std::snprintf(text, sizeof text, "profile %d, size %dx%d, fps %d (%s), video %d kbps,\n    audio %d kbps, aspect %s, ",
                s.profile_index, s.width, s.height, s.frame_rate_index,
                trimmed(convert::kFrameRates[static_cast<size_t>(s.frame_rate_index)].text).c_str(), s.video_kbps,
                s.audio_kbps, convert::kAspects[static_cast<size_t>(s.aspect_index)]);
  // The output folder is joined after formatting, so a long path is never cut off by the fixed
  // buffer.
  return text + ("output folder " + s.output_folder);
}

}  // namespace

// The version is fixed when the program is built.
std::string version_text() { return std::string("dorvane-cli ") + DORVANE_VERSION + "\n"; }

// Each profile row also names the frame-size row that the profile chooses.
std::string profile_rows(int default_row) {
  std::string out;
  for (size_t row = 0; row < convert::kProfiles.size(); ++row) {
    const convert::ProfileRow& profile = convert::kProfiles[row];
    // Choosing a profile chooses its frame size too.
    out += row_line(row, trimmed(profile.text) + ", " + convert::kFrameSizes[static_cast<size_t>(profile.size_row)].text,
                    default_row);
  }
  return out;
}
std::string size_rows(int default_row) { return rows(convert::kFrameSizes, default_row); }
std::string frame_rate_rows(int default_row) { return rows(convert::kFrameRates, default_row); }

std::string main_help() {
  return "usage: dorvane-cli <command> <disc> [options]\n"
         "       dorvane-cli <command> --help\n"
         "       dorvane-cli --help | --version\n"
         "\n"
         "Converts the titles and chapters of a video DVD into MP4 files (MPEG-4 video, AAC sound)\n"
         "for iPod-family players, without the window.\n"
         "\n"
         "Commands:\n"
         "  titles <disc> [--json]        list title sets, titles, chapters, audio tracks, subtitles\n"
         "  convert <disc> [options]      convert titles, chapters or ranges with the saved settings\n"
         "  job <disc> --set S --title T -o FILE [options]\n"
         "                                convert one title (or a range of it) into one file\n"
         "\n" +
         disc_words() +
         "\n"
         "Options of every command:\n"
         "  -h, --help     show the command's help\n"
         "  --verbose      show the converter's log lines (otherwise only a failed item's errors)\n"
         "\n" +
         settings_location() + "\n" + kExitStatuses;
}

std::string command_help(const std::string& command) {
  // A default-built settings object gives the rows marked "(default)" in every table.
  const convert::ConversionSettings defaults;
  if (command == "titles") {
    return "usage: dorvane-cli titles <disc> [--json]\n"
           "\n"
           "Lists every title set, title and chapter as the window's source list shows them\n"
           "(titles and chapters shorter than one second have no row). Titles are named S.T (set,\n"
           "title) and chapters S.T.C, the names 'convert' takes. Audio tracks are numbered from 1,\n"
           "subtitles from 1 (0 = none).\n"
           "\n" +
           disc_words() +
           "\n"
           "Options:\n"
           "  --json         print the catalogue as JSON for scripts: every set, title and chapter\n"
           "                 with start and end in seconds, and the audio and subtitle names\n"
           "  -h, --help     show this help\n"
           "\n" +
           kExitStatuses;
  }
  if (command == "convert") {
    // Loaded on every call, so the help shows the saved settings as they are at that moment.
    convert::ConversionSettings saved;
    convert::LoadSettings(saved);
    const std::string defaults_text = "Defaults without a settings file: " + settings_summary(defaults) +
                                      "\nSaved settings now: " + settings_summary(saved) + "\n";
    return "usage: dorvane-cli convert <disc> [options]\n"
           "\n"
           "Converts the named rows, each into its own file named after the disc label, the title\n"
           "and the chapter (LABEL_Title01.02_Chapter03.mp4). Without --title, --chapter or --range\n"
           "the longest title is converted.\n"
           "\n" +
           disc_words() +
           "\n"
           "What to convert (each may be given more than once):\n"
           "  --title S.T            a whole title, as 'dorvane-cli titles' names it\n"
           "  --chapter S.T.C        one chapter of a title\n"
           "  --range S.T:FROM-TO    a part of a title, in seconds (fractions allowed)\n"
           "  --audio NAME|N         audio track by name or number from 1 (default: the first)\n"
           "  --subtitle NAME|N      subtitle burned into the picture, by name or number (0 = none)\n"
           "\n"
           "Output settings (from the saved settings unless given):\n"
           "  --profile N            video and audio bit rate and frame size together:\n" +
           profile_rows(defaults.profile_index) +
           "  --size N|WxH           frame size: a row below, or an even width and height\n" +
           size_rows(defaults.size_index) +
           "  --fps N                frame rate:\n" +
           frame_rate_rows(defaults.frame_rate_index) +
           "  --video-kbps V         video bit rate, kbit/s (1 to 100000)\n"
           "  --audio-kbps A         audio bit rate over both channels, kbit/s (1 to 128)\n"
           "  --aspect 4:3|16:9      aspect for titles whose disc states none\n"
           "  --output-folder DIR    where the files go (created when missing)\n"
           "\n" +
           defaults_text +
           "\n"
           "Run:\n"
           "  --save-settings        keep the output settings given here for later runs\n"
           "  --shutdown             power the computer off when the conversions have run, after a\n"
           "                         10-second countdown that Ctrl-C cancels; this run only, never saved\n"
           "  --yes                  answer Yes to every question (replacing a file, ...)\n"
           "  --verbose              show the converter's log lines\n"
           "  -h, --help             show this help\n"
           "\n"
           "Ctrl-C finishes the file being written properly and starts no other; a second Ctrl-C\n"
           "ends the program at once.\n"
           "\n" +
           settings_location() + "\n" + kExitStatuses;
  }
  if (command == "job") {
    // The job command does not use the settings file, so its defaults come from a default-built
    // job instead.
    const convert::CConversionJob job;
    char size_default[128], rate_defaults[256];
    std::snprintf(size_default, sizeof size_default, "  --size WxH             even width and height (default %dx%d)\n",
                  job.width, job.height);
    std::snprintf(rate_defaults, sizeof rate_defaults,
                  "  --video-kbps V         video bit rate, kbit/s (default %d)\n"
                  "  --audio-kbps A         audio bit rate over both channels, kbit/s (default %d)\n",
                  job.video_kbps, job.audio_kbps);
    return "usage: dorvane-cli job <disc> --set S --title T -o FILE [options]\n"
           "\n"
           "Runs one conversion of title T of title set S into FILE, without the settings file.\n"
           "\n" +
           disc_words() +
           "\n"
           "Options:\n"
           "  --set S                title set, from 1\n"
           "  --title T              title within its set, from 1\n"
           "  -o FILE                the MP4 file to write\n"
           "  --audio N              audio track from 1 (default 1)\n"
           "  --subtitle N           subtitle from 1 burned into the picture (default 0 = none)\n"
           "  --start SECONDS        start within the title (default 0)\n"
           "  --end SECONDS          end within the title (default: the title's end)\n" +
           size_default +
           "  --fps-index N          frame rate (default: the title's own):\n" +
           frame_rate_rows(-1) + rate_defaults +
           "  --aspect 4:3|16:9      display aspect (default: the title's own)\n"
           "  --verbose              show the converter's log lines\n"
           "  -h, --help             show this help\n"
           "\n" +
           kExitStatuses;
  }
  // An unknown command gives an empty text.
  return "";
}

// Looks anywhere among the words, even in a value's position, so "--title --help" also asks for
// help.
bool asks_for_help(const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (word == "--help" || word == "-h") return true;
  return false;
}

// Prints the text as it is, adding no extra newline.
int print_help(const std::string& command) {
  std::fputs(command_help(command).c_str(), stdout);
  return kExitOk;
}

}  // namespace cli
