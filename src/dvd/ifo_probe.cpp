/*
 * Finds the probe helper and runs it on a list of information file numbers in a child process. The
 * child's output pipe is read until end of file, with poll waits bounded by stall_ms, and the
 * child is killed when no output arrives in time. Only complete "ok N" lines that match the
 * requested files, in order, count as passes. How the child ended then becomes the run's error,
 * and any shortfall in passes is reported as ending early.
 */
#include "dvd/ifo_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

// The child inherits this process's environment.
extern char** environ;

namespace dvd {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramName = "dorvane-ifo-probe";

// Any filesystem error counts as not being a program.
bool is_program(const fs::path& path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// Both ends of a pipe, closed on every way out.
struct Pipe {
  int fd[2] = {-1, -1};
  // A descriptor set to -1 has already been closed by hand and is skipped.
  ~Pipe() {
    for (int f : fd)
      if (f >= 0) ::close(f);
  }
};

struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

int wait_for(pid_t pid) {
  int status = 0;
  // Only an interrupted wait is retried; any other failure returns the status as it was left.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

std::string ifo_probe_program() {
  // A variable that is set but not executable returns "" without trying the other places.
  if (const char* given = std::getenv("DORVANE_IFO_PROBE"); given && *given)
    return is_program(given) ? given : "";
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && is_program(self.parent_path() / kProgramName))
    return (self.parent_path() / kProgramName).string();
#ifdef DORVANE_IFO_PROBE_BUILD_PATH
  if (is_program(DORVANE_IFO_PROBE_BUILD_PATH)) return DORVANE_IFO_PROBE_BUILD_PATH;
#endif
  return "";
}

ProbeRun run_ifo_probe(const std::string& program, const std::string& folder,
                       const std::vector<int>& files, int stall_ms) {
  ProbeRun run;
  std::vector<std::string> words{program, folder};
  for (int f : files) words.push_back(std::to_string(f));
  std::vector<char*> argv;
  // The pointers refer into `words`, which must stay alive until posix_spawn returns.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  Pipe out;
  // Close-on-exec keeps the child from inheriting the read end; the dup2 onto descriptor 1 gives
  // it the write end.
  if (::pipe2(out.fd, O_CLOEXEC) != 0) {
    run.error = std::string("no pipe: ") + std::strerror(errno);
    return run;
  }
  SpawnActions spawn;
  // The child reads from /dev/null and writes its progress to the pipe.
  posix_spawn_file_actions_addopen(&spawn.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&spawn.actions, out.fd[1], 1);
  // Descriptors the program's libraries left inheritable stay with the program.
  posix_spawn_file_actions_addclosefrom_np(&spawn.actions, 3);
  // A process group of its own: Ctrl-C at the terminal is for the program, and must not kill the
  // child and make the file it was reading look damaged.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int e = ::posix_spawn(&pid, program.c_str(), &spawn.actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  // posix_spawn returns its error code directly instead of setting errno.
  if (e != 0) {
    run.error = "cannot start " + program + ": " + std::strerror(e);
    return run;
  }
  run.started = true;
  ::close(out.fd[1]);
  // The parent drops its write end so read sees end of file once the child exits, and -1 stops
  // Pipe from closing it again.
  out.fd[1] = -1;

  // Lines "ok <file>" as the child gets through the files; a child that stalls is killed.
  std::string text;
  bool killed = false;
  char buffer[512];
  for (;;) {
    pollfd p{out.fd[0], POLLIN, 0};
    // The timeout covers each wait for new output, not the whole run.
    const int ready = ::poll(&p, 1, stall_ms);
    if (ready < 0 && errno == EINTR) continue;
    // A timeout (0) or a poll failure other than an interruption kills the child.
    if (ready <= 0) {
      ::kill(pid, SIGKILL);
      killed = true;
      break;
    }
    const ssize_t got = ::read(out.fd[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // 0 is end of file: the child closed its output, usually by exiting.
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  // The child is reaped even after a kill, so it never lingers as a zombie.
  const int status = wait_for(pid);

  size_t next = 0;
  // Only newline-terminated lines are looked at; a partial last line is ignored.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    // A line counts only if it names the next expected file, so passes stay in the requested order
    // and stray lines are skipped.
    if (next < files.size() && line == "ok " + std::to_string(files[next])) run.passed.push_back(files[next++]);
  }
  // A stall takes precedence over the signal it caused.
  if (killed) {
    run.error = "stopped responding";
  } else if (WIFSIGNALED(status)) {
    run.error = "killed by signal " + std::to_string(WTERMSIG(status));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    run.error = "exited with status " + std::to_string(WEXITSTATUS(status));
  }
  run.finished = run.error.empty() && run.passed.size() == files.size();
  // A clean exit with files left unconfirmed is still an error.
  if (run.error.empty() && !run.finished) run.error = "ended early";
  return run;
}

}  // namespace dvd
