/*
 * Turns the argument list into either -1, meaning carry on, or an exit status, printing help and
 * version on standard output and complaints on standard error.
 */
#include "console/cmdline.h"

#include <cstdio>
#include <cstring>

#ifndef VONK_VERSION
// Used when the build defines no version, so that --version still has something to print.
#define VONK_VERSION "unknown"
#endif

namespace vonk {

int handleCommandLine(int argc, char** argv, const char* programName) {
  if (argc <= 1) return -1;
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "Usage: %s\n"
        "VONK makes word-search puzzles on an 80 x 25 text screen.\n"
        "Start it without arguments in the folder that holds your word lists\n"
        "(that folder is drive C:). See vonk(1) for the keys, files and settings.\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n",
        programName);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", programName, VONK_VERSION);
    return 0;
  }
  // A known option followed by anything else ends here too: "--help x" makes argc 3.
  std::fprintf(stderr, "%s: unknown argument '%s'\nUsage: %s [--help | --version]\n", programName, argv[1],
               programName);
  return 2;
}

}  // namespace vonk
