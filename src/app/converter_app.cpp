#include "app/converter_app.h"

#include <QStyleFactory>
#include <QTimer>
#include <memory>

#include "app/app_icon.h"
#include "app/main_dialog.h"
#include "app/skin_pictures.h"
#include "frameserver/frame_server.h"

namespace app {

CConverterApp::CConverterApp(int& argc, char** argv) : application_(argc, argv) {
  QApplication::setApplicationName(QStringLiteral("Dorvane"));
  QApplication::setApplicationVersion(VersionText());
  QGuiApplication::setDesktopFileName(QStringLiteral("org.dorvane.Dorvane"));
  // The window's run decides when the program ends, not its last visible window.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) disc_argument_ = arguments.at(1);
}

int CConverterApp::Run() {
  // The pictures and the skin table are ready before any control is made.
  InstallSkin();
  // Every window of the program, and the taskbar entry of a minimised one, shows this icon.
  QApplication::setWindowIcon(ApplicationIcon());
  frameserver::install_frame_server();
  auto dialog = std::make_unique<CMainDialog>();
  dialog->show();
  if (!disc_argument_.isEmpty()) {
    // Opened once the window is on the screen, through the Open button's path; a bad argument
    // gets the same message box.
    QTimer::singleShot(0, dialog.get(), [d = dialog.get(), path = disc_argument_] { d->OpenDiscAt(path); });
  }
  dialog->exec();
  ReleaseSkin();
  dialog.reset();
  return 0;
}

}  // namespace app
