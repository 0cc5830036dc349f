#include "app/disc_messages.h"

#include <QStringList>

namespace app {

QString DiscMessagesText(const std::vector<std::string>& messages) {
  QStringList lines;
  for (const std::string& m : messages)
    if (!m.empty()) lines << QString::fromStdString(m);
  return lines.join(QLatin1Char('\n'));
}

void TellDiscMessages(OpenDiscHost& host, const std::vector<std::string>& messages) {
  const QString text = DiscMessagesText(messages);
  if (!text.isEmpty()) host.ShowMessageBox(text.toStdString(), "", kMbWarning);
}

}  // namespace app
