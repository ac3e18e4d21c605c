// The puzzle screen: the grid filled and drawn, the solution, the grid area,
// a word shown while it is hidden, the word-list forms and scrambling as
// the list shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/engine_fixture.h"
#include "puzzle/puzzle.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

// A puzzle maker's context with the colour block, not started.
struct ViewContext : Context {
  // The colours are set up here because the tests call the drawing functions directly, without the
  // module start that would otherwise come first. They expect the grid area on background 1.
  ViewContext() {
    m.block = block;
    m.colors = colorSchemeFor(1);
  }
  // One word as a hiding pass hides it: 0 when placed, else the counter.
  int hide(const std::string& word, std::uint32_t seed = 0) {
    // Seed 0 means the generator is left where it stands, so a caller who needs a repeatable place
    // must pass another number.
    if (seed) m.p.rng.seedRandom(seed);
    m.run.currentWord = word;
    removeSpaces(m.run.currentWord);
    // The length is taken after the blanks are gone, so "NEW YORK" counts as 7.
    m.run.wordLength = static_cast<int>(m.run.currentWord.size());
    m.run.placementDifficulty = 0;
    hideRunWord(m);
    // Only a counter above kEffortBound tells of failure. A word placed after a few tries still
    // returns 0.
    return m.run.placementDifficulty > kEffortBound ? m.run.placementDifficulty : 0;
  }
  // Letters stand in the even columns, so the step is 2: a last column of 46 gives 23 letters a
  // row.
  void fillInUse(std::int16_t code) {
    for (int r = 1; r <= m.grid.gridRows; ++r)
      for (int c = 2; c <= m.grid.gridLastColumn; c += 2) m.grid.letterGrid[r][c] = code;
  }
};

TEST(FillGrid, FillsFreeCellsKeepsLettersAndRecordsTheSolution) {
  ViewContext e;
  // Every cell starts open, then three are changed: a blocked one, a letter of a hidden word and
  // an empty one in the last corner. The empty one must be filled like an open one.
  e.fillInUse(kOpenCell);
  PuzzleGrid& g = e.m.grid;
  g.letterGrid[1][2] = kBlockedCell;
  g.letterGrid[1][4] = 'Q';
  g.letterGrid[22][46] = kEmptyCell;
  fillAndDrawGrid(e.m);

  EXPECT_EQ(g.letterGrid[1][2], kBlockedCell);
  EXPECT_EQ(g.solutionGrid[1][2], kBlockedCell);
  EXPECT_EQ(g.letterGrid[1][4], 'Q');
  EXPECT_EQ(g.solutionGrid[1][4], 'Q');
  for (int r = 1; r <= 22; ++r)
    for (int c = 2; c <= 46; c += 2) {
      // The two cells set by hand, columns 2 and 4 of row 1, were checked above and hold no
      // filler.
      if (r == 1 && c <= 4) continue;
      EXPECT_GE(g.letterGrid[r][c], 'A');
      EXPECT_LE(g.letterGrid[r][c], 'Z');
      EXPECT_EQ(g.solutionGrid[r][c], '.');
    }
  EXPECT_TRUE(onlyCellsInUse(g, g.solutionGrid));
  // Screen: a letter in every odd screen column 35..79, a blank after it.
  EXPECT_EQ(e.m.con.rowText(1, 35, 38), "  Q ");
  // On the full grid a letter's screen column is its grid column plus 33, so 46 lands on 79.
  EXPECT_EQ(e.m.con.cell(0, 22, 79).ch, g.letterGrid[22][46]);
  EXPECT_EQ(e.m.con.cell(0, 22, 80).ch, ' ');
  EXPECT_EQ(e.m.con.cell(0, 22, 80).bg, 1);
  EXPECT_EQ(e.m.con.rowText(23), std::string(80, ' '));  // nothing scrolled
}

TEST(FillGrid, ReducedGridTouchesOnlyItsOwnCells) {
  ViewContext e;
  e.m.grid.useReducedGeometry();
  PuzzleGrid& g = e.m.grid;
  // One row below the last (15) and one letter column to the right of the last (30), so a loop
  // that runs one step too far changes them.
  g.letterGrid[16][2] = kOpenCell;  // outside: must stay as it is
  g.letterGrid[1][32] = kOpenCell;
  fillAndDrawGrid(e.m);
  EXPECT_EQ(g.letterGrid[16][2], kOpenCell);
  EXPECT_EQ(g.letterGrid[1][32], kOpenCell);
  EXPECT_EQ(g.solutionGrid[16][2], 0);
  EXPECT_EQ(g.solutionGrid[1][32], 0);
  for (int r = 1; r <= 15; ++r)
    for (int c = 2; c <= 30; c += 2) EXPECT_EQ(g.solutionGrid[r][c], '.');
  // Screen rows 5..19, letters in columns 43..71.
  EXPECT_EQ(e.m.con.rowText(4, 35, 80), std::string(46, ' '));
  EXPECT_EQ(e.m.con.cell(0, 4, 43).bg, 0);
  // The reduced grid is shifted by 4 rows and 41 columns: row 1 shows on screen row 5, row 15 on
  // 19, and column 2 on 43.
  for (int row : {5, 19}) {
    EXPECT_EQ(e.m.con.cell(0, row, 43).ch, g.letterGrid[row - 4][2]);
    EXPECT_EQ(e.m.con.cell(0, row, 71).ch, g.letterGrid[row - 4][30]);
    EXPECT_EQ(e.m.con.cell(0, row, 73).ch, ' ');
    EXPECT_EQ(e.m.con.cell(0, row, 73).bg, 0);
  }
  EXPECT_EQ(e.m.con.cell(0, 20, 43).bg, 0);
}

// A full stop inside a hidden word is overwritten by a random letter, and the solution shows it as
// filler.
TEST(FillGrid, DotOfAHiddenWordIsTakenForAnOpenCell) {
  ViewContext e;
  e.m.grid.letterGrid[3][10] = '.';
  fillAndDrawGrid(e.m);
  EXPECT_GE(e.m.grid.letterGrid[3][10], 'A');
  EXPECT_EQ(e.m.grid.solutionGrid[3][10], '.');
}

TEST(DrawSolution, ShowsDotsForFillersAndKeepsLettersAndBlanks) {
  ViewContext e;
  e.m.grid.letterGrid[2][2] = 'W';
  e.m.grid.letterGrid[2][4] = kBlockedCell;
  fillAndDrawGrid(e.m);
  // The solution is read from what fillAndDrawGrid recorded, so that call has to come first.
  drawSolution(e.m);
  // W at 35, the blocked cell as a blank at 37, then the dot of a filler at 39.
  EXPECT_EQ(e.m.con.rowText(2, 35, 40), "W   . ");
  for (int c = 35; c <= 79; c += 2) EXPECT_EQ(e.m.con.cell(0, 1, c).ch, '.');
  EXPECT_EQ(e.m.con.cell(0, 1, 35).bg, 1);
}

TEST(ClearGridArea, PaintsRowsOneToTwentyTwoFromColumn35) {
  ViewContext e;
  clearGridArea(e.m);
  for (int row : {1, 22}) {
    EXPECT_EQ(e.m.con.cell(0, row, 35).bg, 1);
    EXPECT_EQ(e.m.con.cell(0, row, 80).bg, 1);
    EXPECT_EQ(e.m.con.cell(0, row, 34).bg, 0);
  }
  EXPECT_EQ(e.m.con.cell(0, 23, 35).bg, 0);
  // The colours go back to 7 on 0, so later text does not inherit the grid's background.
  EXPECT_EQ(e.m.con.foreground(), 7);
  EXPECT_EQ(e.m.con.background(), 0);
}

// One entry shown on a clean screen: the text of its line.
std::string shown(ViewContext& e, int option, const std::string& entry, const std::string& mark = "_") {
  e.m.settings.listingOption = option;
  e.m.settings.blankMark = mark;
  e.m.run.shownWord = entry;
  // Row and column are worked out before the call, since showListEntry moves linesShown on and may
  // start a new column. Worked out afterwards, they would point at the next entry's place.
  int row = e.m.run.listTopRow + e.m.run.linesShown;
  int column = e.m.run.listColumn + e.m.settings.listShift;
  showListEntry(e.m);
  return e.m.con.rowText(row, column, column + static_cast<int>(entry.size()) - 1);
}

TEST(ShowListEntry, TheFourFormsAndTheBlankPattern) {
  struct Case {
    int option;
    const char* entry;
    const char* mark;
    const char* expected;
  };
  // Form 2 keeps the first letter of each word and form 3 keeps none; blanks stay in both. A blank
  // at the very start uses up the first place, so " AB" shows no letter at all.
  const Case cases[] = {
      {1, "NEW YORK", "_", "NEW YORK"},
      {2, "NEW YORK", "_", "N__ Y___"},
      {3, "NEW YORK", "_", "___ ____"},
      {2, "NEW YORK", ".", "N.. Y..."},
      {2, "WORD", "_", "W___"},
      {2, "A B", "_", "A B"},
      {3, "A B", "_", "_ _"},
      {2, "AB  CD", "_", "A_  C_"},
      {3, "AB  CD", "_", "__  __"},
      {2, "AB ", "_", "A_ "},
      {2, " AB", "_", " __"},
  };
  for (const Case& k : cases) {
    // Each case gets a new context, so linesShown starts at 0 and is 1 after one entry.
    ViewContext e;
    EXPECT_EQ(shown(e, k.option, k.entry, k.mark), k.expected) << k.option << " " << k.entry;
    EXPECT_EQ(e.m.run.linesShown, 1);
  }
}

TEST(ShowListEntry, ScrambledFormKeepsBlanksAndEachWordsLetters) {
  ViewContext e;
  std::string line = shown(e, 4, "NEW YORK");
  ASSERT_EQ(line.size(), 8u);
  EXPECT_EQ(line[3], ' ');
  std::string a = line.substr(0, 3), b = line.substr(4);
  // The order is random, so the letters are sorted before they are compared: NEW becomes ENW and
  // YORK becomes KORY whatever the scramble gave.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, "ENW");
  EXPECT_EQ(b, "KORY");
}

TEST(ShowListEntry, SixteenthEntryStartsTheSecondColumn) {
  ViewContext e;
  for (int k = 1; k <= 16; ++k) {
    // The third entry is empty, to show that it still uses up a line.
    e.m.run.shownWord = k == 3 ? "" : "W" + std::to_string(k);
    e.m.settings.listingOption = 1;
    showListEntry(e.m);
    // After 15 lines the top row drops from 5 to -10 while linesShown goes on counting, so the
    // sixteenth entry lands on -10 + 15 = 5 again, in column 18.
    if (k == 15) {
      EXPECT_EQ(e.m.run.listTopRow, -10);
      EXPECT_EQ(e.m.run.listColumn, 18);
      EXPECT_EQ(e.m.run.listWrapped, 1);
    }
  }
  EXPECT_EQ(e.m.con.rowText(5, 2, 3), "W1");
  EXPECT_EQ(e.m.con.rowText(7, 2, 4), "   ");  // the empty entry kept its line
  EXPECT_EQ(e.m.con.rowText(19, 2, 4), "W15");
  EXPECT_EQ(e.m.con.rowText(5, 18, 20), "W16");

  ViewContext reduced;
  // The shift is added to the list column: 2 + 12 = 14.
  reduced.m.settings.listShift = 12;
  EXPECT_EQ(shown(reduced, 1, "OWL"), "OWL");
  EXPECT_EQ(reduced.m.con.rowText(5, 14, 16), "OWL");
}

TEST(ScrambleEntry, ReseedsFromTheClock) {
  ViewContext e;
  auto& clock = e.t.m.clock;
  clock.set(1000.5);
  e.m.p.rng.seedRandom(1);
  std::string first = scrambleEntry(e.m, "ABCDEFGHIJ KLMNOP");
  auto stateAfter = e.m.p.rng.state();
  // A different seed set beforehand must not matter, because scrambleEntry seeds from the clock
  // itself. The equal generator state afterwards proves it.
  e.m.p.rng.seedRandom(2);
  EXPECT_EQ(scrambleEntry(e.m, "ABCDEFGHIJ KLMNOP"), first);  // same tick, same result
  EXPECT_EQ(e.m.p.rng.state(), stateAfter);
  clock.set(1000.51);
  // The entry is long, so two seeds are very unlikely to give the same order by chance.
  EXPECT_NE(scrambleEntry(e.m, "ABCDEFGHIJ KLMNOP"), first);
}

TEST(HideWord, ShowWhileHidingShowsEachLetterAtItsFullGridPlace) {
  ViewContext e;
  e.m.run.showWhileHiding = 1;
  // With two directions the word runs right (1) or down (2), the two cases the loop below works
  // out.
  e.m.settings.directionCount = 2;
  // The word must have been placed, or the search below would have no first sighting to read.
  ASSERT_EQ(e.hide("MAZE", 4), 0);
  Sighting s = *findWord(e.m.grid, "MAZE").begin();
  const char* word = "MAZE";
  for (int j = 0; j < 4; ++j) {
    int row = s.direction == 2 ? s.row + j : s.row;
    // A word to the right moves two columns a letter, so from grid column 2 its letters stand at
    // 35, 37, 39 and 41.
    int column = (s.direction == 1 ? s.column + 2 * j : s.column) + 33;
    const Cell& cell = e.m.con.cell(0, row, column);
    EXPECT_EQ(cell.ch, word[j]);
    EXPECT_EQ(cell.fg, 7);
    EXPECT_EQ(cell.bg, 1);
  }
  EXPECT_EQ(e.m.con.foreground(), 7);
  EXPECT_EQ(e.m.con.background(), 0);

  ViewContext quiet;
  ASSERT_EQ(quiet.hide("MAZE", 4), 0);
  EXPECT_EQ(quiet.m.con.rowText(s.row), std::string(80, ' '));
}

}  // namespace
}  // namespace vonk::test
