// `vonk make --format json`: one document with the options and, for each
// puzzle, its seed, grid rows, words and where they stand, the words that did
// not fit and the readings of listed words that could not be taken out.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/letters.h"
#include "engine/repeats.h"
#include "shell/options.h"

namespace vonk::shell {

// One entry of the list as the puzzle shows it. Texts are character codes
// of the program's character set; the document has them as UTF-8.
struct WordRecord {
  std::string entry;   // as listed
  std::string shown;   // in the list form of the puzzle
  bool placed = false;
  Position first;      // the first letter's cell and the reading direction
};

// A reading of a listed word beyond the places it was hidden: of hidden
// letters alone (it cannot be taken out), or with filler letters (left with
// --allow-repeats).
struct RepeatRecord {
  std::string word;
  Position first;
  bool hiddenLettersOnly = true;
};

struct PuzzleRecord {
  Seed seed;
  std::vector<std::string> rows;          // a character a cell, blank outside a shape
  std::vector<std::string> solutionRows;  // the same with a dot for each filler letter
  std::vector<WordRecord> words;
  std::vector<RepeatRecord> repeats;
  // Blocked words that placed letters alone spell, so that they stay.
  std::vector<RepeatRecord> blocked;
  // The glyphs of the codes when the words are of any alphabet (none: code
  // page 437), and whether the document has them as small letters.
  std::shared_ptr<const Letters> letters;
  bool small = false;
};

// The version of the document's format, its top-level "version": it goes up
// when a field is removed or renamed or changes its type or meaning (a field
// added leaves it). share/vonk-make.schema.json describes the document.
inline constexpr int kJsonVersion = 1;

// "right", "down", "left", "up", "down-right", "down-left", "up-left",
// "up-right" for directions 1 to 8.
const char* directionName(int direction);

// The document in pieces, so that any number of puzzles can be written as
// they are made: begin, then each puzzle, then end.
class JsonWriter {
 public:
  explicit JsonWriter(const MakeOptions& options) : options_(options) {}
  std::string begin() const;
  // A puzzle after the one before it (the separator first, but for the
  // first puzzle).
  std::string puzzle(const PuzzleRecord& record);
  // A puzzle alone, without the separator; any number at once.
  std::string body(const PuzzleRecord& record) const;
  static constexpr const char* kSeparator = ",\n";
  std::string end() const;

 private:
  const MakeOptions& options_;
  bool first_ = true;
};

}  // namespace vonk::shell
