// `vonk import`: a plain UTF-8 text file, one word or phrase a line, as the
// words of a list. No files here: the text in, the words or the faults out.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/letters.h"

namespace vonk::shell {

struct ImportFault {
  int line = 0;  // 1 for the first line of the file
  std::string what;
};

struct ImportedWords {
  std::vector<std::string> words;  // character codes, upper case, as the list editor stores them
  std::vector<ImportFault> faults;  // none: the words make a list
  // Words that make a list but that a teacher may not expect to see so in
  // the grid: each character other than letters, digits and blanks (an
  // apostrophe, a hyphen) is hidden in a cell of its own.
  std::vector<ImportFault> warnings;
};

// Each line is a word: blanks and tabs around it and a carriage return at
// its end are dropped, a line left empty is skipped. A line that is not
// UTF-8, holds a character the program's character set lacks (or a control
// character) or a small letter it has no capital of, is longer than a list
// word, or repeats the word of an earlier line (in upper case) is a fault;
// so is the 31st word.
ImportedWords readWordLines(std::string_view text);

// `vonk make --word-file`: the same lines as words of any alphabet, by
// the same rules, but that a letter need not be one of the program's
// character set: each line is made its canonical form in capitals (see
// wordCharactersOf), and the words' letters get codes of their own. A line
// of no letter or digit, or with a dot, is a fault too. The faults of the
// letters as a whole (more than the codes) have line 0.
struct WordFile {
  std::vector<std::string> words;  // character codes of letters
  std::vector<int> lines;          // the line of each word
  std::shared_ptr<const Letters> letters;
  std::vector<ImportFault> faults;
  std::vector<ImportFault> warnings;
};
WordFile readWordFile(std::string_view text);

struct FileListName {
  std::string name;
  bool shortened = false;  // the base name was cut, or lost characters
};
// A list name made of a file's name: its base name without the extension,
// letters and digits (and - and _) only, upper case, the first 8; "" when
// none is left.
FileListName listNameOfFile(std::string_view fileName);

// The most of a file of words that is read: thirty words take a few
// hundred bytes, and this leaves room for any comments and blank lines a
// person writes, while a device that never ends (/dev/zero) or a huge file
// is refused before it fills memory.
inline constexpr std::size_t kLargestWordFile = 1 << 20;

// The bytes of a text file a person writes (a file of words, a list of
// blocked words), or of standard input for an empty path (a pipe, a file,
// or what is typed at a terminal, to its end), at most `most` bytes. "" or why it
// could not be read: "it is a folder", the system's reason, or "larger
// than KIND can be (more than N MiB)".
std::string readTextFile(const std::string& path, std::string_view kind, std::size_t most, std::string& bytes);

// One code point of well-formed UTF-8 at text[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF); advances i. -1 when malformed.
long decodeUtf8(std::string_view text, std::size_t& i);
// "U+00E9".
std::string codePointName(long cp);

}  // namespace vonk::shell
