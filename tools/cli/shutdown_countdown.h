// The announced shut-down after `convert --shutdown`: a countdown the user can stop with Ctrl-C
// before the system is asked to power off.
#pragma once

#include <functional>

namespace platform {
class SystemServices;
}

namespace cli {

// Seconds of warning before the shut-down: 10, or $DORVANE_SHUTDOWN_COUNTDOWN when it holds a
// whole number from 0 to 600 (tests must not wait ten seconds).
int shutdown_countdown_seconds();

// Counts `seconds` down: show(n) for n = seconds .. 1, each followed by wait_a_second(), checking
// cancelled() before every step and after the last. True when it ran out, false when cancelled.
bool run_countdown(int seconds, const std::function<bool()>& cancelled, const std::function<void(int)>& show,
                   const std::function<void()>& wait_a_second);

// Announces the shut-down on the terminal, counts down (Ctrl-C cancels) and asks the system to
// power off. Returns false when cancelled or when the request could not be made (said so).
bool announce_and_shut_down(platform::SystemServices& services);

}  // namespace cli
