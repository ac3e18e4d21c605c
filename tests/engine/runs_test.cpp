// Scrambling, and a property test of whole hiding runs with filling over
// real lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/engine_fixture.h"

namespace vonk::test {
namespace {

// Each entry is cut at every single blank and each piece is compared with the same stretch of the
// output, both sorted, so letters may move within their word but not into another.
TEST(ScrambleEntry, KeepsLengthBlanksAndLettersOfEveryWord) {
  EngineContext e;
  // These cover one letter, equal letters, leading, doubled and trailing blanks, nothing at all,
  // and a long entry of 60 + 1 + 26 = 87 characters.
  const std::string entries[] = {"A", "ZZZZ", "  AB  CDE ", "", std::string(60, 'X') + " " + "ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
  for (const std::string& entry : entries) {
    for (double t : {1.0, 2.0, 3.0}) {
      e.rng.seedRandom(t);
      std::string out = scrambleEntry(e.rng, entry);
      ASSERT_EQ(out.size(), entry.size());
      std::size_t start = 0;
      for (;;) {
        std::size_t end = entry.find(' ', start);
        if (end == std::string::npos) end = entry.size();
        // The size test comes first because the last piece has no blank after it to compare.
        ASSERT_TRUE(end == entry.size() || out[end] == ' ') << entry;
        std::string w = entry.substr(start, end - start), o = out.substr(start, end - start);
        std::sort(w.begin(), w.end());
        std::sort(o.begin(), o.end());
        EXPECT_EQ(o, w) << entry;
        if (end == entry.size()) break;
        // After a trailing blank start equals the size, as with 9 + 1 = 10 in the third entry;
        // substr accepts that and gives a last empty piece, which ends the loop.
        start = end + 1;
      }
    }
  }
  EXPECT_EQ(scrambleEntry(e.rng, "A"), "A");
  EXPECT_EQ(scrambleEntry(e.rng, "ZZZZ"), "ZZZZ");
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
  // Indexed by the direction count, not by a direction: only 2, 4 and 8 are used, and the other
  // sets stay empty.
  const std::set<int> allowed[9] = {{}, {}, {1, 2}, {}, {1, 2, 3, 4}, {}, {}, {}, {1, 2, 3, 4, 5, 6, 7, 8}};
  int placedTotal = 0;
  for (const auto& list : lists)
    for (bool reduced : {false, true})
      for (int count : {2, 4, 8})
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
          EngineContext e;
          if (reduced) e.grid.useReducedGeometry();
          e.directionCount = count;
          e.rng.seedRandom(seed);
          std::vector<std::string> placed;
          std::size_t limit = reduced ? 15 : 30;
          for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
            std::string word = list[i];
            removeSpaces(word);
            // The effort is set back for each word, since its value after the call tells the
            // outcome: above 200 the word was not placed and is left out of the checks.
            e.effort = 0;
            hideWord(e.grid, e.rng, word, e.directionCount, e.effort);
            if (e.effort <= 200) placed.push_back(word);
          }
          // Taken before filling, as afterwards a filler letter cannot be told from a hidden one
          // in letterGrid.
          auto before = e.grid.letterGrid;
          fillGrid(e.grid, e.rng);
          const PuzzleGrid& g = e.grid;
          for (const std::string& w : placed) {
            bool ok = false;
            // One allowed reading is enough, because crossing words or filler may spell the word
            // again in a direction that is not allowed.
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
  // Keeps the test from passing with hardly anything placed. The 144 runs try 72 * 10 = 720 easy
  // words and 36 * 30 + 36 * 15 = 1620 dense ones, so the easy list alone cannot reach the bound.
  EXPECT_GT(placedTotal, 1000);  // the easy list always fits, the dense one mostly
}

}  // namespace
}  // namespace vonk::test
