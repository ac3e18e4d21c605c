// The command line of both programs: none is needed; --help and --version
// answer and end, anything else is a usage error.
#pragma once

namespace vonk {

// Returns -1 when the program should run, else the exit status to end with
// (0 after --help or --version, 2 after a usage error).
int handleCommandLine(int argc, char** argv, const char* programName);

}  // namespace vonk
