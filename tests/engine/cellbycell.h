// The rules of a hiding call cell by cell, as plainly as they can be
// written, to hold the engine against (its tests and its fuzzer): the
// direction, then up to 20 start cells (the 20th untested), the edge
// handling, the walk. A cell outside the grid in use never fits.
#pragma once
#include <cstdint>
#include <string>

#include "engine/engine.h"

namespace vonk::test {

inline constexpr int kRowStep[9] = {0, 0, 1, 0, 1, 1, 1, 1, 1};
inline constexpr int kColumnStep[9] = {0, 2, 0, 2, 0, 2, -2, 2, -2};
inline constexpr bool kBackwards[9] = {false, false, false, true, true, false, false, true, true};

inline std::int16_t letterOf(const std::string& word, int d, int j) {
  int n = static_cast<int>(word.size());
  return static_cast<std::int16_t>(static_cast<unsigned char>(word[kBackwards[d] ? n - 1 - j : j]));
}

// Whether the try at the drawn cell (r, c) fits in direction d; r becomes
// the start row after the bottom edge.
inline bool tryFits(const PuzzleGrid& g, const std::string& word, int d, int& r, int c) {
  const int n = static_cast<int>(word.size());
  if (kColumnStep[d] > 0 && c + 2 * n > g.gridLastColumn + 2) return false;
  if (kColumnStep[d] < 0 && c - 2 * n < -1) return false;
  if (kRowStep[d] > 0 && r + n > g.gridRows + 1) r = r - n < 1 ? 1 : r - n;
  int already = 0;
  for (int j = 0; j < n; ++j) {
    int row = r + kRowStep[d] * j, column = c + kColumnStep[d] * j;
    if (row < 1 || row > g.gridRows || column < 2 || column > g.gridLastColumn) return false;
    std::int16_t cell = g.letterGrid[row][column];
    if (cell == letterOf(word, d, j)) {
      if (++already == 3) return false;
    } else if (cell != kEmptyCell && cell != kOpenCell) {
      return false;
    }
  }
  return true;
}

// Returns the effort counter; the letters are written into g when the word fits.
inline int hideCellByCell(PuzzleGrid& g, Random& rng, const std::string& word, int directionCount, int effort) {
  for (;;) {
    int d = rng.below(directionCount) + 1;
    if (effort > kEffortBound) return effort;
    for (int tries = 1; tries < 20; ++tries) {
      int r = rng.below(g.gridRows) + 1;
      int c = 2 * (rng.below(g.gridLastColumn / 2) + 1);
      if (!tryFits(g, word, d, r, c)) continue;
      for (int j = 0; j < static_cast<int>(word.size()); ++j)
        g.letterGrid[r + kRowStep[d] * j][c + kColumnStep[d] * j] = letterOf(word, d, j);
      return effort;
    }
    rng.random();
    rng.random();
    effort += 2;
  }
}

}  // namespace vonk::test
