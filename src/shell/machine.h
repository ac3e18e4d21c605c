// The puzzle maker's context for the shell commands: the real files, no
// terminal, and a clock that stands still at the seed. The screen is the
// in-memory text screen, where the puzzle screen is drawn as the puzzle
// maker draws it and read back for the page and the saved file; a question
// the puzzle maker would ask (a word that does not fit) is answered N.
#pragma once
#include <string>

#include "console/headless.h"
#include "core/module.h"

namespace vonk::shell {

class AnsweringTerminal : public Terminal {
 public:
  void present(TextScreen&) override {}
  // N, "next word", for the one question the hiding pass asks; nothing
  // waits when polled.
  Key readKey(bool wait) override { return wait ? Key("N") : Key(); }
  void discardTypeahead() override {}
};

// Prints nowhere: the page is read from the screen, never printed.
struct ShellMachine : BasicHeadlessMachine<AnsweringTerminal> {
  ShellMachine() : BasicHeadlessMachine("/dev/null") {}
};

// A failure a shell command reports and ends with exit status 1.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "C:FRUIT.WHL: File not found": a platform failure in words.
std::string describe(const DosError& e, const std::string& name);

}  // namespace vonk::shell
