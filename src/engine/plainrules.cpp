#include "engine/plainrules.h"

namespace vonk::plain {

namespace {

bool isFree(std::int16_t cell) { return cell == kEmptyCell || cell == kOpenCell; }

bool inUse(const PuzzleGrid& g, int row, int column) {
  return row >= 1 && row <= g.gridRows && column >= 2 && column <= g.gridLastColumn;
}

// The edge handling of a try, before any cell is looked at. The sides
// reject: a walk to the right whose last letter would stand past the last
// column in use, and a walk to the left whose last letter would stand left
// of column 1, are not tried. The bottom does not reject: a walk that runs
// down and would end below the last row has its start row moved up by the
// word's length, to row 1 at the least, and is tried from there at once.
// (Moved by the length, not to the lowest row that would do: the start
// rows of such words come out uneven, and that is how this program hides
// them.) The column is never moved. For the diagonals the side comes first,
// then the bottom.
bool handleEdges(const PuzzleGrid& g, const Direction& dir, int length, int& row, int column) {
  const int lastColumn = column + dir.columnStep * (length - 1);
  if (dir.columnStep > 0 && lastColumn > g.gridLastColumn) return false;
  if (dir.columnStep < 0 && lastColumn < 1) return false;
  const int lastRow = row + dir.rowStep * (length - 1);
  if (dir.rowStep > 0 && lastRow > g.gridRows) row = row - length < 1 ? 1 : row - length;
  return true;
}

// The fit test: the word's cells from (row, column), in the order of the
// walk. A cell fits when it is empty or open, or already holds the very
// letter the walk puts there (a coincidence); anything else, a blocked
// cell among them, rejects the try, and so does a third coincidence.
// Letters are compared by character code, as they are, so a "." of a word
// on an open cell is a coincidence. A cell outside the part of the grid in
// use never fits: only a word longer than the grid is deep gets that far
// (moved up to row 1, it still runs past the bottom).
bool walkFits(const PuzzleGrid& g, std::string_view word, int d, int row, int column) {
  const Direction& dir = kDirections[d];
  int coincidences = 0;
  for (int j = 0; j < static_cast<int>(word.size()); ++j) {
    const int r = row + dir.rowStep * j, c = column + dir.columnStep * j;
    if (!inUse(g, r, c)) return false;
    const std::int16_t cell = g.letterGrid[r][c];
    if (cell == codeAt(word, d, j)) {
      if (++coincidences > kMostCoincidences) return false;
    } else if (!isFree(cell)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::int16_t codeAt(std::string_view word, int d, int j) {
  const int length = static_cast<int>(word.size());
  const char letter = word[kDirections[d].backwards ? length - 1 - j : j];
  return static_cast<std::int16_t>(static_cast<unsigned char>(letter));
}

bool tryFits(const PuzzleGrid& g, std::string_view word, int d, int& row, int column) {
  return handleEdges(g, kDirections[d], static_cast<int>(word.size()), row, column) &&
         walkFits(g, word, d, row, column);
}

}  // namespace vonk::plain

namespace vonk {

Placement hideWordPlainly(PuzzleGrid& g, Random& rng, std::string_view word, int directionCount, int& effort) {
  using namespace plain;
  // An empty word is not hidden: nothing is drawn and the counter stays.
  if (word.empty()) return {};
  // The settings allow the first 2, 4 or all 8 directions; a count outside
  // 1 .. 8 allows all of them.
  if (directionCount < 1 || directionCount > 8) directionCount = 8;

  for (;;) {
    // A pass. Its direction is drawn first, even by the pass that then
    // finds the counter above the bound and gives the word up: a word given
    // up from a counter of 0 has made 101 passes and drawn a 102nd direction,
    // and leaves the counter at 202.
    const int d = rng.below(directionCount) + 1;
    if (effort > kEffortBound) return {};

    // The start cells: a row, then a column, drawn from the cells in use
    // (randomRow and randomColumn); the last of the pass only ends it.
    for (int draw = 1; draw <= kDrawsPerPass; ++draw) {
      int row = randomRow(g, rng);
      const int column = randomColumn(g, rng);
      if (draw == kDrawsPerPass) break;
      if (!tryFits(g, word, d, row, column)) continue;

      // The word fits: its letters are written along the same walk, and
      // the counter is left as the pass found it.
      const Direction& dir = kDirections[d];
      for (int j = 0; j < static_cast<int>(word.size()); ++j)
        g.letterGrid[row + dir.rowStep * j][column + dir.columnStep * j] = codeAt(word, d, j);
      return Placement{true, row, column, dir.rowStep, dir.columnStep, dir.backwards};
    }
    effort += kEffortPerPass;
  }
}

}  // namespace vonk
