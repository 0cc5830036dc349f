/*
 * Tries two help page locations relative to the program folder and takes the first that is a file.
 * Opening hands it to the desktop as a file URL.
 */
#include "app/help_page.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace app {

QString HelpPagePath(const QString& program_folder) {
  const QDir dir(program_folder);
  for (const QString& candidate :
       {dir.filePath(QStringLiteral("help/help.html")), dir.filePath(QStringLiteral("../share/dorvane/help/help.html"))}) {
    // cleanPath folds "..", so "/usr/bin/../share/..." becomes "/usr/share/...".
    if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
  }
  return {};
}

void OpenHelpPage() {
  const QString page = HelpPagePath(QCoreApplication::applicationDirPath());
  if (!page.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

}  // namespace app
