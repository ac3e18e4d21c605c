// Running a program on the real machine: the terminal, the files of the
// current directory, the printer of VONK_PRINTER, the system clock and the
// hand-over by exec. Sets the terminal up, runs body, and restores the
// terminal on every way out (return, hand-over, exit, exception, signal).
#pragma once
#include <string>

#include "console/platform.h"

namespace vonk {

// programName is "VONK" or "MODULE". Returns the exit status for main().
// closingNote, when given, is asked for a last word as the program ends at
// the user's wish (exitToSystem): written to standard error after the
// terminal is restored and the last screen written, and only when standard
// error is a terminal, since it is for the person at it ("" says nothing).
int runOnTerminal(const char* programName, void (*body)(Platform&), std::string (*closingNote)() = nullptr);

}  // namespace vonk
