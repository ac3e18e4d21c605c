// The text console: the screen model plus the keyboard and line input,
// working the same over any Terminal backend.
#pragma once
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal.h"

namespace vonk {

class Console : public TextScreen {
 public:
  explicit Console(Terminal& terminal) : terminal_(terminal) {}

  // Waits for a key and returns it whole (a function or cursor key as its
  // zero byte and scan code together, so that no screen ever mistakes the
  // scan code of Down for the letter P).
  Key waitKey();
  // "" when no key waits, else one key as waitKey gives it. Keeps the
  // terminal up to date while a long piece of work polls.
  Key pollKey();
  // After work that ran while keys were typed: what was typed meanwhile is
  // thrown away, so that the next prompt sees only keys typed after it.
  void discardTypeahead() { terminal_.discardTypeahead(); }
  // Shows the screen as it is now, for work that keeps the user waiting.
  void refresh() { terminal_.present(*this); }

  // Line input with echo and Backspace, ended by Enter. The prompt is written
  // first; the answer is echoed at the cursor in the current colours and
  // stops at the end of the row. readField drops the blanks around it.
  std::string readLine(std::string_view prompt = {});
  std::string readField(std::string_view prompt = {});

  Terminal& terminal() { return terminal_; }

 private:
  std::string lineInput(std::string_view prompt, bool clearDefault);
  Terminal& terminal_;
};

}  // namespace vonk
