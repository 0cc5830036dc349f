/*
 * Gives the disc loader and the conversion queue a terminal in place of windows: questions are
 * asked on stdin and stdout, and progress is a redrawn bar line on a terminal or one line per
 * whole percent elsewhere. last_position_ is the shared state: -1 means no bar has been drawn for
 * the current item. OpenProgress resets it, and ShowItemErrors and CloseProgress end the line with
 * a newline only after a bar was drawn.
 */
#include "cli/terminal_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace cli {

std::string bounded_status(const std::string& status) {
  long long hours = 0, minutes = 0, seconds = 0;
  double percent = 0;
  int consumed = 0;
  // The whole text must match: four fields read and %n reaching the string's end, e.g. "Remain:
  // 01:02:03; Finished: 45.5%" gives 3723 s and 45.50 %.
  if (std::sscanf(status.c_str(), "Remain: %lld:%lld:%lld; Finished: %lf%%%n", &hours, &minutes, &seconds, &percent,
                  &consumed) != 4 ||
      static_cast<size_t>(consumed) != status.size())
    return status;
  long long remaining = hours * 3600 + minutes * 60 + seconds;
  // Past the estimate the queue's figures run on: the end is near, not behind.
  if (hours < 0 || minutes < 0 || seconds < 0 || remaining < 0 || percent >= 100) remaining = 0;
  char text[128];
  std::snprintf(text, sizeof text, "Remain: %02lld:%02lld:%02lld; Finished: %.2f%%", remaining / 3600,
                remaining % 3600 / 60, remaining % 60, std::clamp(percent, 0.0, 100.0));
  return text;
}

std::string progress_bar(int position, int width) {
  // E.g. position 50 and width 30 give 15 '#' and 15 '.'; a negative position gives an empty bar.
  const int filled = std::clamp(position, 0, 100) * width / 100;
  return "[" + std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '.') + "]";
}

TerminalHost::TerminalHost(bool assume_yes) : assume_yes_(assume_yes), terminal_(isatty(STDOUT_FILENO) != 0) {}

int TerminalHost::ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  // Without a Yes/No flag the message is only printed and counts as OK.
  if ((flags & kMbYesNoMask) == 0) {
    std::printf("%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stdout);
    return kAnswerOk;
  }
  std::printf("%s: %s [y/N] ", caption.c_str(), text.c_str());
  if (assume_yes_) {
    std::printf("y (--yes)\n");
    std::fflush(stdout);
    return kAnswerYes;
  }
  if (!isatty(STDIN_FILENO)) {
    std::printf("n (no terminal to ask)\n");
    std::fflush(stdout);
    return kAnswerNo;
  }
  std::fflush(stdout);
  std::string answer;
  // End of input counts as No; only y, Y, yes and Yes count as Yes.
  if (!std::getline(std::cin, answer)) return kAnswerNo;
  return (answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes") ? kAnswerYes : kAnswerNo;
}

void TerminalHost::ShowLoadingNotice() {
  std::fprintf(stderr, "%s\n", kLoadingNoticeText);
}

void TerminalHost::OpenProgress(const std::string& item_text) {
  item_text_ = item_text;
  last_position_ = -1;
  std::printf("%s\n", item_text.c_str());
  std::fflush(stdout);
}

void TerminalHost::UpdateProgress(int position, const std::string& queue_status) {
  position = std::clamp(position, 0, 100);
  const std::string status = bounded_status(queue_status);
  if (terminal_) {
    std::printf("\r%s %s\033[K", progress_bar(position, 30).c_str(), status.c_str());
  } else {
    // Into a file or a pipe: one line per whole percent, not one per report.
    if (position == last_position_) return;
    std::printf("%s %s\n", progress_bar(position, 30).c_str(), status.c_str());
  }
  last_position_ = position;
  std::fflush(stdout);
}

void TerminalHost::ShowItemErrors(const std::vector<std::string>& lines) {
  // Ends an open bar line on the terminal so the error lines start on their own line; resetting
  // the position then keeps CloseProgress from adding a second newline.
  if (terminal_ && last_position_ >= 0) std::printf("\n");
  last_position_ = -1;
  std::fflush(stdout);
  for (const std::string& line : lines) std::fprintf(stderr, "  %s\n", line.c_str());
}

void TerminalHost::CloseProgress() {
  if (terminal_ && last_position_ >= 0) std::printf("\n");
  std::fflush(stdout);
}

}  // namespace cli
