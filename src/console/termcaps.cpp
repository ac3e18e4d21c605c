#include "console/termcaps.h"

#include <curses.h>
#include <term.h>

#include <cctype>
#include <string_view>

namespace vonk {

TerminalDescription describeTerminal(const char* term) {
  TerminalDescription d;
  if (!term || !*term) {
    d.problem = "TERM is not set; VONK needs to know the terminal's type (for instance TERM=xterm-256color)";
    return d;
  }
  int status = 0;
  // Output fd -1: nothing is asked of the terminal, only the database.
  if (setupterm(term, -1, &status) != OK) {
    if (std::string_view(term) == "dumb")
      d.problem = "the terminal type dumb (TERM) cannot move the cursor; VONK needs a full-screen terminal";
    return d;  // not in the database: taken for a plain ANSI terminal
  }
  d.known = true;
  // The casts: older headers declare the capability names without const.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool hardcopy = tigetflag(const_cast<char*>("hc")) > 0;
  if (cup == nullptr || cup == reinterpret_cast<char*>(-1) || hardcopy) {
    d.problem = "the terminal type " + std::string(term) +
                " (TERM) cannot move the cursor; VONK needs a full-screen terminal";
  }
  d.backgroundErase = tigetflag(const_cast<char*>("bce")) > 0;
  const char* ech = tigetstr(const_cast<char*>("ech"));
  d.eraseCharacters = ech != nullptr && ech != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return d;
}

void applyEraseSetting(const char* setting, TerminalDescription& d) {
  if (!setting) return;
  std::string v;
  for (const char* p = setting; *p; ++p) v.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
  if (v == "on") {
    d.backgroundErase = true;
    d.eraseCharacters = true;
  } else if (v == "off") {
    d.backgroundErase = false;
    d.eraseCharacters = false;
  }
}

}  // namespace vonk
