// The texts of --help and --version. The numbered choices of --profile, --size and --fps are
// listed from the same tables the window's drop-down lists use, so the help cannot drift from
// what the numbers select.
#pragma once

#include <string>

namespace cli {

// "dorvane-cli 0.1.0".
std::string version_text();

// The overview: commands, common options, where the settings live, exit statuses.
std::string main_help();

// The full help of one command ("titles", "job", "convert"); "" for an unknown command.
std::string command_help(const std::string& command);

// The rows of one settings table as help lines ("    4  Excellent: Video: 896kbps, ... (default)"),
// the list texts without their trailing blanks; `default_row` is marked.
std::string profile_rows(int default_row);
std::string size_rows(int default_row);
std::string frame_rate_rows(int default_row);

}  // namespace cli
