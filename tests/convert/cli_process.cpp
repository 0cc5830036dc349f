/*
 * Runs the dorvane-cli binary as a child process for the tests. quoted prepares words for /bin/sh,
 * and run_shell reads a shell command's whole output through popen. run_signalled_at forks and
 * execs the binary directly, with stdout and stderr joined on one pipe. The parent reads that pipe
 * until end of file and sends a signal the first time the accumulated output contains a cue. Both
 * runners report -1 unless the child exited normally.
 */
#include "convert/cli_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace cli_process {

std::string quoted(const std::string& word) {
  std::string q = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
  // 'it'\''s'.
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

RunResult run_shell(const std::string& command) {
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  // When popen fails, the result keeps status -1 and empty output.
  if (!pipe) return result;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  // A child killed by a signal reports -1 rather than a made-up status.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

RunResult run_signalled_at(const std::vector<std::string>& args, const std::string& home,
                           const std::vector<std::string>& environment, const std::string& cue,
                           int signal_number, bool* signalled) {
  RunResult result;
  *signalled = false;
  int ends[2];
  if (pipe(ends) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    // Both streams go to the write end of the pipe so the parent sees them in the order they were
    // written.
    dup2(ends[1], STDOUT_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[0]);
    setenv("DORVANE_HOME", home.c_str(), 1);
    // putenv keeps the pointer it is given, so each word is copied with strdup before the child
    // execs.
    for (const std::string& e : environment) putenv(strdup(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(DORVANE_CLI_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(DORVANE_CLI_BIN, argv.data());
    // _exit runs only if execv failed; 127 is the shell's "cannot execute" status, and _exit skips
    // atexit handlers inherited from the test binary.
    _exit(127);
  }
  // The parent closes its write end; otherwise read would never return 0 after the child exits.
  close(ends[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(ends[0], buffer, sizeof buffer)) > 0) {
    result.output.append(buffer, static_cast<size_t>(n));
    // The search covers all output collected so far, so a cue split across two reads is still
    // found. The flag makes sure the signal is sent only once.
    if (!*signalled && result.output.find(cue) != std::string::npos) {
      kill(child, signal_number);
      *signalled = true;
    }
  }
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace cli_process
