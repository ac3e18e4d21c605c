// Hiding the words of the current list again into the shape drawn in the
// editor, and showing the list beside it again in the editor's LIST form.
#include <string>

#include "core/layout.h"
#include "core/savedpuzzle.h"
#include "grids/grids.h"
#include "grids/gridscreen.h"
#include "puzzle/puzzle.h"

namespace vonk {

namespace {

// Rows 5 to 20, columns 2 to 32, where the word list stands.
void blankListArea(Module& m) {
  const std::string blanks(layout::kListAreaLast - layout::kListFirstColumn + 1, ' ');
  for (int row = layout::kListTopRow; row <= layout::kListAreaBottom; ++row)
    writeAt(m, row, layout::kListFirstColumn, blanks, 7, 0);
}

// Reads the shape shown in the grid area into letterGrid: every visible
// character is an open cell, shown as a dot from now on.
void readShapeFromScreen(Module& m) {
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 2; c <= kGridColumns; ++c) {
      const int row = r + kFullGrid.rowOffset, column = c + kFullGrid.columnOffset;
      const bool open = savedpuzzle::marksCell(m.con.charAt(row, column));
      m.grid.letter(r, c) = open ? kOpenCell : kBlockedCell;
      m.con.moveCursor(row, column);
      m.con.writeText(open ? "." : " ");
    }
  }
}

}  // namespace

void rehideWords(Module& m) {
  HidingRun& run = m.run;
  // The list is shown plain from here on, so a print or export must not
  // add the scrambled-words note; a new shaped grid has left out no words.
  run.scrambledListShown = 0;
  const bool newShape = run.gridTypeChoice == "3";
  if (newShape) run.skippedWords.fill(0);
  writeAt(m, layout::kMessageRow, layout::kOneMomentColumn, "ONE MOMENT PLEASE", m.colors.messageText + 16,
          m.colors.alert);
  m.grid.clearLetterGrid();
  blankListArea(m);
  run.showWhileHiding = 1;
  if (newShape) clearGridArea(m);
  else readShapeFromScreen(m);
  writeAt(m, layout::kMessageRow, layout::kOneMomentColumn, std::string(17, ' '), m.colors.messageText,
          m.colors.alert);
  if (!newShape) {
    hidingPass(m, PassScreen::Editor);
    return;
  }
  // The editor's start on a new shaped grid: the words are listed, not
  // hidden; later calls hide them, so that an empty list file cannot keep
  // the editor in this listing for good.
  m.p.rng.seedRandom(m.p.clock.secondsSinceMidnight());
  run.placementDifficulty = 0;
  showListTitle(m);
  m.con.setColor(7, 0);
  listingPass(m, kListPlain, LeftOut::Marked);
  run.gridTypeChoice.clear();
}

void relistWords(Module& m) {
  blankListArea(m);
  m.con.setColor(7, 0);
  showListTitle(m);
  listingPass(m, m.gridFiles.listForm, LeftOut::Marked);
}

}  // namespace vonk
