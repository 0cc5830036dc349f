// The converter writes its log straight to the process's standard error. On a terminal only a
// failed item's error lines are wanted (all lines with --verbose), so each run's standard error
// is caught in a temporary file and sorted out afterwards.
#pragma once

#include <string>
#include <vector>

#include "convert/conversion_queue.h"

namespace cli {

// Sends standard error into an unnamed temporary file from construction until finish() (or
// destruction). With `pass_through` nothing is caught. Not re-entrant; main thread only.
class StderrCapture {
 public:
  explicit StderrCapture(bool pass_through);
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // Restores standard error and returns what was written meanwhile.
  std::string finish();

 private:
  int saved_fd_ = -1;
  int file_fd_ = -1;
};

// The converter's error lines of a log ("A>" lines, without the marker); when it wrote none, the
// log's last non-empty lines (at most `fallback_lines`), so a failure never goes unexplained.
std::vector<std::string> error_lines(const std::string& log, size_t fallback_lines = 3);

// The queue's runner with each item's log caught: a failed item's error lines are printed through
// `report` once the item has ended; a cancelled or successful item prints nothing.
class QuietRunner final : public convert::JobRunner {
 public:
  using Report = void (*)(const std::vector<std::string>& lines, void* context);
  QuietRunner(convert::JobRunner& inner, bool verbose, Report report, void* context)
      : inner_(inner), verbose_(verbose), report_(report), context_(context) {}
  int Run(const convert::ItemJob& item, ProgressHook hook, void* context) override;
  void Cancel() override { inner_.Cancel(); }
  std::string last_error() const override { return inner_.last_error(); }
  int64_t skipped_blocks() const override { return inner_.skipped_blocks(); }

 private:
  convert::JobRunner& inner_;
  bool verbose_;
  Report report_;
  void* context_;
};

}  // namespace cli
