/*
 * Sets up what the app tests share: one QApplication on the offscreen platform with the skin
 * installed, a shown main window whose power inhibitors do nothing, a temporary home named by
 * DORVANE_HOME, and two 5 ms timers that keep working while a modal loop runs.
 */
#include "qt_environment.h"

#include <QAbstractButton>
#include <QFile>
#include <QTest>
#include <cstdlib>

#include "app/message_box.h"
#include "app/skin_pictures.h"

namespace app_test {

QApplication& application() {
  // QApplication keeps references to argc and argv, so they are static and outlive it.
  static int argc = 1;
  static char name[] = "app_tests";
  static char* argv[] = {name, nullptr};
  // ctest sets the offscreen platform; so does a run by hand or the listing of the tests.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Never destroyed: the skin's pictures outlive every test and go with the process.
  static QApplication* app = new QApplication(argc, argv);
  // The skin is installed once, on the first call, after the application exists.
  static const bool skin_installed = (app::InstallSkin(), true);
  (void)skin_installed;
  return *app;
}

namespace {

class NoInhibitors final : public app::PowerInhibitors {
 public:
  void take() override {}
  void release() override {}
};

}  // namespace

std::unique_ptr<app::CMainDialog> shown_main_window(app::MainDialogServices services) {
  application();
  // A caller's own inhibitors are kept; only an empty slot gets the do-nothing ones.
  if (!services.inhibitors) services.inhibitors = std::make_unique<NoInhibitors>();
  auto window = std::make_unique<app::CMainDialog>(std::move(services));
  window->show();
  return window;
}

namespace {
// Made before any test runs, so that widgets can be built in fixtures.
[[maybe_unused]] const bool kApplicationMade = (application(), true);
}  // namespace

ScopedHome::ScopedHome() {
  // Any earlier value is remembered so the destructor can restore it rather than unset it.
  if (const char* old = std::getenv("DORVANE_HOME")) {
    old_ = old;
    had_old_ = true;
  }
  setenv("DORVANE_HOME", dir_.path().toUtf8().constData(), 1);
}

ScopedHome::~ScopedHome() {
  if (had_old_)
    setenv("DORVANE_HOME", old_.c_str(), 1);
  else
    unsetenv("DORVANE_HOME");
}

void ScopedHome::write_settings(const std::string& text) const {
  QFile file(dir_.path() + "/Option.ini");
  // If the file cannot be opened, nothing is written and no error is raised.
  if (file.open(QIODevice::WriteOnly)) file.write(text.data(), static_cast<qint64>(text.size()));
}

MessageBoxAnswerer::MessageBoxAnswerer(std::function<int(const QString&)> choose) : choose_(std::move(choose)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    auto* box = qobject_cast<app::CMessageBoxDialog*>(QApplication::activeModalWidget());
    // Ticks with no visible message box as the active modal widget do nothing.
    if (!box || !box->isVisible()) return;
    const QString text = box->message_text();
    seen << text;
    auto* button = box->findChild<QAbstractButton*>(QStringLiteral("control_%1").arg(choose_(text)));
    // When no button has that id, nothing is clicked and the text is recorded again on the next
    // tick.
    if (button) QTest::mouseClick(button, Qt::LeftButton);
  });
  timer_.start(5);
}

MessageBoxAnswerer::~MessageBoxAnswerer() { timer_.stop(); }

Poller::Poller(std::function<bool()> step) : step_(std::move(step)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // done_ makes sure the step never runs again after it has returned true.
    if (!done_ && step_()) {
      done_ = true;
      timer_.stop();
    }
  });
  timer_.start(5);
}

Poller::~Poller() { timer_.stop(); }

}  // namespace app_test
