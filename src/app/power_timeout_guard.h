// Keeps the computer from idling while the program runs: the screen saver and idle sleep are held
// off from the guard's construction to its destruction.
#pragma once

#include <memory>

namespace app {

// The system's inhibitors. take() holds both, release() lets both go; each is called at most once,
// in that order. Tests count the calls with a fake.
class PowerInhibitors {
 public:
  virtual ~PowerInhibitors() = default;
  virtual void take() = 0;
  virtual void release() = 0;
};

// The desktop's inhibitors over D-Bus: org.freedesktop.ScreenSaver on the session bus and
// logind's "idle:sleep" on the system bus. Without a session bus nothing is taken.
std::unique_ptr<PowerInhibitors> DesktopPowerInhibitors();

class PowerTimeoutGuard {
 public:
  explicit PowerTimeoutGuard(std::unique_ptr<PowerInhibitors> inhibitors);
  ~PowerTimeoutGuard();
  PowerTimeoutGuard(const PowerTimeoutGuard&) = delete;
  PowerTimeoutGuard& operator=(const PowerTimeoutGuard&) = delete;

 private:
  std::unique_ptr<PowerInhibitors> inhibitors_;
};

}  // namespace app
