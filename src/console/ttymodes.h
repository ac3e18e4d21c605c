// The user's terminal settings as one program hands them to the next in the
// environment (VONK_TTY), to be put back when the last one ends.
#pragma once
#include <termios.h>

#include <string>
#include <string_view>

namespace vonk {

// The settings as text: their bytes in hex, then a check sum.
std::string encodeModes(const termios& modes);
// The settings of a text that encodeModes made, when they leave the
// terminal usable: a speed (0 would hang the line up), a receiver, 7 or 8
// data bits, and control characters. False, with `into` unchanged, for
// anything else: a value the programs did not make is ignored.
bool decodeModes(std::string_view text, termios& into);

}  // namespace vonk
