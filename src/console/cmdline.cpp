#include "console/cmdline.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef VONK_VERSION
#define VONK_VERSION "unknown"
#endif

namespace vonk {

bool standardOutputWritten(const char* who, bool closeIt) {
  errno = 0;
  int error = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // A write that failed before the flush (a buffer's worth went out and
    // failed) took its errno with it.
    error = errno != 0 ? errno : EIO;
  } else if (closeIt && ::close(STDOUT_FILENO) != 0 && errno != EBADF) {
    error = errno;
  }
  if (error == 0) return true;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", who, std::strerror(error));
  return false;
}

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
    return standardOutputWritten(programName, true) ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", programName, VONK_VERSION);
    return standardOutputWritten(programName, true) ? 0 : 1;
  }
  std::fprintf(stderr, "%s: unknown argument '%s'\nUsage: %s [--help | --version]\n", programName, argv[1],
               programName);
  return 2;
}

}  // namespace vonk
