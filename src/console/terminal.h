// What a backend gives the programs: it shows the visible page of the screen
// model and delivers keys. The real terminal and the headless test backend
// both implement it; all screen logic lives in TextScreen and Console.
#pragma once
#include <string>

namespace vonk {

class TextScreen;

// A key as the programs see it: one character, or for a function or cursor
// key a zero byte followed by its scan-code character.
using Key = std::string;

namespace key {
inline const Key kF1{'\0', ';'}, kF2{'\0', '<'}, kF3{'\0', '='}, kF4{'\0', '>'},
    kF5{'\0', '?'}, kF6{'\0', '@'};
inline const Key kHome{'\0', 'G'}, kUp{'\0', 'H'}, kPgUp{'\0', 'I'}, kLeft{'\0', 'K'},
    kRight{'\0', 'M'}, kEnd{'\0', 'O'}, kDown{'\0', 'P'}, kPgDn{'\0', 'Q'};
inline const Key kEnter{"\r"}, kEsc{"\x1b"}, kBackspace{"\b"}, kLineFeed{"\n"};
inline Key ctrl(char letter) { return Key(1, static_cast<char>(letter - 'A' + 1)); }
}  // namespace key

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Brings what the user sees up to date with the visible page, cursor and
  // bells of the model. Called whenever the program waits for a key.
  virtual void present(TextScreen& screen) = 0;
  // The next key; with wait false, "" when none is waiting.
  virtual Key readKey(bool wait) = 0;
  // Throws away every key typed so far: those waiting and one still being
  // read (a lone ESC waiting out its delay, half an escape sequence), so
  // that the next key read is one typed after this call.
  virtual void discardTypeahead() = 0;
};

}  // namespace vonk
