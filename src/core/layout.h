// The puzzle screen: the word list on the left, the grid on the right and
// the message bracket below it. Everything that draws, saves, prints or
// reads the puzzle screen finds its places here.
#pragma once
#include "console/screen.h"
#include "engine/grid.h"

namespace vonk::layout {

// Screen rows 1 to 22 hold the puzzle; grid cell (r, c) of the whole grid
// stands at screen row r, column c + 33, so the grid area is columns 34 to
// 79 and its letters stand in the odd columns 35 to 79.
inline constexpr int kPuzzleTop = 1;
inline constexpr int kPuzzleBottom = kFullGrid.rows + kFullGrid.rowOffset;
inline constexpr int kGridOffset = kFullGrid.columnOffset;
inline constexpr int kGridAreaFirst = kGridOffset + 1;  // the area, column 1 of the grid
inline constexpr int kGridLettersFirst = kGridOffset + 2;
inline constexpr int kGridAreaLast = kGridOffset + kGridColumns;
static_assert(kGridAreaLast == kColumns - 1);

// The word list: its name on row 2 from column 13, the items from row 5 in
// two columns of 15, from columns 2 and 18 (both moved right by the
// settings' list shift on the reduced grid, the name by the title shift).
inline constexpr int kListTitleRow = 2;
inline constexpr int kListTitleColumn = 13;
inline constexpr int kListTopRow = 5;
inline constexpr int kListColumnLines = 15;
inline constexpr int kListFirstColumn = 2;
inline constexpr int kListSecondColumn = 18;
// On the reduced grid the list and its name stand further right.
inline constexpr int kReducedListShift = 12;
inline constexpr int kReducedTitleShift = 8;
// The second column's items count on from the first's: line n (from 0)
// stands at row listTopRow + n, so its top row is 5 - 15.
inline constexpr int kListSecondTopRow = kListTopRow - kListColumnLines;
// Where line n (from 0) of a finished list stands: 15 lines to a column,
// the columns moved right by the settings' list shift.
struct ListPlace {
  int row;
  int column;
};
inline constexpr ListPlace listLine(int n, int listShift) {
  return n < kListColumnLines ? ListPlace{kListTopRow + n, kListFirstColumn + listShift}
                              : ListPlace{kListTopRow + n - kListColumnLines, kListSecondColumn + listShift};
}
// An item takes at most 15 columns (a list word has at most 15 letters); a
// longer one from a hand-edited file shows cut, so that it runs neither into
// the next column nor into the grid.
inline constexpr int kListItemWidth = 15;
// What is wiped before the list is shown again: rows 5 to 20, columns 2 to 32.
inline constexpr int kListAreaBottom = 20;
inline constexpr int kListAreaLast = 32;

// Row 25 below the grid: a bracket of 44 blanks from column 35, and the
// messages in it.
inline constexpr int kMessageRow = 25;
inline constexpr int kBracketColumn = kGridLettersFirst;
inline constexpr int kDifficultyColumn = 37;
inline constexpr int kOneMomentColumn = 49;
inline constexpr int kHidingListColumn = 52;

}  // namespace vonk::layout
