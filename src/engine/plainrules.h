// How a word is hidden, written out as plainly as it can be: the rules of
// hideWord, draw by draw and cell by cell. This is their definition.
// hideWord itself (engine.cpp, with startcells.h and planes.h) reaches
// the same decisions another way, from bit masks of the grid and many
// tries at once; the tests and the fuzzer hold it against the function
// here, which must give the same place, leave the generator in the same
// state and the effort counter at the same value, for any grid and word.
//
// In short: a call is a run of passes. A pass draws a direction, then up
// to twenty start cells; each start cell but the twentieth is a try: its
// edge handling, then the walk of the word's cells from it. The first try
// that fits has the word written there. A pass with no fit adds 2 to the
// effort counter, and a pass that finds the counter above kEffortBound
// gives the word up. The details are at each rule below.
#pragma once
#include <cstdint>
#include <string_view>

#include "console/clock.h"
#include "engine/engine.h"
#include "engine/grid.h"

namespace vonk::plain {

// The eight directions, numbered as the settings and the rest of the
// program number them (entry 0 unused). A word of length L laid from the
// start cell (r, c) takes the cells (r + rowStep * j, c + columnStep * j)
// for j = 0 .. L - 1: letters of a row stand two columns apart. Every walk
// runs down or along its row; the four directions that read up or to the
// left walk the other way and read backwards, so that cell j holds letter
// L - 1 - j and the start cell the word's last letter.
struct Direction {
  int rowStep;
  int columnStep;
  bool backwards;
};
inline constexpr Direction kDirections[9] = {
    {0, 0, false},   // unused
    {0, 2, false},   // 1 left to right
    {1, 0, false},   // 2 top to bottom
    {0, 2, true},    // 3 right to left
    {1, 0, true},    // 4 bottom to top
    {1, 2, false},   // 5 down to the right
    {1, -2, false},  // 6 down to the left
    {1, 2, true},    // 7 up to the left
    {1, -2, true},   // 8 up to the right
};

// The start cells a pass draws. The last of them is drawn and never tried,
// so a pass tries at most kDrawsPerPass - 1 of them.
inline constexpr int kDrawsPerPass = 20;

// What a pass that found no place adds to the effort counter.
inline constexpr int kEffortPerPass = 2;

// How many letters of a word may fall on cells that already hold those
// very letters: a word crosses others, but never lies on top of one.
inline constexpr int kMostCoincidences = 2;

// The character code that cell j (from 0) of a walk in direction d takes.
std::int16_t codeAt(std::string_view word, int d, int j);

// One try of word (at least one letter) in direction d (1 .. 8) from the
// drawn start cell (row, column): its edge handling, which may move row
// up, and then its fit test. True when the word fits from (row, column)
// as they are afterwards.
bool tryFits(const PuzzleGrid& g, std::string_view word, int d, int& row, int column);

}  // namespace vonk::plain

namespace vonk {

// hideWord by these rules: the same arguments, the same result, the same
// draws from rng and the same effort counter.
Placement hideWordPlainly(PuzzleGrid& g, Random& rng, std::string_view word, int directionCount, int& effort);

}  // namespace vonk
