// The puzzle being made: two layers of 22 rows by 46 screen columns (letters
// stand in even columns), and the geometry of the part in use.
#pragma once
#include <array>
#include <cstdint>

namespace vonk {

inline constexpr std::int16_t kEmptyCell = 0;
inline constexpr std::int16_t kOpenCell = 46;     // "." inside a shape
inline constexpr std::int16_t kBlockedCell = 32;  // " " outside a shape
inline constexpr int kGridRows = 22;
inline constexpr int kGridColumns = 46;

struct PuzzleGrid {
  // Indexed [row][column] with row 1..22 and column 1..46; index 0 unused.
  using Layer = std::array<std::array<std::int16_t, kGridColumns + 1>, kGridRows + 1>;
  Layer letterGrid{};
  Layer solutionGrid{};
  int gridRows = 22;
  int gridLastColumn = 46;
  int screenRowOffset = 0;
  int screenColumnOffset = 33;

  std::int16_t& letter(int row, int column) { return letterGrid[row][column]; }
  std::int16_t& solution(int row, int column) { return solutionGrid[row][column]; }

  void clearGrid() {
    for (auto& r : letterGrid) r.fill(0);
    for (auto& r : solutionGrid) r.fill(0);
  }
  void clearLetterGrid() {
    for (auto& r : letterGrid) r.fill(0);
  }
  void useFullGeometry() {
    gridRows = 22;
    gridLastColumn = 46;
    screenRowOffset = 0;
    screenColumnOffset = 33;
  }
  void useReducedGeometry() {
    gridRows = 15;
    gridLastColumn = 30;
    screenRowOffset = 4;
    screenColumnOffset = 41;
  }
};

}  // namespace vonk
