// Running a program on the real machine: the terminal, the files of the
// current directory, the printer of VONK_PRINTER, the system clock and the
// hand-over by exec. Sets the terminal up, runs body, and restores the
// terminal on every way out (return, hand-over, exit, exception, signal).
#pragma once
#include "console/platform.h"

namespace vonk {

// programName is "VONK" or "MODULE". Returns the exit status for main().
int runOnTerminal(const char* programName, void (*body)(Platform&));

}  // namespace vonk
