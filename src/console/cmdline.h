// The command line of both programs: none is needed; --help and --version
// answer and end, anything else is a usage error.
#pragma once
#include <string>
#include <string_view>

namespace vonk {

// Returns -1 when the program should run, else the exit status to end with
// (0 after --help or --version, 2 after a usage error, 1 when the answer
// could not be written).
int handleCommandLine(int argc, char** argv, const char* programName);

// Whether everything written to standard output went out: flushed, no
// write failed, and (closeIt) descriptor 1 closed, whose close can be the
// first to report a failed write. Otherwise says so on standard error,
// "WHO: cannot write standard output: REASON", and returns false.
bool standardOutputWritten(const char* who, bool closeIt = false);

// A message for standard error as a terminal may show it: what it quotes of
// a command line or a file keeps no control code, each shown as cat -v
// shows it (ESC as ^[, DEL as ^?) and a C1 code as <U+009B>; line ends and
// tabs stay.
std::string printable(std::string_view message);

}  // namespace vonk
