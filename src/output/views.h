// The puzzle screen, the printed page and the saved file as views of a
// Puzzle: what the puzzle maker's screen holds after the hiding pass (and
// after S, the solution), made without a screen, byte for byte.
#pragma once
#include <string>
#include <vector>

#include "engine/puzzle.h"

namespace vonk {

// Where the puzzle screen puts the list: the list's name as the directory
// spells it, and the settings' shifts of the name and the list (the
// reduced grid moves both right).
struct ScreenPlaces {
  std::string listName;
  int titleShift = 0;
  int listShift = 0;
};

// Screen rows 1 to 22 of the puzzle screen, 80 character codes each: the
// list's name, the list in its form, the grid. With solution, as the
// solution view shows them: the words in plain form without those left
// out, the grid's solution layer.
std::vector<std::string> puzzleScreenRows(const Puzzle& puzzle, const ScreenPlaces& places, bool solution);

// One layer of the grid (its letters or its solution) as rows, one
// character code a cell, a blank where there is no cell.
std::vector<std::string> layerRows(const PuzzleGrid& grid, const PuzzleGrid::Layer& layer);

}  // namespace vonk
