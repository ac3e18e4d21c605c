// What the terminal named by TERM can do, asked of the terminfo library.
// The escape sequences stay built in (render.cpp); terminfo only answers
// whether the terminal can show the programs at all, whether it erases in
// the current background colour, and whether it knows ECH.
#pragma once
#include <string>

namespace vonk {

struct TerminalDescription {
  // Empty when the programs can run; else one line saying why not (TERM
  // not set, or a terminal that cannot move its cursor).
  std::string problem;
  // terminfo knows the name. An unknown name is taken for an ANSI terminal
  // without the extras below, as the built-in sequences suit nearly all.
  bool known = false;
  bool backgroundErase = false;  // bce: erased cells take the current background
  bool eraseCharacters = false;  // ech: CSI n X
};

// The description of terminal type `term` (the value of TERM; null when
// unset). Reads the terminfo database only: the terminal itself is neither
// touched nor asked.
TerminalDescription describeTerminal(const char* term);

// VONK_BCE: "on" or "off" overrules what terminfo says about bce (and,
// for "on", about ECH); anything else, or unset, leaves it.
void applyEraseSetting(const char* setting, TerminalDescription& d);

}  // namespace vonk
