/*
 * Catches standard error around each conversion and reduces it to the lines worth showing.
 * StderrCapture points descriptor 2 at an unnamed temporary file when it is built, and finish puts
 * the old descriptor back and reads the file. QuietRunner wraps another runner and, after a failed
 * item, passes error_lines of the caught log to its report callback.
 */
#include "cli/engine_log.h"

#include <stdio.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace cli {

StderrCapture::StderrCapture(bool pass_through) {
  if (pass_through) return;
  std::fflush(stderr);
  FILE* file = std::tmpfile();
  if (!file) return;  // nothing caught: the log shows as it always did
  // The duplicate keeps the unnamed file alive after fclose.
  file_fd_ = dup(fileno(file));
  std::fclose(file);
  saved_fd_ = dup(STDERR_FILENO);
  // Any failure undoes the partial setup; with both descriptors at -1, finish returns "".
  if (file_fd_ < 0 || saved_fd_ < 0 || dup2(file_fd_, STDERR_FILENO) < 0) {
    if (file_fd_ >= 0) close(file_fd_);
    if (saved_fd_ >= 0) close(saved_fd_);
    file_fd_ = saved_fd_ = -1;
  }
}

StderrCapture::~StderrCapture() { finish(); }

std::string StderrCapture::finish() {
  if (saved_fd_ < 0) return "";
  // Flushed first, so buffered text goes into the file before the old descriptor is restored.
  std::fflush(stderr);
  dup2(saved_fd_, STDERR_FILENO);
  close(saved_fd_);
  saved_fd_ = -1;
  std::string text;
  char buffer[4096];
  ssize_t n;
  off_t offset = 0;
  // Reading with pread from offset 0 starts at the beginning, wherever the writes left the file
  // position.
  while ((n = pread(file_fd_, buffer, sizeof buffer, offset)) > 0) {
    text.append(buffer, static_cast<size_t>(n));
    offset += n;
  }
  close(file_fd_);
  file_fd_ = -1;
  return text;
}

std::vector<std::string> error_lines(const std::string& log, size_t fallback_lines) {
  std::vector<std::string> errors, all;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find_first_of("\r\n", start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (line.rfind("A>", 0) == 0) errors.push_back(line.substr(2));
    all.push_back(std::move(line));
  }
  if (!errors.empty()) return errors;
  if (all.size() > fallback_lines) all.erase(all.begin(), all.end() - static_cast<std::ptrdiff_t>(fallback_lines));
  return all;
}

int QuietRunner::Run(const convert::ItemJob& item, ProgressHook hook, void* context) {
  StderrCapture capture(verbose_);
  const int result = inner_.Run(item, hook, context);
  const std::string log = capture.finish();
  // 2: written; 1: stopped by the user, who knows why.
  if (result != 2 && result != 1 && !verbose_ && report_) report_(error_lines(log), context_);
  return result;
}

}  // namespace cli
