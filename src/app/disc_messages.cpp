/*
 * Formats disc messages into the warning box's text and collects them after a disc is read: the
 * reader library's messages, plus the folder's reason when nothing listed.
 */
#include "app/disc_messages.h"

#include <QStringList>

#include "dvd/dvd_reader.h"
#include "dvd/unlisted_disc.h"

namespace app {

namespace {

// `text` broken between words into lines of at most `width` characters.
void wrap_words(const QString& text, int width, QStringList& lines) {
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    // With width 10 and line "open the" (8), the word "disc" would make 13, so the line is closed
    // first. A longer word on an empty line is taken whole.
    if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
      lines << line;
      line.clear();
    }
    line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
  }
  if (!line.isEmpty()) lines << line;
}

}  // namespace

QString DiscMessagesText(const std::vector<std::string>& messages, int width) {
  QStringList lines;
  for (const std::string& m : messages) {
    const QStringList parts = QString::fromStdString(m).split(QStringLiteral("; "));
    for (int i = 0; i < parts.size(); ++i)
      wrap_words(i + 1 < parts.size() ? parts[i] + QLatin1Char(';') : parts[i], width, lines);
  }
  return lines.join(QLatin1Char('\n'));
}

std::vector<std::string> DiscMessagesAfterOpen(const SourceList& list) {
  std::vector<std::string> messages = dvd::library_disc_messages();
  if (list.tree().node_count() == 0 && !list.disc_folder.empty()) {
    std::string folder = list.disc_folder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string problem = dvd::unlisted_disc_problem(folder);
    // An empty problem adds no message.
    if (!problem.empty()) messages.push_back(folder + ": " + problem);
  }
  return messages;
}

void TellDiscMessages(OpenDiscHost& host, const std::vector<std::string>& messages) {
  const QString text = DiscMessagesText(messages);
  if (!text.isEmpty()) host.ShowMessageBox(text.toStdString(), "", kMbWarning);
}

}  // namespace app
