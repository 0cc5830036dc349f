// What the window tells once a disc has been read: its damaged information files and the title
// sets left out because of them, and why nothing listed when nothing did, in the words the
// command line prints, one message a line, in a warning box. The rest of the disc lists as usual.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "dvd/open_disc_host.h"
#include "dvd/source_list.h"

namespace app {

inline constexpr unsigned kMbWarning = 0x30;  // warning icon, "OK"
// Characters a line of the box holds: the box is as wide as its longest line, and some messages
// name two damaged files with their faults.
inline constexpr int kDiscMessageWidth = 72;

// The box's text: the messages one a line, each broken after its "; " and then between words so
// that no line is longer than `width` characters (a word longer than that keeps its own line);
// empty when there are none.
QString DiscMessagesText(const std::vector<std::string>& messages, int width = kDiscMessageWidth);

// The messages of the disc just read into `list`: the reader library's, and, when the list is
// empty, "<folder>: <why nothing listed>" unless a disc of short titles only explains it.
std::vector<std::string> DiscMessagesAfterOpen(const SourceList& list);

// Shows the messages over the window when there are any.
void TellDiscMessages(OpenDiscHost& host, const std::vector<std::string>& messages);

}  // namespace app
