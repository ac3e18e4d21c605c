// Drawing the grid and the word list on the puzzle screen.
#include <string>

#include "core/layout.h"
#include "core/screenkit.h"
#include "puzzle/puzzle.h"

namespace vonk {

namespace {

// The one-character view points at the local ch, so it is good just for the length of this call.
// The code is cut to its low eight bits.
void writeCell(Module& m, std::int16_t code) {
  const char ch = static_cast<char>(code);
  m.con.writeText(std::string_view(&ch, 1));
}

}  // namespace

void clearGridArea(Module& m) {
  // The width counts both end columns, hence the + 1: with letters starting at column 31 of 80, 50
  // blanks reach the right edge.
  const std::string blanks(kColumns - layout::kGridLettersFirst + 1, ' ');
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int row = layout::kPuzzleTop; row <= layout::kPuzzleBottom; ++row) {
    m.con.moveCursor(row, layout::kGridLettersFirst);
    m.con.writeText(blanks);
  }
  m.con.setColor(7, 0);
}

void drawMessageBracket(Module& m) {
  // The 44 blanks and the two brackets take 46 columns, so redrawing the bracket also wipes a
  // message that stood inside it.
  writeAt(m, layout::kMessageRow, layout::kBracketColumn, "[" + std::string(44, ' ') + "]", m.block.screenForeground,
          m.colors.alert);
}

void drawGrid(Module& m) {
  const PuzzleGrid& g = m.grid;
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int r = 1; r <= g.gridRows; ++r) {
    // Letters sit in the even columns, from 2 on; letter n of a row is at column 2n. Rows count
    // from 1.
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      m.con.moveCursor(r + g.screenRowOffset, c + g.screenColumnOffset);
      writeCell(m, g.letterGrid[r][c]);
      // The blank paints the odd column after the letter in the same colours, so no old text or
      // background shows between letters.
      m.con.writeLine(" ");
    }
  }
}

void fillAndDrawGrid(Module& m) {
  fillGrid(m.grid, m.p.rng);
  // Repeats can be judged only once the grid is full, and must be gone before drawing, or the
  // screen would differ from letterGrid. The new letters come from the generator that filled the
  // grid.
  if (m.settings.noRepeats)
    m.run.repeatsLeft = removeRepeats(m.grid, m.run.hiddenWords, [&m] { return randomLetter(m.p.rng); }).remaining;
  drawGrid(m);
}

void drawSolution(Module& m) {
  const PuzzleGrid& g = m.grid;
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int r = 1; r <= g.gridRows; ++r) {
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      m.con.moveCursor(r + g.screenRowOffset, c + g.screenColumnOffset);
      // Same screen positions as drawGrid, but without the blank after the letter: the columns
      // between keep what is there.
      const char ch = static_cast<char>(g.solutionGrid[r][c]);
      m.con.writeLine(std::string_view(&ch, 1));
    }
  }
}

void showPlacedWord(Module& m, const Placement& p, std::string_view word) {
  const PuzzleGrid& g = m.grid;
  const int length = static_cast<int>(word.size());
  for (int j = 0; j < length; ++j) {
    // The cells run from the placement's start along its steps, while a backwards word is read
    // from its end. For CAT, j = 0 writes T at the start cell and j = 2 writes C at the far one.
    const char ch = word[p.backwards ? length - 1 - j : j];
    m.con.setColor(m.block.screenForeground, m.block.screenBackground);
    m.con.moveCursor(p.row + p.rowStep * j + g.screenRowOffset, p.column + p.columnStep * j + g.screenColumnOffset);
    m.con.writeText(std::string_view(&ch, 1));
    m.con.setColor(7, 0);
  }
}

void hideRunWord(Module& m) {
  HidingRun& run = m.run;
  std::string_view word = run.currentWord;
  // wordLength is the caller's; the walk never goes past the word itself.
  if (run.wordLength < static_cast<int>(word.size())) word = word.substr(0, run.wordLength < 0 ? 0 : run.wordLength);
  m.con.setColor(7, 0);
  const Placement placed = hideWord(m.grid, m.p.rng, word, m.settings.directionCount, run.placementDifficulty);
  // The letters are copied because word is a view into currentWord. The item is the entry's index
  // from 0: the first word read gives 0.
  if (placed.placed) run.hiddenWords.push_back({std::string(word), positionOf(placed), run.wordsRead - 1});
  if (placed.placed && run.showWhileHiding == 1) showPlacedWord(m, placed, word);
}

std::string scrambleEntry(Module& m, std::string_view entry) {
  // This restarts the shared generator, the one hiding and filling draw from, so a scramble
  // between those steps changes what they draw next.
  m.p.rng.seedRandom(m.p.clock.secondsSinceMidnight());
  return scrambleEntry(m.p.rng, entry);
}

std::string entryInForm(Module& m, int form, std::string_view entry) {
  // One character stands for a space or hidden letter; an empty setting gives a blank.
  const char mark = m.settings.blankMark.empty() ? ' ' : m.settings.blankMark[0];
  switch (form) {
    case kListFirstLetters: return firstLettersForm(entry, mark);
    case kListSpaces: return blankPattern(entry, mark);
    case kListScrambled: return scrambleEntry(m, entry);
    default: return std::string(entry);
  }
}

void wrapListAfter(HidingRun& run, int linesShown) {
  // Equality makes the move happen once, as the count passes the column's length. linesShown is
  // not reset, so showListEntry adds the full count to the second top row as well.
  if (linesShown != layout::kListColumnLines) return;
  run.listTopRow = layout::kListSecondTopRow;
  run.listColumn = layout::kListSecondColumn;
  run.listWrapped = 1;
}

void showListEntry(Module& m, int form) {
  HidingRun& run = m.run;
  m.con.moveCursor(run.listTopRow + run.linesShown, run.listColumn + m.settings.listShift);
  if (form >= kListPlain && form <= kListScrambled) {
    // The entry is cut to the column width before it is put into its form, so a scramble mixes
    // just the letters that remain.
    m.con.writeLine(entryInForm(m, form, std::string_view(run.shownWord).substr(0, layout::kListItemWidth)));
    run.linesShown += 1;
  }
  wrapListAfter(run, run.linesShown);
}

void showListEntry(Module& m) { showListEntry(m, m.settings.listingOption); }

void showListTitle(Module& m) {
  m.con.moveCursor(layout::kListTitleRow, layout::kListTitleColumn + m.settings.titleShift);
  m.con.setColor(15, 0);
  m.con.writeLine(m.dir.listNames[m.run.chosenListIndex]);
  m.con.setColor(7);
}

}  // namespace vonk
