/*
 * Sorts the arguments before the terminal is used: a known command runs at once, a lone help
 * option prints the help, and an unknown word without a leading dash ends with status 2.
 */
#include <cstdio>
#include <string>

#include "console/cmdline.h"
#include "console/realmachine.h"
#include "launcher/launcher.h"
#include "shell/commands.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  // `vonk COMMAND ...` works from the shell; `vonk` alone is the launcher.
  if (argc > 1) {
    const std::string first = argv[1];
    if (vonk::shell::isCommand(first)) return vonk::shell::runCommand({argv, argv + argc});
    if (argc == 2 && (first == "--help" || first == "-h")) {
      std::fputs(vonk::shell::kMainHelp, stdout);
      return 0;
    }
    if (first.empty() || first[0] != '-') {
      std::fprintf(stderr, "vonk: no command '%s'; the commands are make, import, lists, show and samples\n",
                   first.c_str());
      return 2;
    }
  }
  // A negative status means the options did not end the run, so the launcher starts.
  if (int status = vonk::handleCommandLine(argc, argv, "vonk"); status >= 0) return status;
  return vonk::runOnTerminal("VONK", [](vonk::Platform& p) { vonk::runLauncher(p); });
}
