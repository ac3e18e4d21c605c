// The placement engine, called directly with a seeded generator.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>

#include "engine/engine_fixture.h"
#include "engine/plainrules.h"
#include "engine/startcells.h"

namespace vonk::test {
namespace {

constexpr std::int16_t kBlocked = kBlockedCell;

TEST(HideWord, PlacedWordIsWrittenWholeAndReadsInItsDirection) {
  EngineContext e;
  std::set<int> seen;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    e.grid.clearGrid();
    ASSERT_EQ(e.hide("PUZZLE", seed), 0) << "seed " << seed;
    auto where = findWord(e.grid, "PUZZLE");
    ASSERT_EQ(where.size(), 1u) << "seed " << seed;
    EXPECT_EQ(usedCells(e.grid.letterGrid), 6);
    EXPECT_TRUE(onlyCellsInUse(e.grid, e.grid.letterGrid));
    seen.insert(where.begin()->direction);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(HideWord, DirectionCountLimitsTheDirections) {
  for (auto [count, expected] : {std::pair{2, std::set<int>{1, 2}}, std::pair{4, std::set<int>{1, 2, 3, 4}}}) {
    EngineContext e;
    e.directionCount = count;
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
      e.grid.clearGrid();
      ASSERT_EQ(e.hide("WORDS", seed), 0);
      for (auto s : findWord(e.grid, "WORDS")) seen.insert(s.direction);
    }
    EXPECT_EQ(seen, expected) << "directionCount " << count;
  }
}

TEST(HideWord, GivingUpLeavesTheGridAndMakesExactlyTheBoundedDraws) {
  // Every cell blocked: no try can succeed, so the call runs its whole
  // effort: 101 passes of one direction and 20 start cells (row, column),
  // then the direction of the pass that finds the counter above 200.
  for (int startEffort : {0, 100, 200}) {
    EngineContext e;
    e.fillInUse(kBlocked);
    auto before = e.grid.letterGrid;
    e.rng.seedRandom(77);
    Random expected = e.rng;
    int passes = (200 - startEffort) / 2 + 1;
    for (int i = 0; i < passes * 41 + 1; ++i) expected.random();

    e.effort = startEffort;
    EXPECT_FALSE(hideWord(e.grid, e.rng, "CAT", e.directionCount, e.effort).placed);
    EXPECT_EQ(e.effort, 202);
    EXPECT_EQ(e.grid.letterGrid, before);
    EXPECT_EQ(e.rng.state(), expected.state()) << "from effort " << startEffort;
  }
}

TEST(HideWord, SuccessfulPassLeavesTheEffortCounter) {
  EngineContext e;
  e.rng.seedRandom(5);
  e.effort = 40;
  hideWord(e.grid, e.rng, "CAT", e.directionCount, e.effort);
  EXPECT_EQ(e.effort, 40);
  EXPECT_EQ(findWord(e.grid, "CAT").size(), 1u);
}

TEST(HideWord, FifteenLettersInTheReducedGridStartAtTheEdges) {
  EngineContext e;
  e.grid.useReducedGeometry();
  e.directionCount = 4;
  const std::string word = "ABCDEFGHIJKLMNO";
  std::set<int> directions;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    e.grid.clearGrid();
    ASSERT_EQ(e.hide(word, seed), 0);
    auto where = findWord(e.grid, word);
    ASSERT_EQ(where.size(), 1u);
    Sighting s = *where.begin();
    directions.insert(s.direction);
    if (s.direction == 1) {
      EXPECT_EQ(s.column, 2);
    } else if (s.direction == 3) {
      EXPECT_EQ(s.column, 30);
    } else if (s.direction == 2) {
      EXPECT_EQ(s.row, 1);
    } else {
      EXPECT_EQ(s.row, 15);
    }
    EXPECT_TRUE(onlyCellsInUse(e.grid, e.grid.letterGrid));
  }
  EXPECT_EQ(directions.size(), 4u);
}

TEST(HideWord, BottomEdgeMovesTheStartRowUp) {
  // Full grid, 15 letters down: drawn rows 1 and 9..16 end at row 1, 17..22
  // at 2..7, rows 2..8 stay. So the top row is 1..8, row 1 nine times as
  // likely as row 8 and four and a half times as likely as rows 2..7.
  EngineContext e;
  e.directionCount = 2;
  const std::string word = "ABCDEFGHIJKLMNO";
  std::map<int, int> topRows;
  for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
    e.grid.clearGrid();
    ASSERT_EQ(e.hide(word, seed), 0);
    Sighting s = *findWord(e.grid, word).begin();
    if (s.direction == 2) {
      topRows[s.row]++;
    } else {
      EXPECT_LE(s.column, 18);
    }
  }
  ASSERT_EQ(topRows.size(), 8u);
  EXPECT_EQ(topRows.begin()->first, 1);
  EXPECT_EQ(topRows.rbegin()->first, 8);
  for (int row = 2; row <= 8; ++row) EXPECT_GT(topRows[1], 3 * topRows[row]) << "row " << row;
  EXPECT_GT(topRows[7], topRows[8]);
}

TEST(HideWord, DiagonalsToTheLeftNeedRoomOnTheLeft) {
  // Directions 6 and 8 walk left: a 4-letter word needs a start column of
  // at least 8 (letters in 8, 6, 4, 2). Only a block of 4 x 4 cells in the
  // corner of a reduced grid is open, so those diagonals can only use the
  // start cell (1, 8), and they do.
  EngineContext e;
  e.grid.useReducedGeometry();
  e.fillInUse(kBlocked);
  for (int r = 1; r <= 4; ++r)
    for (int c = 2; c <= 8; c += 2) e.grid.letterGrid[r][c] = kOpenCell;
  auto shape = e.grid.letterGrid;
  std::set<int> directions;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    e.grid.letterGrid = shape;
    if (e.hide("WXYZ", seed) != 0) continue;
    auto where = findWord(e.grid, "WXYZ");
    ASSERT_EQ(where.size(), 1u);
    Sighting s = *where.begin();
    directions.insert(s.direction);
    if (s.direction == 6) {
      EXPECT_EQ(std::pair(s.row, s.column), std::pair(1, 8));
    } else if (s.direction == 8) {
      EXPECT_EQ(std::pair(s.row, s.column), std::pair(4, 2));
    }
  }
  EXPECT_EQ(directions, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(HideWord, AtMostTwoLettersMayFallOnLettersAlreadyThere) {
  // Reduced grid, every row holding the same three cells at columns 2, 4, 6
  // and blocked cells elsewhere: the only start cells are column 2, left to
  // right (the rows below a cell never hold the next letter).
  struct Case {
    const char* row;  // codes of columns 2, 4, 6 ('.' open)
    const char* word;
    bool placed;
  };
  const Case cases[] = {
      {"AB.", "ABD", true},   // two coincidences
      {"ABC", "ABC", false},  // the same word on top of itself: three
      {"ABC", "ABD", false},  // a different letter already there
      {"A..", "A", true},     // one letter on its own letter
      {"...", "...", false},  // a dot on an open cell counts as a letter there
      {"...", "A.B", true},   // one such coincidence
  };
  for (const Case& k : cases) {
    EngineContext e;
    e.grid.useReducedGeometry();
    e.directionCount = 2;
    e.fillInUse(kBlocked);
    for (int r = 1; r <= 15; ++r)
      for (int j = 0; j < 3; ++j) e.grid.letterGrid[r][2 + 2 * j] = static_cast<std::int16_t>(k.row[j]);
    auto before = e.grid.letterGrid;
    int result = e.hide(k.word, 11);
    EXPECT_EQ(result == 0, k.placed) << k.row << " / " << k.word;
    if (!k.placed) {
      EXPECT_EQ(e.grid.letterGrid, before) << k.word;
    }
  }
}

TEST(HideWord, DotsAreWrittenLikeLettersInABoxGrid) {
  EngineContext e;
  ASSERT_EQ(e.hide("...", 9), 0);
  EXPECT_EQ(findWord(e.grid, "...").size(), 2u);  // reads both ways
  EXPECT_EQ(usedCells(e.grid.letterGrid), 3);
}

TEST(HideWord, WordsLongerThanTheGridAreNeverPlacedAndStayInside) {
  struct Case {
    bool reduced;
    int directionCount;
    int length;
  };
  for (Case k : {Case{true, 2, 16}, Case{false, 2, 24}, Case{false, 8, 40}, Case{true, 8, 255}}) {
    EngineContext e;
    if (k.reduced) e.grid.useReducedGeometry();
    e.directionCount = k.directionCount;
    std::string word;
    for (int i = 0; i < k.length; ++i) word.push_back(static_cast<char>('A' + i % 26));
    EXPECT_EQ(e.hide(word, 21), 202) << k.length;
    EXPECT_EQ(usedCells(e.grid.letterGrid), 0);
  }
}

TEST(HideWord, ReturnsWhereThePlacedWordReads) {
  // The placement names the cells the word went to, so that the puzzle
  // screen can show them: letter j of the walk is in the cell of step j.
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    EngineContext e;
    e.rng.seedRandom(seed);
    const std::string word = "PLACED";
    Placement p = hideWord(e.grid, e.rng, word, 8, e.effort);
    ASSERT_TRUE(p.placed);
    for (int j = 0; j < 6; ++j) {
      const char want = word[p.backwards ? 5 - j : j];
      EXPECT_EQ(e.grid.letterGrid[p.row + p.rowStep * j][p.column + p.columnStep * j], want) << seed;
    }
    EXPECT_EQ(usedCells(e.grid.letterGrid), 6);
  }
  EngineContext full;
  full.fillInUse(kBlocked);
  EXPECT_FALSE(hideWord(full.grid, full.rng, "CAT", 8, full.effort).placed);
  EXPECT_FALSE(hideWord(full.grid, full.rng, "", 8, full.effort).placed);
}

// Random grids of few letters, so that words cross, coincide three times
// and run out of room; words of 1 to 26 letters of the same letters and
// dots, now and then an empty one; now and then a cell holding a code that
// is no character; now and then a direction count outside 1 .. 8.
struct RandomCases {
  std::mt19937 pick{2024};
  const std::string alphabet = "ABC.";
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(pick) < p; }
  int number(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); }
  std::int16_t cell(double letters, double blocked, bool strangers) {
    if (strangers && chance(0.2)) return static_cast<std::int16_t>(chance(0.5) ? 'A' + 256 : -'B');
    if (chance(blocked)) return kBlockedCell;
    if (chance(letters)) return static_cast<std::int16_t>(alphabet[number(0, 2)]);
    return chance(0.5) ? kOpenCell : kEmptyCell;
  }
  void fill(PuzzleGrid& g) {
    if (chance(0.5)) g.useReducedGeometry();
    const double letters = std::uniform_real_distribution<double>(0, 0.9)(pick);
    const double blocked = chance(0.3) ? 0.2 : 0.0;
    const bool strangers = chance(0.1);
    for (int r = 1; r <= g.gridRows; ++r)
      for (int c = 2; c <= g.gridLastColumn; c += 2) g.letterGrid[r][c] = cell(letters, blocked, strangers);
  }
  std::string word() {
    std::string w;
    if (chance(0.01)) return w;
    const int length = chance(0.05) ? number(16, 26) : number(1, 15);
    for (int j = 0; j < length; ++j) w.push_back(alphabet[number(0, 3)]);
    return w;
  }
  int directionCount() { return chance(0.05) ? std::array{0, 9, -1}[number(0, 2)] : std::array{2, 4, 8}[number(0, 2)]; }
};

// One call of the engine and of its plain rules from the same state: the
// placement, the generator, the counter and the grid must come out the
// same. Returns the counter.
int hideBoth(PuzzleGrid& g, PuzzleGrid& expectedGrid, const std::string& word, int directionCount, int counter,
             std::uint32_t seed, const std::string& where) {
  Random expectedRng;
  expectedRng.seedRandom(seed);
  int expectedCounter = counter;
  const Placement expected = hideWordPlainly(expectedGrid, expectedRng, word, directionCount, expectedCounter);
  Random rng;
  rng.seedRandom(seed);
  int effort = counter;
  Placement placed = hideWord(g, rng, word, directionCount, effort);
  const int length = static_cast<int>(word.size());
  EXPECT_EQ(placed, expected) << where << " word " << word;
  EXPECT_EQ(effort, expectedCounter) << where << " word " << word;
  EXPECT_EQ(rng.state(), expectedRng.state()) << where << " word " << word;
  for (int j = 0; placed.placed && j < length; ++j)
    EXPECT_EQ(g.letterGrid[placed.row + placed.rowStep * j][placed.column + placed.columnStep * j],
              static_cast<unsigned char>(word[placed.backwards ? length - 1 - j : j]))
        << where << " word " << word;
  EXPECT_EQ(g.letterGrid, expectedGrid.letterGrid) << where << " word " << word;
  return expectedCounter;
}

// The engine's start cells are worked out four or eight rows at a time,
// as the processor allows; both ways must give the same.
class BothVectorWidths : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { before_ = StartCells::useWideVectors(GetParam()); }
  void TearDown() override { StartCells::useWideVectors(before_); }

 private:
  bool before_ = false;
};
INSTANTIATE_TEST_SUITE_P(HideWord, BothVectorWidths, ::testing::Values(false, true),
                         [](const auto& width) { return width.param ? "Wide" : "Narrow"; });

TEST_P(BothVectorWidths, MakesTheDrawsAndDecisionsOfThePlainRules) {
  // Every direction count, both geometries, several starting counters.
  RandomCases random;
  const int counters[] = {0, 0, 0, 0, 100, 199, 200, 201};
  int placedLate = 0, givenUp = 0, givenUpWithRoom = 0;
  for (int round = 0; round < 3000 && !HasFailure(); ++round) {
    EngineContext e;
    PuzzleGrid& g = e.grid;
    random.fill(g);
    const std::string word = random.word();
    const int directionCount = random.directionCount();
    const int counter = counters[random.number(0, 7)];
    PuzzleGrid expectedGrid = g;
    const int expectedCounter = hideBoth(g, expectedGrid, word, directionCount, counter,
                                         static_cast<std::uint32_t>(random.pick()), "round " + std::to_string(round));

    placedLate += expectedCounter > counter && expectedCounter <= 200;
    if (expectedCounter > 200 && counter <= 198) {
      ++givenUp;
      // Was there a start cell that fits, never drawn?
      bool room = false;
      const int directions = directionCount < 1 || directionCount > 8 ? 8 : directionCount;
      for (int d = 1; d <= directions; ++d)
        for (int r = 1; r <= g.gridRows; ++r)
          for (int c = 2; c <= g.gridLastColumn; c += 2) {
            int start = r;
            room = room || plain::tryFits(g, word, d, start, c);
          }
      givenUpWithRoom += room;
    }
  }
  // The mix reaches what it is meant to: words placed after failed passes,
  // words given up with no room, and words given up with room left.
  EXPECT_GT(placedLate, 200);
  EXPECT_GT(givenUp - givenUpWithRoom, 100);
  EXPECT_GT(givenUpWithRoom, 5);
}

TEST_P(BothVectorWidths, KeepsToThePlainRulesFromWordToWord) {
  // What the engine keeps of a grid from one call to the next must follow
  // the grid: runs of words on one grid, with cells changed between calls,
  // the geometry changed, and two grids taken in turns.
  RandomCases random;
  for (int round = 0; round < 300 && !HasFailure(); ++round) {
    PuzzleGrid grids[2], expected[2];
    for (int i = 0; i < 2; ++i) {
      random.fill(grids[i]);
      expected[i] = grids[i];
    }
    const int directionCount = random.directionCount();
    for (int call = 0; call < 12 && !HasFailure(); ++call) {
      const int i = random.chance(0.2) ? 1 : 0;
      PuzzleGrid& g = grids[i];
      if (random.chance(0.2)) {
        const int r = random.number(1, g.gridRows), c = 2 * random.number(1, g.gridLastColumn / 2);
        g.letterGrid[r][c] = expected[i].letterGrid[r][c] = random.cell(0.5, 0.1, true);
      }
      if (random.chance(0.05)) {
        if (g.gridRows == kReducedGrid.rows) g.useFullGeometry();
        else g.useReducedGeometry();
        expected[i].useGeometry(kFullGrid.rows == g.gridRows ? kFullGrid : kReducedGrid);
      }
      hideBoth(g, expected[i], random.word(), directionCount, 0, static_cast<std::uint32_t>(random.pick()),
               "round " + std::to_string(round) + " call " + std::to_string(call));
    }
  }
}

TEST(RemoveSpaces, DropsEveryBlank) {
  for (auto [in, out] : {std::pair{" NEW  YORK ", "NEWYORK"}, {"   ", ""}, {"A", "A"}}) {
    std::string word = in;
    removeSpaces(word);
    EXPECT_EQ(word, out);
  }
}

TEST(RandomCells, CoverExactlyTheCellsInUse) {
  EngineContext e;
  for (bool reduced : {false, true}) {
    if (reduced) e.grid.useReducedGeometry();
    std::set<int> rows, columns, letters;
    for (int i = 0; i < 5000; ++i) {
      rows.insert(randomRow(e.grid, e.rng));
      columns.insert(randomColumn(e.grid, e.rng));
      letters.insert(randomLetter(e.rng));
    }
    int lastRow = reduced ? 15 : 22, lastColumn = reduced ? 30 : 46;
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(lastRow));
    EXPECT_EQ(*rows.begin(), 1);
    EXPECT_EQ(*rows.rbegin(), lastRow);
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(lastColumn / 2));
    EXPECT_EQ(*columns.begin(), 2);
    EXPECT_EQ(*columns.rbegin(), lastColumn);
    for (int c : columns) EXPECT_EQ(c % 2, 0);
    EXPECT_EQ(letters.size(), 26u);
    EXPECT_EQ(*letters.begin(), 'A');
    EXPECT_EQ(*letters.rbegin(), 'Z');
  }
}

}  // namespace
}  // namespace vonk::test
