// Where the local help page lives: "help/help.html" beside the program (the build folder), or in
// the installed data folder next to the program's bin folder.
#pragma once

#include <QString>

namespace app {

// The first existing candidate for a program in `program_folder`; "" when there is none.
QString HelpPagePath(const QString& program_folder);

// Opens the page in the desktop's browser; nothing is reported when that fails.
void OpenHelpPage();

}  // namespace app
