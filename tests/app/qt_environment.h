// One QApplication for the widget tests of this binary (offscreen platform, set by ctest), and a
// configuration folder of their own for every test.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/main_dialog.h"

namespace app_test {

QApplication& application();

// Points DORVANE_HOME at a fresh temporary folder for the object's life.
class ScopedHome {
 public:
  ScopedHome();
  ~ScopedHome();
  QString path() const { return dir_.path(); }
  // Writes Option.ini with these lines.
  void write_settings(const std::string& text) const;

 private:
  QTemporaryDir dir_;
  std::string old_;
  bool had_old_ = false;
};

// Answers every message box that comes up while it lives: `choose` gets the box's message text and
// returns the control number to click (1, 2 or 1052). Every message seen is kept.
class MessageBoxAnswerer {
 public:
  explicit MessageBoxAnswerer(std::function<int(const QString&)> choose);
  ~MessageBoxAnswerer();
  QStringList seen;

 private:
  std::function<int(const QString&)> choose_;
  QTimer timer_;
};

// Runs `step` every 5 ms from the event loop (also from inside a pumping conversion) until it
// returns true or the object dies.
class Poller {
 public:
  explicit Poller(std::function<bool()> step);
  ~Poller();
  bool done() const { return done_; }

 private:
  std::function<bool()> step_;
  QTimer timer_;
  bool done_ = false;
};

// A main window, shown, whose power guard takes nothing from the desktop's D-Bus (unless
// `services` brings a guard of its own).
std::unique_ptr<app::CMainDialog> shown_main_window(app::MainDialogServices services = {});

}  // namespace app_test
