// What the window tells once a disc has been read: its damaged information files and the title
// sets left out because of them, in the words the command line prints, one message a line, in a
// warning box. The rest of the disc lists as usual.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "dvd/open_disc_host.h"

namespace app {

inline constexpr unsigned kMbWarning = 0x30;  // warning icon, "OK"

// The box's text: the messages one a line; empty when there are none.
QString DiscMessagesText(const std::vector<std::string>& messages);

// Shows the messages over the window when there are any.
void TellDiscMessages(OpenDiscHost& host, const std::vector<std::string>& messages);

}  // namespace app
