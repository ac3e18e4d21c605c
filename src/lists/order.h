// The pure rules of word lists and the list directory: ordered insertion,
// removal, alphabetizing and what a typed word becomes when it is stored.
// No screen and no files here, so that the rules are tested directly.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "core/records.h"

namespace vonk {

using NameSlots = std::array<std::string, 154>;
using WordSlots = std::array<std::string, 32>;

// What insertName did.
inline constexpr int kNameAlreadyThere = 0;
inline constexpr int kDirectoryIsFull = -1;

// Names in slots 1 upward up to the first empty slot, at most 152.
int directorySize(const NameSlots& names);

// Puts name into its place in the ascending directory and returns its slot;
// kNameAlreadyThere when the directory holds it (nothing changes), and
// kDirectoryIsFull when 152 names leave no room (nothing changes).
int insertName(NameSlots& names, const std::string& name);

// Takes the name at slot index out; every later name moves one slot down.
void removeName(NameSlots& names, int index);

// Moves the words of slots 1 to 30 together so that the empty slots end up
// behind them, keeping their order; then sorts them in ascending order.
void compactWords(WordSlots& slots);
void sortWords(WordSlots& slots);
inline void alphabetizeWords(WordSlots& slots) {
  compactWords(slots);
  sortWords(slots);
}

// Upper case in the program's character set (code page 437): each small
// letter whose capital the set holds becomes that capital (e to E, and also
// e-acute, code 130, to E-acute, 144); every other code stays as it is.
// Taken from the Unicode case mapping of the glyphs, not typed in.
unsigned char capitalOf(unsigned char code);
std::string upperCase(std::string_view codes);
// Lower case, the other way: each capital whose small letter the set holds
// becomes that small letter (E-acute, 144, to e-acute, 130).
std::string lowerCase(std::string_view codes);
// A small letter the character set holds no capital of (a-circumflex,
// y-diaeresis, sharp s, alpha and the like): upper case keeps it small.
bool lacksCapital(unsigned char code);
// A letter (of any case) or a digit 0 to 9.
bool letterOrDigit(unsigned char code);

// A word as the list file holds it: a to z upper case, and a double quote
// (which the quoted items of a list file cannot hold) turned into an
// apostrophe. Every other code stays, so that a list read from a file is
// written back with its own bytes.
std::string storableWord(std::string_view typed);
// A word typed at the list editor or imported, as the list keeps it: upper
// case in the character set, and a double quote turned into an apostrophe.
std::string typedWord(std::string_view typed);

// A list name as typed, made the name the list keeps: its first 8
// characters, upper case in the character set.
std::string storableName(std::string_view typed);
// A kept name the disk can hold as "NAME.WHL" and the directory file as one
// name: no character that a file name may not hold (" * + , / : ; < = >
// ? [ ] | \ and control codes), and not blank. A comma would split the
// name in two in the directory file.
bool validListName(std::string_view name);

// The first 15 characters of a word: what the editor shows and the file holds.
inline constexpr std::size_t kWordLength = 15;
inline std::string shownWord(std::string_view word) {
  return std::string(word.substr(0, kWordLength));
}

// A name as the screens show it: the columns of the directory screen and the
// name fields of the editor hold 8 characters. Names the editor makes are no
// longer; a longer one comes only from a directory file written elsewhere,
// and is still used whole to find its list file.
inline constexpr std::size_t kNameLength = 8;
inline std::string shownName(std::string_view name) { return std::string(name.substr(0, kNameLength)); }

}  // namespace vonk
