// The puzzle being made: two layers of 22 rows by 46 columns (letters stand
// in even columns), and the geometry of the part in use with the place of
// its first cell on the puzzle screen.
#pragma once
#include <array>
#include <cstdint>

namespace vonk {

inline constexpr std::int16_t kEmptyCell = 0;
inline constexpr std::int16_t kOpenCell = 46;     // "." inside a shape
inline constexpr std::int16_t kBlockedCell = 32;  // " " outside a shape
inline constexpr int kGridRows = 22;
inline constexpr int kGridColumns = 46;

// A part of the grid: rows 1..rows and columns 1..lastColumn in use, drawn
// with grid cell (r, c) at screen row r + rowOffset, column c + columnOffset.
struct GridGeometry {
  int rows;
  int lastColumn;
  int rowOffset;
  int columnOffset;
};
// The whole grid on screen rows 1 to 22, columns 34 to 79; the reduced grid
// of 15 by 15 letters in its middle, rows 5 to 19, columns 43 to 71.
inline constexpr GridGeometry kFullGrid{kGridRows, kGridColumns, 0, 33};
inline constexpr GridGeometry kReducedGrid{15, 30, 4, 41};

struct PuzzleGrid {
  // Indexed [row][column] with row 1..22 and column 1..46; index 0 unused.
  using Layer = std::array<std::array<std::int16_t, kGridColumns + 1>, kGridRows + 1>;
  Layer letterGrid{};
  Layer solutionGrid{};
  int gridRows = kFullGrid.rows;
  int gridLastColumn = kFullGrid.lastColumn;
  int screenRowOffset = kFullGrid.rowOffset;
  int screenColumnOffset = kFullGrid.columnOffset;

  std::int16_t& letter(int row, int column) { return letterGrid[row][column]; }
  std::int16_t& solution(int row, int column) { return solutionGrid[row][column]; }

  void clearGrid() {
    for (auto& r : letterGrid) r.fill(0);
    for (auto& r : solutionGrid) r.fill(0);
  }
  void clearLetterGrid() {
    for (auto& r : letterGrid) r.fill(0);
  }
  void useGeometry(const GridGeometry& g) {
    gridRows = g.rows;
    gridLastColumn = g.lastColumn;
    screenRowOffset = g.rowOffset;
    screenColumnOffset = g.columnOffset;
  }
  void useFullGeometry() { useGeometry(kFullGrid); }
  void useReducedGeometry() { useGeometry(kReducedGrid); }
};

}  // namespace vonk
