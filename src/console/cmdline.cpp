/*
 * Answers --help and --version, refuses other arguments, and turns the outcome into an exit
 * status. handleCommandLine prints the answer and lets standardOutputWritten decide between 0 and
 * 1, while a usage error passes the quoted argument through printable before it reaches standard
 * error.
 */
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
  // Cleared first so that a leftover errno is not reported as the reason; if it is still zero when
  // the stream's error flag is set, EIO is reported. EBADF from close is no error, since the flush
  // before it succeeded and the descriptor was simply not open.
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

std::string printable(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    const auto c = static_cast<unsigned char>(message[i]);
    if (c == '\n' || c == '\t') {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7F) {
      out.push_back('^');
      // Flipping bit 6 gives the caret letter: ESC 0x1B becomes 0x5B, '[', and DEL 0x7F becomes
      // 0x3F, '?'.
      out.push_back(static_cast<char>(c ^ 0x40));
    } else if (c == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(message[i + 1]) <= 0x9F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      // Steps over the second byte too, so that the pair C2 9B gives a single <U+009B>.
      const auto code = static_cast<unsigned char>(message[++i]);
      out += "<U+00";
      out.push_back(kHex[code >> 4]);
      out.push_back(kHex[code & 15]);
      out.push_back('>');
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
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
  std::fprintf(stderr, "%s: unknown argument '%s'\nUsage: %s [--help | --version]\n", programName,
               printable(argv[1]).c_str(), programName);
  return 2;
}

}  // namespace vonk
