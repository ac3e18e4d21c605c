// Filling, drawing, the word-list forms and scrambling; and a property test of
// whole hiding runs over real lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "puzzle/engine_fixture.h"

namespace vonk::test {
namespace {

// Starts from a grid of open cells and changes three of them, one for each case: a blocked cell, a
// letter already placed and an empty cell. The first two must come through unchanged in both
// grids, while the empty one must get a filler like its open neighbours.
TEST(FillGrid, FillsFreeCellsKeepsLettersAndRecordsTheSolution) {
  EngineContext e;
  e.fillInUse(kOpenCell);
  PuzzleGrid& g = e.m.grid;
  g.letterGrid[1][2] = kBlockedCell;
  g.letterGrid[1][4] = 'Q';
  g.letterGrid[22][46] = kEmptyCell;
  fillGrid(e.m);

  EXPECT_EQ(g.letterGrid[1][2], kBlockedCell);
  EXPECT_EQ(g.solutionGrid[1][2], kBlockedCell);
  EXPECT_EQ(g.letterGrid[1][4], 'Q');
  EXPECT_EQ(g.solutionGrid[1][4], 'Q');
  // Letters stand in the even grid columns only, 2 to 46, so the loop steps by two.
  for (int r = 1; r <= 22; ++r)
    for (int c = 2; c <= 46; c += 2) {
      // These are the blocked cell and the Q, checked above.
      if (r == 1 && c <= 4) continue;
      EXPECT_GE(g.letterGrid[r][c], 'A');
      EXPECT_LE(g.letterGrid[r][c], 'Z');
      EXPECT_EQ(g.solutionGrid[r][c], '.');
    }
  EXPECT_TRUE(onlyCellsInUse(g, g.solutionGrid));
  // Screen: a letter in every odd screen column 35..79, a blank after it.
  EXPECT_EQ(e.m.con.rowText(1, 35, 38), "  Q ");
  // Grid column c is drawn at screen column c + 33, so column 46 lands on 79 and its blank on 80,
  // the last column of the screen.
  EXPECT_EQ(e.m.con.cell(0, 22, 79).ch, g.letterGrid[22][46]);
  EXPECT_EQ(e.m.con.cell(0, 22, 80).ch, ' ');
  EXPECT_EQ(e.m.con.cell(0, 22, 80).bg, 1);
  EXPECT_EQ(e.m.con.rowText(23), std::string(80, ' '));  // nothing scrolled
}

// The two cells set here lie just past the reduced grid, one in the row below its 15 rows and one
// in the letter column right of its last, 30. A fill that still used the full size would turn both
// into letters and write dots into the solution.
TEST(FillGrid, ReducedGridTouchesOnlyItsOwnCells) {
  EngineContext e;
  e.m.grid.useReducedGeometry();
  PuzzleGrid& g = e.m.grid;
  g.letterGrid[16][2] = kOpenCell;  // outside: must stay as it is
  g.letterGrid[1][32] = kOpenCell;
  fillGrid(e.m);
  EXPECT_EQ(g.letterGrid[16][2], kOpenCell);
  EXPECT_EQ(g.letterGrid[1][32], kOpenCell);
  EXPECT_EQ(g.solutionGrid[16][2], 0);
  EXPECT_EQ(g.solutionGrid[1][32], 0);
  for (int r = 1; r <= 15; ++r)
    for (int c = 2; c <= 30; c += 2) EXPECT_EQ(g.solutionGrid[r][c], '.');
  // Screen rows 5..19, letters in columns 43..71.
  EXPECT_EQ(e.m.con.rowText(4, 35, 80), std::string(46, ' '));
  EXPECT_EQ(e.m.con.cell(0, 4, 43).bg, 0);
  for (int row : {5, 19}) {
    // In the reduced grid the screen row is the grid row plus 4 and the screen column the grid
    // column plus 41: row 1, column 2 shows at 5, 43, and row 15, column 30 at 19, 71.
    EXPECT_EQ(e.m.con.cell(0, row, 43).ch, g.letterGrid[row - 4][2]);
    EXPECT_EQ(e.m.con.cell(0, row, 71).ch, g.letterGrid[row - 4][30]);
    EXPECT_EQ(e.m.con.cell(0, row, 73).ch, ' ');
    EXPECT_EQ(e.m.con.cell(0, row, 73).bg, 0);
  }
  EXPECT_EQ(e.m.con.cell(0, 20, 43).bg, 0);
}

TEST(FillGrid, DotOfAHiddenWordIsTakenForAnOpenCell) {
  EngineContext e;
  e.m.grid.letterGrid[3][10] = '.';
  fillGrid(e.m);
  EXPECT_GE(e.m.grid.letterGrid[3][10], 'A');
  EXPECT_EQ(e.m.grid.solutionGrid[3][10], '.');
}

TEST(DrawSolution, ShowsDotsForFillersAndKeepsLettersAndBlanks) {
  EngineContext e;
  e.m.grid.letterGrid[2][2] = 'W';
  e.m.grid.letterGrid[2][4] = kBlockedCell;
  // fillGrid has to run first, since it records the solution that drawSolution then shows over the
  // letters.
  fillGrid(e.m);
  drawSolution(e.m);
  // Grid column 2 gives the W at 35, the blocked column 4 a blank at 37, and the filler in column
  // 6 a dot at 39, each followed by a blank.
  EXPECT_EQ(e.m.con.rowText(2, 35, 40), "W   . ");
  for (int c = 35; c <= 79; c += 2) EXPECT_EQ(e.m.con.cell(0, 1, c).ch, '.');
  EXPECT_EQ(e.m.con.cell(0, 1, 35).bg, 1);
}

TEST(ClearGridArea, PaintsRowsOneToTwentyTwoFromColumn35) {
  EngineContext e;
  clearGridArea(e.m);
  for (int row : {1, 22}) {
    EXPECT_EQ(e.m.con.cell(0, row, 35).bg, 1);
    EXPECT_EQ(e.m.con.cell(0, row, 80).bg, 1);
    EXPECT_EQ(e.m.con.cell(0, row, 34).bg, 0);
  }
  EXPECT_EQ(e.m.con.cell(0, 23, 35).bg, 0);
  // The blue background is used for the painting only; later printing goes on in grey on black.
  EXPECT_EQ(e.m.con.foreground(), 7);
  EXPECT_EQ(e.m.con.background(), 0);
}

// One entry shown on a clean screen: the text of its line.
std::string shown(EngineContext& e, int option, const std::string& entry, const std::string& mark = "_") {
  e.m.settings.listingOption = option;
  e.m.settings.blankMark = mark;
  e.m.run.shownWord = entry;
  // Row and column are worked out before the call, because showListEntry counts the line and,
  // after the fifteenth, moves on to the second column.
  int row = e.m.run.listTopRow + e.m.run.linesShown;
  int column = e.m.run.listColumn + e.m.settings.listShift;
  showListEntry(e.m);
  return e.m.con.rowText(row, column, column + static_cast<int>(entry.size()) - 1);
}

// Form 1 shows the entry as it is, form 2 keeps the first letter of a word and marks the others,
// and form 3 marks every letter. Blanks stay blanks, even two in a row. Behind a leading blank
// form 2 marks the first letter too, as the last case shows.
TEST(ShowListEntry, TheFourFormsAndTheBlankPattern) {
  struct Case {
    int option;
    const char* entry;
    const char* mark;
    const char* expected;
  };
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
    // A new context for each case puts the entry on the first line of the list and lets the count
    // of lines be checked against 1.
    EngineContext e;
    EXPECT_EQ(shown(e, k.option, k.entry, k.mark), k.expected) << k.option << " " << k.entry;
    EXPECT_EQ(e.m.run.linesShown, 1);
  }
}

TEST(ShowListEntry, ScrambledFormKeepsBlanksAndEachWordsLetters) {
  EngineContext e;
  std::string line = shown(e, 4, "NEW YORK");
  ASSERT_EQ(line.size(), 8u);
  EXPECT_EQ(line[3], ' ');
  std::string a = line.substr(0, 3), b = line.substr(4);
  // The order of the letters depends on the clock, so each word is sorted and only its set of
  // letters compared: NEW gives ENW and YORK gives KORY.
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, "ENW");
  EXPECT_EQ(b, "KORY");
}

TEST(ShowListEntry, SixteenthEntryStartsTheSecondColumn) {
  EngineContext e;
  for (int k = 1; k <= 16; ++k) {
    e.m.run.shownWord = k == 3 ? "" : "W" + std::to_string(k);
    e.m.settings.listingOption = 1;
    showListEntry(e.m);
    if (k == 15) {
      // The line count runs on into the second column, so the top row is lowered by 15 instead:
      // from 5 to -10. Entry 16 then goes to row -10 + 15 = 5, level with the first entry, at
      // column 18.
      EXPECT_EQ(e.m.run.listTopRow, -10);
      EXPECT_EQ(e.m.run.listColumn, 18);
      EXPECT_EQ(e.m.run.listWrapped, 1);
    }
  }
  EXPECT_EQ(e.m.con.rowText(5, 2, 3), "W1");
  EXPECT_EQ(e.m.con.rowText(7, 2, 4), "   ");  // the empty entry kept its line
  EXPECT_EQ(e.m.con.rowText(19, 2, 4), "W15");
  EXPECT_EQ(e.m.con.rowText(5, 18, 20), "W16");

  EngineContext reduced;
  reduced.m.settings.listShift = 12;
  EXPECT_EQ(shown(reduced, 1, "OWL"), "OWL");
  // The list's own column 2 plus the shift of 12 gives column 14.
  EXPECT_EQ(reduced.m.con.rowText(5, 14, 16), "OWL");
}

TEST(ScrambleEntry, ReseedsFromTheClock) {
  EngineContext e;
  auto& clock = e.hm.clock;
  clock.set(1000.5);
  e.m.p.rng.seedRandom(1);
  std::string first = scrambleEntry(e.m, "ABCDEFGHIJ KLMNOP");
  auto stateAfter = e.m.p.rng.state();
  // Seeding with 1 and then with 2 would lead to different shuffles if the generator's earlier
  // state counted. Equal results and equal states afterwards show that only the clock decides.
  e.m.p.rng.seedRandom(2);
  EXPECT_EQ(scrambleEntry(e.m, "ABCDEFGHIJ KLMNOP"), first);  // same tick, same result
  EXPECT_EQ(e.m.p.rng.state(), stateAfter);
  clock.set(1000.51);
  EXPECT_NE(scrambleEntry(e.m, "ABCDEFGHIJ KLMNOP"), first);
}

TEST(ScrambleEntry, KeepsLengthBlanksAndLettersOfEveryWord) {
  EngineContext e;
  const std::string entries[] = {"A", "ZZZZ", "  AB  CDE ", "", std::string(60, 'X') + " " + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
  for (const std::string& entry : entries) {
    for (double t : {1.0, 2.0, 3.0}) {
      e.hm.clock.set(t);
      std::string out = scrambleEntry(e.m, entry);
      // Stops here on a wrong length, since the walk below uses positions found in the entry to
      // index the output.
      ASSERT_EQ(out.size(), entry.size());
      std::size_t start = 0;
      // Walks the entry from blank to blank. Leading, doubled and trailing blanks give empty
      // words, which compare equal, and the empty entry passes through once and ends.
      for (;;) {
        std::size_t end = entry.find(' ', start);
        if (end == std::string::npos) end = entry.size();
        ASSERT_TRUE(end == entry.size() || out[end] == ' ') << entry;
        std::string w = entry.substr(start, end - start), o = out.substr(start, end - start);
        std::sort(w.begin(), w.end());
        std::sort(o.begin(), o.end());
        EXPECT_EQ(o, w) << entry;
        if (end == entry.size()) break;
        start = end + 1;
      }
    }
  }
  // One letter, or letters all alike, have a single order, so these hold whatever the clock says.
  EXPECT_EQ(scrambleEntry(e.m, "A"), "A");
  EXPECT_EQ(scrambleEntry(e.m, "ZZZZ"), "ZZZZ");
}

// Whole runs as the flow makes them, over real lists, many seeds, both grid
// sizes and every direction setting: each placed word reads in the grid in an
// allowed direction, every filler is a capital letter, and the solution has
// dots exactly where fillers went.
TEST(HidingRunProperty, PlacedWordsReadInAllowedDirectionsAndFillersAreDotted) {
  const std::vector<std::string> lists[] = {
      {"CAT", "DOG", "HORSE", "COW", "SHEEP", "GOAT", "PIG", "DUCK", "HEN", "MOUSE"},
      {"PHOTOSYNTHESIS", "CHLOROPHYLL", "MITOCHONDRIA", "NEW YORK CITY", "RIBOSOMES", "CYTOPLASM",
       "MEMBRANES", "NUCLEOTIDES", "CHROMOSOMES", "ENDOPLASMIC", "GOLGI BODIES", "LYSOSOMES",
       "VACUOLE", "CENTRIOLE", "FLAGELLUM", "AMINO ACIDS", "ENZYMES", "PROTEINS", "GLUCOSE",
       "OSMOSIS", "DIFFUSION", "MICROSCOPE", "ORGANELLES", "EUKARYOTES", "PROKARYOTES",
       "BACTERIA", "VIRUSES", "CELL WALL", "NUCLEUS", "GENETICS"},
  };
  // Indexed by directionCount. Only 2, 4 and 8 have directions; another count added to the loop
  // below would find an empty set and fail for each placed word.
  const std::set<int> allowed[9] = {{}, {}, {1, 2}, {}, {1, 2, 3, 4}, {}, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8}};
  int placedTotal = 0;
  for (const auto& list : lists)
    for (bool reduced : {false, true})
      for (int count : {2, 4, 8})
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
          EngineContext e;
          if (reduced) e.m.grid.useReducedGeometry();
          e.m.settings.directionCount = count;
          e.m.p.rng.seedRandom(seed);
          std::vector<std::string> placed;
          // The reduced grid takes at most 15 words and the full one 30, so the second list is cut
          // in half on the reduced grid.
          std::size_t limit = reduced ? 15 : 30;
          for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
            e.m.run.currentWord = list[i];
            removeSpaces(e.m);
            // Measured after the spaces are gone: NEW YORK CITY has 13 characters but is hidden as
            // the 11 of NEWYORKCITY.
            e.m.run.wordLength = static_cast<int>(e.m.run.currentWord.size());
            e.m.run.placementDifficulty = 0;
            hideWord(e.m);
            // A difficulty above 200 means the word found no place, so it is not looked for later.
            // The value is set back to 0 before each word so that one failure does not count
            // against the next.
            if (e.m.run.placementDifficulty <= 200) placed.push_back(e.m.run.currentWord);
          }
          // Kept from before the fill, because afterwards a filler cannot be told from a letter of
          // a word. A 0 here marks a cell that was still free.
          auto before = e.m.grid.letterGrid;
          fillGrid(e.m);
          const PuzzleGrid& g = e.m.grid;
          for (const std::string& w : placed) {
            bool ok = false;
            // A word may also turn up by chance in another direction, through fillers or other
            // words, so one match in an allowed direction is enough.
            for (auto s : findWord(g, w)) ok = ok || allowed[count].count(s.direction) > 0;
            EXPECT_TRUE(ok) << w << " seed " << seed << " count " << count << " reduced " << reduced;
          }
          for (int r = 1; r <= g.gridRows; ++r)
            for (int c = 2; c <= g.gridLastColumn; c += 2) {
              if (before[r][c] == 0) {
                EXPECT_GE(g.letterGrid[r][c], 'A');
                EXPECT_LE(g.letterGrid[r][c], 'Z');
                EXPECT_EQ(g.solutionGrid[r][c], '.');
              } else {
                EXPECT_EQ(g.letterGrid[r][c], before[r][c]);
                EXPECT_EQ(g.solutionGrid[r][c], before[r][c]);
              }
            }
          EXPECT_TRUE(onlyCellsInUse(g, g.letterGrid));
          EXPECT_TRUE(onlyCellsInUse(g, g.solutionGrid));
          placedTotal += static_cast<int>(placed.size());
        }
  // Each list gets 72 runs. The ten animals can add at most 720, so passing 1000 also needs
  // several hundred words placed from the long list, and the checks above cannot pass merely
  // because little was hidden.
  EXPECT_GT(placedTotal, 1000);  // the easy list always fits, the dense one mostly
}

}  // namespace
}  // namespace vonk::test
