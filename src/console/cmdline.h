// The command line of both programs: none is needed; --help and --version
// answer and end, anything else is a usage error.
#pragma once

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

}  // namespace vonk
