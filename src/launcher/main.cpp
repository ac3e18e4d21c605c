#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/cmdline.h"
#include "console/realmachine.h"
#include "launcher/launcher.h"
#include "shell/commands.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  // A buffer that takes any help text or listing whole: a write that fails
  // fails at the last flush, which still knows why. (The buffer is given:
  // without one the C library keeps its own size and ignores the one asked.)
  static char outputBuffer[1 << 16];
  if (!::isatty(STDOUT_FILENO)) std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  // `vonk COMMAND ...` works from the shell; `vonk` alone is the launcher.
  if (argc > 1) {
    const std::string first = argv[1];
    if (vonk::shell::isCommand(first)) {
      const int status = vonk::shell::runCommand({argv, argv + argc});
      // The command checked its output; the close of standard output can
      // still be the first to report a failed write.
      if ((status == 0 || status == 3) && !vonk::standardOutputWritten(("vonk " + first).c_str(), true)) return 1;
      return status;
    }
    if (argc == 2 && (first == "--help" || first == "-h")) {
      std::fputs(vonk::shell::mainHelp().c_str(), stdout);
      return vonk::standardOutputWritten("vonk", true) ? 0 : 1;
    }
    if (first.empty() || first[0] != '-') {
      std::fprintf(stderr, "vonk: %s\n", vonk::printable(vonk::shell::noSuchCommand(first)).c_str());
      return 2;
    }
  }
  if (int status = vonk::handleCommandLine(argc, argv, "vonk"); status >= 0) return status;
  // A newcomer who leaves a folder without lists learns where the samples are.
  return vonk::runOnTerminal("VONK", [](vonk::Platform& p) { vonk::runLauncher(p); }, vonk::shell::noListsHint);
}
