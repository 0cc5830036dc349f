// dorvane-cli: the program without its window. Lists a disc's titles, runs one conversion job, or
// converts ticked rows through the same queue the window uses.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/help_text.h"

// Dispatches on the first argument; the remaining arguments become the sub-command's words.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const std::vector<std::string> words(argv + (argc > 1 ? 2 : 1), argv + argc);
  if (command == "--help" || command == "-h") {
    std::fputs(cli::main_help().c_str(), stdout);
    return cli::kExitOk;
  }
  if (command == "help") {
    // `help` alone prints the overview; `help CMD` prints that command's help when command_help
    // knows CMD, otherwise it falls through to the unknown-command message.
    if (words.empty()) return std::fputs(cli::main_help().c_str(), stdout), cli::kExitOk;
    if (!cli::command_help(words[0]).empty()) return cli::print_help(words[0]);
  }
  if (command == "--version") {
    std::fputs(cli::version_text().c_str(), stdout);
    return cli::kExitOk;
  }
  if (command == "titles") return cli::titles_command(words);
  if (command == "job") return cli::job_command(words);
  if (command == "convert") return cli::convert_command(words);
  // With no arguments at all only the usage is printed; either way the status is kExitUsage.
  if (!command.empty())
    std::fprintf(stderr, "dorvane-cli: unknown command '%s'\n",
                 (command == "help" ? words[0] : command).c_str());
  std::fputs("usage: dorvane-cli titles <disc> [--json]\n"
             "       dorvane-cli convert <disc> [options]\n"
             "       dorvane-cli job <disc> --set S --title T -o FILE [options]\n"
             "Try 'dorvane-cli --help' for more.\n",
             stderr);
  return cli::kExitUsage;
}
