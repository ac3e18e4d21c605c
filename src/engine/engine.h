// The placement engine: hiding a word in the grid, filling the rest with
// letters, scrambling a word, and the forms a word list is shown in. It
// works on a grid, a generator and a word, and draws nothing: what it placed
// is returned, and the puzzle screen shows it.
//
// What hideWord does is defined in plainrules.h: the rules of a hiding call
// written out draw by draw and cell by cell, as hideWordPlainly. hideWord
// works the same decisions out faster and must agree with it exactly (the
// place, the draws from the generator, the effort counter).
#pragma once
#include <string>
#include <string_view>

#include "console/clock.h"
#include "engine/grid.h"

namespace vonk {

// Where a hidden word went: letter j of the walk (from 0) is in cell
// (row + rowStep * j, column + columnStep * j) and is letter j of the word,
// or letter length - 1 - j when the word reads backwards.
struct Placement {
  bool placed = false;
  int row = 0;
  int column = 0;
  int rowStep = 0;
  int columnStep = 0;
  bool backwards = false;

  friend bool operator==(const Placement&, const Placement&) = default;
};

// The effort counter at which a word is given up: a pass that would start
// above it is not made.
inline constexpr int kEffortBound = 200;

// Hides word (no blanks) in the cells of g in use, drawing from the first
// directionCount directions (1 to 8; anything else counts as 8), by the
// rules of hideWordPlainly (plainrules.h). effort is
// the run's effort counter: 2 more after every pass that found no place; a
// word is given up when a pass would start with it above kEffortBound.
// Where the letters of the grid stand is kept from one call to the next (for
// each thread) and checked against the grid at every call, so the grid may
// be changed in any way between calls.
Placement hideWord(PuzzleGrid& g, Random& rng, std::string_view word, int directionCount, int& effort);

// Drops every blank of a list item: the word as it is hidden.
void removeSpaces(std::string& word);

// A random cell in use (its row, its even column) and a random capital.
int randomRow(const PuzzleGrid& g, Random& rng);
int randomColumn(const PuzzleGrid& g, Random& rng);
int randomLetter(Random& rng);

// Every empty or open cell in use gets a random capital, row by row; the
// solution layer records the hidden letters, blocked cells, and a dot where
// a filler went.
void fillGrid(PuzzleGrid& g, Random& rng);
// The same with the letters of alphabet (character codes) instead of A to
// Z, each as likely.
void fillGridFrom(PuzzleGrid& g, Random& rng, std::string_view alphabet);

// The letters of each blank-separated word of entry in a random order; the
// blanks stay where they are.
std::string scrambleEntry(Random& rng, std::string_view entry);

// A list item shown as blanks to fill in: its blanks stay, every other
// character becomes blankMark; the first-letters form keeps the first
// letter of each word.
std::string blankPattern(std::string_view entry, char blankMark);
std::string firstLettersForm(std::string_view entry, char blankMark);

}  // namespace vonk
