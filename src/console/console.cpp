#include "console/console.h"

namespace vonk {

Key Console::waitKey() {
  terminal_.present(*this);
  return terminal_.readKey(true);
}

Key Console::pollKey() {
  terminal_.present(*this);
  return terminal_.readKey(false);
}

std::string Console::lineInput(std::string_view prompt, bool clearDefault) {
  writeText(prompt);
  const int row = cursorRow();
  const int start = cursorColumn();
  std::string answer;
  bool typed = false;
  // The cursor shows while a line is typed, whatever the screen had set.
  const bool wasVisible = cursorVisible();
  setCursor(true, cursorStartLine(), cursorStopLine());
  // The first key typed over a default shown behind the cursor clears the
  // rest of it, so that what the row shows is what was typed; Backspace
  // too, so that a user who meant to remove the default has.
  auto clearTheDefault = [&] {
    if (!clearDefault || typed) return;
    typed = true;
    const int col = start + static_cast<int>(answer.size());
    int last = kColumns;
    while (last >= col && charAt(row, last) == ' ') --last;
    for (int c = col; c <= last; ++c) putCell(row, c, ' ');
  };
  for (;;) {
    Key k = waitKey();
    if (k == key::kEnter) break;
    if (k == key::kBackspace) {
      clearTheDefault();
      if (!answer.empty()) {
        answer.pop_back();
        int col = start + static_cast<int>(answer.size());
        putCell(row, col, ' ');
        moveCursor(row, col);
      }
      continue;
    }
    if (k.size() != 1) continue;  // function and cursor keys
    auto ch = static_cast<unsigned char>(k[0]);
    if (ch < 32 || ch == 127) continue;  // ESC, control keys
    int col = start + static_cast<int>(answer.size());
    if (col > kColumns) continue;  // the row is full
    clearTheDefault();
    putCell(row, col, ch);
    answer.push_back(static_cast<char>(ch));
    moveCursor(row, col + 1 > kColumns ? kColumns : col + 1);
  }
  setCursor(wasVisible, cursorStartLine(), cursorStopLine());
  // The cursor goes to the next line, as after the Enter of a DOS prompt,
  // without scrolling the screen when the prompt stands on the last row.
  moveCursor(row < kRows ? row + 1 : row, 1);
  return answer;
}

std::string Console::readLine(std::string_view prompt) { return lineInput(prompt, false); }

std::string Console::readField(std::string_view prompt) {
  std::string s = lineInput(prompt, true);
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace vonk
