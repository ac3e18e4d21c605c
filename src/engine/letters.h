// The letters of a puzzle whose words come from a file of any alphabet: the
// glyph each character code stands for, and the codes the filler draws.
// The engine hides and fills codes as ever; every face that shows a letter
// turns the codes into text through this table.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace vonk {

struct Letters {
  // The UTF-8 text of each code as a capital, and as a small letter; ""
  // where the code stands for its own character of code page 437 (digits,
  // marks, the blank) and, for small, where it has no small form.
  std::array<std::string, 256> capital;
  std::array<std::string, 256> small;
  // The codes the filler draws, each as likely.
  std::string filler;
  // The codes a word shows in the list and the grid leaves out, as it
  // leaves out a blank: the marks of a word (an apostrophe, a hyphen).
  std::string unhidden;
  // A word's text in small letters as its language writes them, where a
  // letter's small form depends on its place (a final sigma); none: letter
  // by letter.
  std::function<std::string(const std::string&)> smallWord;

  // Codes as UTF-8 text, in small letters with smallLetters: a grid's
  // cells letter by letter, a word (asWord) as a word.
  std::string utf8(std::string_view codes, bool smallLetters = false, bool asWord = false) const;
  // A code whose character code page 437 holds at that code: a puzzle of
  // such codes alone prints on a code-page printer as it is.
  bool inCodePage(unsigned char code) const;
};

}  // namespace vonk
