// The sub-commands of dorvane-cli. Each takes the words after its name and returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace cli {

int titles_command(const std::vector<std::string>& words);
int job_command(const std::vector<std::string>& words);
int convert_command(const std::vector<std::string>& words);

// A command's words ask for its help ("--help" or "-h" anywhere).
bool asks_for_help(const std::vector<std::string>& words);
// Prints the command's help to standard output; returns kExitOk.
int print_help(const std::string& command);

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;     // nothing converted, a conversion failed, the disc unreadable
inline constexpr int kExitUsage = 2;      // bad command line or bad choice
inline constexpr int kExitCancelled = 130;  // Ctrl-C

}  // namespace cli
