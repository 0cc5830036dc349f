/*
 * Runs the announced shut-down. The countdown's length comes from the environment, run_countdown
 * drives any check/show/wait triple, and announce_and_shut_down binds it to the terminal and the
 * interrupt flag before asking the system services to power off.
 */
#include "cli/shutdown_countdown.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "cli/command_line.h"
#include "cli/interrupt.h"
#include "platform/system_services.h"

namespace cli {

int shutdown_countdown_seconds() {
  const char* text = std::getenv("DORVANE_SHUTDOWN_COUNTDOWN");
  if (!text) return 10;
  const auto seconds = parse_int(text);
  // Text that does not parse, or a number outside 0..600, falls back to 10; 0 shows nothing but
  // still checks for a cancel once.
  return seconds && *seconds >= 0 && *seconds <= 600 ? *seconds : 10;
}

bool run_countdown(int seconds, const std::function<bool()>& cancelled, const std::function<void(int)>& show,
                   const std::function<void()>& wait_a_second) {
  for (int left = seconds; left > 0; --left) {
    if (cancelled()) return false;
    show(left);
    wait_a_second();
  }
  return !cancelled();
}

bool announce_and_shut_down(platform::SystemServices& services) {
  // Clearing first keeps a Ctrl-C pressed during the conversion from cancelling the shut-down, and
  // reinstalling is needed because SA_RESETHAND dropped the handler after that press.
  clear_interrupt();
  install_interrupt_handler();
  const bool terminal = isatty(STDOUT_FILENO) != 0;
  const bool ran_out = run_countdown(
      shutdown_countdown_seconds(), interrupted,
      [&](int left) {
        std::printf(terminal ? "\rShutting down the computer in %2d s; press Ctrl-C to cancel.\033[K"
                             : "Shutting down the computer in %d s; press Ctrl-C to cancel.\n",
                    left);
        std::fflush(stdout);
      },
      [] {
        // In tenths, so that Ctrl-C answers at once.
        for (int tenth = 0; tenth < 10 && !interrupted(); ++tenth) {
          // Ten pauses of 0.1 s make up one second.
          const timespec pause{0, 100'000'000};
          nanosleep(&pause, nullptr);
        }
      });
  if (terminal) std::printf("\n");
  if (!ran_out) {
    std::printf("Shut-down cancelled.\n");
    return false;
  }
  std::printf("Shutting down the computer.\n");
  std::fflush(stdout);
  if (!services.request_shutdown()) {
    std::fprintf(stderr, "dorvane-cli: the system refused to shut down\n");
    return false;
  }
  return true;
}

}  // namespace cli
