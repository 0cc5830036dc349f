// Running dorvane-cli as a child process from the tests: its whole output, its exit status, and a
// signal sent at a chosen moment of its output.
#pragma once

#include <csignal>
#include <string>
#include <vector>

namespace cli_process {

struct RunResult {
  int status = -1;      // exit status; -1 when it did not exit normally
  std::string output;   // standard output and error together
};

// `word` quoted for /bin/sh.
std::string quoted(const std::string& word);

// Runs `command` through /bin/sh and collects what it prints (add "2>&1" to the command for both
// streams).
RunResult run_shell(const std::string& command);

// Starts dorvane-cli with `args`, DORVANE_HOME=`home` and `environment` ("NAME=value" words) added,
// standard output and error both read. Sends `signal_number` once the output holds `cue`;
// `signalled` tells whether that happened.
RunResult run_signalled_at(const std::vector<std::string>& args, const std::string& home,
                           const std::vector<std::string>& environment, const std::string& cue,
                           int signal_number, bool* signalled);

}  // namespace cli_process
