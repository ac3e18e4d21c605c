// Words of any alphabet, as a file of words gives them: each line made one
// canonical form (NFC) in capitals, its characters checked, and the letters
// of all the words given character codes for the engine, with the letters
// the filler draws. The Unicode rules are ICU's; nothing here reads a file.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/letters.h"

namespace vonk {

// A text cased by Turkish rules (i and I the small letters of İ and I, not
// of one I): it holds a dotless ı or a dotted İ, letters that only such a
// text writes. Every other text is cased by Unicode's rules for any
// language.
bool turkishCase(std::string_view utf8);

// One line of words (well-formed UTF-8, the blanks around it dropped) as the
// characters of a list word: canonical form, capitals (sharp s as SS, final
// sigma as sigma), one character a cell, a blank " ". fault, when not
// empty, says why the line cannot be a word: a control character, a mark
// that joins no letter into one character, a character of neither a letter
// nor code page 437, a dot (which stands for a free cell), or no letter or
// digit at all.
struct WordCharacters {
  std::vector<std::string> characters;  // each one code point, UTF-8
  std::string fault;
};
WordCharacters wordCharactersOf(std::string_view line, bool turkish);

// A character (one code point, UTF-8) that is a letter of some alphabet.
bool isLetter(std::string_view character);
// A character as a message names it: "Ω (U+03A9)".
std::string namedCharacter(std::string_view character);

// The words as character codes and the letters of the codes. A character of
// code page 437 keeps its code there (so that a list of such characters
// alone prints as any saved list does); every other letter takes a code no
// character of the words uses, never a blank, a dot, an underscore or A to
// Z (the blocked words' letters). The filler draws the capital alphabet of
// the words' script (Latin A-Z, Greek Α-Ω, Cyrillic А-Я and Ё; for any other
// script the words' own letters) and every letter the words use beyond it,
// so that no cell gives a word away. fault: more letters than codes.
struct CodedWords {
  std::vector<std::string> words;
  std::shared_ptr<const Letters> letters;
  std::string fault;
};
CodedWords codedWords(const std::vector<std::vector<std::string>>& words, bool turkish);

}  // namespace vonk
