// No word found twice: after filling, a listed word that can also be read
// where it was not hidden has the filler letters of that reading drawn
// again, until every listed word reads only where it was hidden. A reading
// made of hidden letters alone (a short word inside a longer one) cannot be
// changed and is reported.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/grid.h"

namespace vonk {

// Where a word stands, as the placement engine reports it: the first cell
// of its walk (row 1..22, even column 2..46) and its direction 1..8 (1 left
// to right, 2 top to bottom, 3 right to left, 4 bottom to top, 5 down to the
// right, 6 down to the left, 7 up to the left, 8 up to the right). The walk
// always runs down or along the row; directions 3, 4, 7 and 8 put the
// word's last letter into the first cell.
struct Position {
  int row = 0;
  int column = 0;
  int direction = 0;
};

// The position of what the engine placed.
Position positionOf(const Placement& placed);
// The cell of a word's first letter and the direction it reads in.
Position firstLetter(const Position& walk, int length);

// A word of the puzzle as it was hidden: its letters with the blanks
// removed (character codes), and where it stands.
struct HiddenWord {
  std::string letters;
  Position at;
  int item = 0;  // the caller's number for it: which entry of the list
};

// A reading of a listed word where it was not hidden.
struct Repeat {
  std::size_t word = 0;   // index into the hidden words
  Position at;            // as the engine would have placed it there
  bool hiddenLettersOnly = false;
};

// Every reading, in any of the eight directions, of a hidden word's letters
// beyond the places where words of those letters were hidden. Cells are
// the filled grid's (letterGrid); a cell is filler where solutionGrid holds
// an open cell. In order of the reading's first walk cell, row by row.
std::vector<Repeat> findRepeats(const PuzzleGrid& grid, const std::vector<HiddenWord>& words);

// A reading of a blocked word: which of them (its number in the blocked
// list) and where.
struct BlockedReading {
  std::size_t word = 0;
  Position at;
};

struct RepeatRemoval {
  int redrawn = 0;              // filler letters drawn again
  bool settled = true;          // false: gave up with filler repeats left
  std::vector<Repeat> remaining;
  // The readings of blocked words that stay: of placed letters alone,
  // which no drawing can change.
  std::vector<BlockedReading> blockedLeft;
};

// Draws the filler letters of every repeat again with drawLetter (a capital
// letter's code, from the same generator as the filling), in the walk order
// of each repeat, until no repeat has a filler letter. Gives up after
// kMaxRounds rounds: a list whose words leave no letter free (26 one-letter
// words) can never settle.
//
// A blocked word (character codes, upper case) is a word that may be read
// nowhere: every reading of it, in any of the eight directions, with a
// filler letter has its filler letters drawn again in the same way, after
// the listed words at each cell, so that a grid where no blocked word
// reads is drawn exactly as without them.
inline constexpr int kMaxRounds = 1000;
RepeatRemoval removeRepeats(PuzzleGrid& grid, const std::vector<HiddenWord>& words,
                            const std::function<int()>& drawLetter, const std::vector<std::string>& blocked = {});

}  // namespace vonk
