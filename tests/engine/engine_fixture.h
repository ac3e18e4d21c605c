// The engine's inputs for calling it directly: a grid, a generator, the
// number of directions and the effort counter; and a reader that finds words
// in the grid the way a player does.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

#include "engine/engine.h"

namespace vonk {

// A placement in a failed expectation, as its fields.
inline void PrintTo(const Placement& p, std::ostream* out) {
  *out << (p.placed ? "placed at (" : "not placed (") << p.row << ", " << p.column << ") step (" << p.rowStep << ", "
       << p.columnStep << ")" << (p.backwards ? " backwards" : "");
}

}  // namespace vonk

namespace vonk::test {

struct EngineContext {
  PuzzleGrid grid;
  Random rng;
  int directionCount = 8;
  int effort = 0;

  // The calling order of a hiding pass for one word: 0 when placed, else
  // the effort counter.
  int hide(const std::string& word, std::uint32_t seed = 0) {
    if (seed) rng.seedRandom(seed);
    std::string w = word;
    removeSpaces(w);
    effort = 0;
    hideWord(grid, rng, w, directionCount, effort);
    return effort > kEffortBound ? effort : 0;
  }

  void fillInUse(std::int16_t code) {
    for (int r = 1; r <= grid.gridRows; ++r)
      for (int c = 2; c <= grid.gridLastColumn; c += 2) grid.letterGrid[r][c] = code;
  }
};

// Where a word reads in the grid: its first letter's cell and the reading
// direction, numbered as the engine numbers them (1 left to right, 2 down,
// 3 right to left, 4 up, 5 down-right, 6 down-left, 7 up-left, 8 up-right).
struct Sighting {
  int row, column, direction;
  bool operator<(const Sighting& o) const {
    return std::tie(row, column, direction) < std::tie(o.row, o.column, o.direction);
  }
};

inline std::set<Sighting> findWord(const PuzzleGrid& g, const std::string& word) {
  static constexpr int dr[9] = {0, 0, 1, 0, -1, 1, 1, -1, -1};
  static constexpr int dc[9] = {0, 2, 0, -2, 0, 2, -2, -2, 2};
  std::set<Sighting> found;
  int n = static_cast<int>(word.size());
  for (int r = 1; r <= g.gridRows; ++r)
    for (int c = 2; c <= g.gridLastColumn; c += 2)
      for (int d = 1; d <= 8; ++d) {
        bool ok = true;
        for (int j = 0; j < n && ok; ++j) {
          int rr = r + dr[d] * j, cc = c + dc[d] * j;
          ok = rr >= 1 && rr <= g.gridRows && cc >= 2 && cc <= g.gridLastColumn &&
               g.letterGrid[rr][cc] == static_cast<unsigned char>(word[j]);
        }
        if (ok) found.insert({r, c, d});
      }
  return found;
}

// Cells of a layer holding anything but 0.
inline int usedCells(const PuzzleGrid::Layer& layer) {
  int n = 0;
  for (const auto& row : layer)
    for (auto v : row) n += v != 0;
  return n;
}

// Nothing outside rows 1..gridRows, even columns 2..gridLastColumn.
inline ::testing::AssertionResult onlyCellsInUse(const PuzzleGrid& g, const PuzzleGrid::Layer& layer) {
  for (int r = 0; r <= kGridRows; ++r)
    for (int c = 0; c <= kGridColumns; ++c) {
      bool inUse = r >= 1 && r <= g.gridRows && c >= 2 && c <= g.gridLastColumn && c % 2 == 0;
      if (!inUse && layer[r][c] != 0)
        return ::testing::AssertionFailure() << "cell " << r << "," << c << " holds " << layer[r][c];
    }
  return ::testing::AssertionSuccess();
}

}  // namespace vonk::test
