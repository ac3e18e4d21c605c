#include "engine/repeats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "console/clock.h"
#include "engine/puzzle.h"

namespace vonk {
namespace {

// A grid under construction: words written along their walks, then the
// rest filled, with solutionGrid marking filler as the filling does.
struct Board {
  PuzzleGrid g;
  std::vector<HiddenWord> words;

  explicit Board(bool reduced = true) {
    if (reduced) g.useReducedGeometry();
  }

  // The walk's steps for a direction, as the engine walks it.
  static void steps(int direction, int& dr, int& dc, bool& backwards) {
    static constexpr int kDr[9] = {0, 0, 1, 0, 1, 1, 1, 1, 1};
    static constexpr int kDc[9] = {0, 2, 0, 2, 0, 2, -2, 2, -2};
    dr = kDr[direction];
    dc = kDc[direction];
    backwards = direction == 3 || direction == 4 || direction == 7 || direction == 8;
  }

  bool fits(const std::string& w, Position at) const {
    int dr, dc;
    bool back;
    steps(at.direction, dr, dc, back);
    const int n = static_cast<int>(w.size());
    for (int j = 0; j < n; ++j) {
      const int r = at.row + dr * j, c = at.column + dc * j;
      if (r < 1 || r > g.gridRows || c < 2 || c > g.gridLastColumn) return false;
      const int cell = g.letterGrid[r][c];
      const int want = static_cast<unsigned char>(w[back ? n - 1 - j : j]);
      if (cell != kEmptyCell && cell != want) return false;
    }
    return true;
  }

  void hide(const std::string& w, Position at) {
    ASSERT_TRUE(fits(w, at)) << w;
    int dr, dc;
    bool back;
    steps(at.direction, dr, dc, back);
    const int n = static_cast<int>(w.size());
    for (int j = 0; j < n; ++j)
      g.letterGrid[at.row + dr * j][at.column + dc * j] = static_cast<unsigned char>(w[back ? n - 1 - j : j]);
    words.push_back({w, at});
  }

  // Rows of letters from the top left, one character a cell: filler where
  // the cell is still empty.
  void fillRows(const std::vector<std::string>& rows) {
    for (int r = 1; r <= g.gridRows; ++r)
      for (int c = 2; c <= g.gridLastColumn; c += 2) {
        std::int16_t& cell = g.letterGrid[r][c];
        g.solutionGrid[r][c] = cell;
        if (cell != kEmptyCell) continue;
        const std::size_t i = static_cast<std::size_t>(r - 1), k = static_cast<std::size_t>(c / 2 - 1);
        cell = i < rows.size() && k < rows[i].size() ? static_cast<std::int16_t>(rows[i][k]) : 'Z';
        g.solutionGrid[r][c] = kOpenCell;
      }
  }

  char at(int row, int letterColumn) const { return static_cast<char>(g.letterGrid[row][2 * letterColumn]); }
};

int constantly(char c) { return c; }

TEST(NoRepeats, AFillerReadingIsDrawnAgainAndOnlyItsFillerLetters) {
  Board b;
  b.hide("CAT", {1, 2, 1});
  // Down from the C: C (hidden), A and T (filler) read CAT a second time;
  // so does TAC backwards in row 5.
  b.fillRows({"", "A", "T", "", "TAC"});
  auto found = findRepeats(b.g, b.words);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].at.row, 1);
  EXPECT_EQ(found[0].at.column, 2);
  EXPECT_EQ(found[0].at.direction, 2);
  EXPECT_FALSE(found[0].hiddenLettersOnly);
  EXPECT_EQ(found[1].at.row, 5);
  EXPECT_EQ(found[1].at.direction, 3);  // right to left: its walk starts at the T

  const RepeatRemoval r = removeRepeats(b.g, b.words, [] { return constantly('Q'); });
  EXPECT_TRUE(r.settled);
  EXPECT_EQ(r.redrawn, 5);  // two cells down from the C, three in row 5
  EXPECT_TRUE(r.remaining.empty());
  EXPECT_EQ(b.at(1, 1), 'C');
  EXPECT_EQ(b.at(2, 1), 'Q');
  EXPECT_EQ(b.at(3, 1), 'Q');
  EXPECT_EQ(b.at(5, 1), 'Q');
  EXPECT_EQ(b.at(5, 3), 'Q');
  EXPECT_EQ(b.at(1, 2), 'A');  // the hidden word itself is untouched
}

TEST(NoRepeats, AShortWordInsideALongerOneStaysAndIsReported) {
  Board b;
  b.hide("CATS", {2, 2, 1});
  b.hide("CAT", {5, 6, 2});
  b.hide("TAR", {9, 2, 4});
  b.fillRows({});
  const RepeatRemoval r = removeRepeats(b.g, b.words, [] { return constantly('Z'); });
  EXPECT_TRUE(r.settled);
  EXPECT_EQ(r.redrawn, 0);
  ASSERT_EQ(r.remaining.size(), 1u);
  EXPECT_EQ(r.remaining[0].word, 1u);  // CAT, read in CATS
  EXPECT_EQ(r.remaining[0].at.row, 2);
  EXPECT_EQ(r.remaining[0].at.column, 2);
  EXPECT_EQ(r.remaining[0].at.direction, 1);
  EXPECT_TRUE(r.remaining[0].hiddenLettersOnly);
}

TEST(NoRepeats, PalindromesOneLetterWordsAndWordsListedTwice) {
  Board b;
  b.hide("ABA", {1, 2, 1});   // reads the same both ways: one reading
  b.hide("E", {3, 2, 6});     // one cell in every direction: one reading
  b.hide("OX", {5, 2, 1});
  b.hide("OX", {7, 2, 3});    // listed twice, hidden twice: both are its own
  b.fillRows({});
  EXPECT_TRUE(findRepeats(b.g, b.words).empty());

  // A third OX and a second E in the filler are repeats.
  b.g.letterGrid[10][2] = 'O';
  b.g.letterGrid[11][4] = 'X';
  b.g.letterGrid[12][10] = 'E';
  const auto found = findRepeats(b.g, b.words);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].word, 2u);
  EXPECT_EQ(found[0].at.direction, 5);
  EXPECT_EQ(found[1].word, 1u);
}

TEST(NoRepeats, GivesUpWhenEveryLetterIsAListedWord) {
  Board b;
  for (int i = 0; i < 26; ++i) b.hide(std::string(1, static_cast<char>('A' + i)), {1 + i / 15, 2 * (i % 15 + 1), 1});
  b.fillRows({});
  Random rng;
  rng.seedRandom(1);
  const RepeatRemoval r = removeRepeats(b.g, b.words, [&] { return rng.below(26) + 65; });
  EXPECT_FALSE(r.settled);
  EXPECT_FALSE(r.remaining.empty());
  EXPECT_FALSE(r.remaining[0].hiddenLettersOnly);
}

TEST(NoRepeats, FirstLetterOfAWalk) {
  const Position p = firstLetter({5, 10, 8}, 4);  // up to the right: walk runs down to the left
  EXPECT_EQ(p.row, 8);
  EXPECT_EQ(p.column, 4);
  const Position q = firstLetter({5, 10, 5}, 4);
  EXPECT_EQ(q.row, 5);
  EXPECT_EQ(q.column, 10);
}

// Every reading of each word's letters in the eight directions, found the
// slow way: each as the set of its cells, so that a palindrome or a
// one-letter word read both ways counts once.
using Cells = std::vector<std::pair<int, int>>;
std::set<Cells> readings(const PuzzleGrid& g, const std::string& w) {
  static constexpr int dr[8] = {0, 1, 0, -1, 1, 1, -1, -1};
  static constexpr int dc[8] = {2, 0, -2, 0, 2, -2, -2, 2};
  std::set<Cells> out;
  const int n = static_cast<int>(w.size());
  for (int r = 1; r <= g.gridRows; ++r)
    for (int c = 2; c <= g.gridLastColumn; c += 2)
      for (int d = 0; d < 8; ++d) {
        Cells cells;
        for (int j = 0; j < n; ++j) {
          const int rr = r + dr[d] * j, cc = c + dc[d] * j;
          if (rr < 1 || rr > g.gridRows || cc < 2 || cc > g.gridLastColumn) break;
          if (g.letterGrid[rr][cc] != static_cast<unsigned char>(w[j])) break;
          cells.push_back({rr, cc});
        }
        if (static_cast<int>(cells.size()) != n) continue;
        std::sort(cells.begin(), cells.end());
        out.insert(cells);
      }
  return out;
}

Cells cellsOf(const Position& at, int n) {
  int dr, dc;
  bool back;
  Board::steps(at.direction, dr, dc, back);
  Cells cells;
  for (int j = 0; j < n; ++j) cells.push_back({at.row + dr * j, at.column + dc * j});
  std::sort(cells.begin(), cells.end());
  return cells;
}

// Lists whose short words stand inside long ones, hidden at random and
// filled from a few letters, so that the filler spells them often.
TEST(NoRepeats, NoListedWordReadsMoreOftenThanItWasHiddenSaveInHiddenLetters) {
  const std::vector<std::vector<std::string>> lists = {
      {"CATERPILLAR", "CAT", "PILLAR", "ILL", "CATER", "PIL", "RAT", "TAR"},
      {"RED", "REDWOOD", "WOOD", "DOOR", "ROD", "DEW", "OWED", "ODE", "DO", "E"},
      {"SEA", "SEAHORSE", "HORSE", "ORE", "SHORE", "HERO", "AS", "EASE", "ROSE"},
  };
  const std::string alphabets[] = {"ACEILPRT", "DEORWAN", "AEHORS"};
  int totalRedrawn = 0, placedOnly = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    const std::size_t li = seed % lists.size();
    const std::string& alphabet = alphabets[li];
    Random rng;
    rng.seedRandom(seed);
    Board b;
    for (const std::string& w : lists[li])
      for (int t = 0; t < 200; ++t) {
        Position at{rng.below(15) + 1, 2 * (rng.below(15) + 1), rng.below(8) + 1};
        if (!b.fits(w, at)) continue;
        b.hide(w, at);
        break;
      }
    std::vector<std::string> rows;
    for (int r = 0; r < 15; ++r) {
      std::string row;
      for (int c = 0; c < 15; ++c) row += alphabet[static_cast<std::size_t>(rng.below(static_cast<int>(alphabet.size())))];
      rows.push_back(row);
    }
    b.fillRows(rows);
    const PuzzleGrid before = b.g;
    const RepeatRemoval r = removeRepeats(
        b.g, b.words, [&] { return alphabet[static_cast<std::size_t>(rng.below(static_cast<int>(alphabet.size())))]; });
    std::string left;
    for (const Repeat& x : r.remaining) left += " " + b.words[x.word].letters;
    ASSERT_TRUE(r.settled) << "seed " << seed << ", left:" << left;
    totalRedrawn += r.redrawn;

    for (int row = 1; row <= 15; ++row) {
      for (int c = 2; c <= 30; c += 2) {
        if (b.g.solutionGrid[row][c] == kOpenCell) continue;
        ASSERT_EQ(b.g.letterGrid[row][c], before.letterGrid[row][c]) << "a hidden letter changed, seed " << seed;
      }
    }

    std::map<std::string, std::set<Cells>> hiddenAt;
    for (const HiddenWord& w : b.words) hiddenAt[w.letters].insert(cellsOf(w.at, static_cast<int>(w.letters.size())));
    std::set<std::pair<std::string, Cells>> extra;
    for (const auto& [word, places] : hiddenAt)
      for (const Cells& cells : readings(b.g, word)) {
        if (places.count(cells)) continue;
        for (auto [row, c] : cells) {
          ASSERT_NE(b.g.solutionGrid[row][c], kOpenCell) << word << " reads again in the filler, seed " << seed;
        }
        extra.insert({word, cells});
      }
    std::set<std::pair<std::string, Cells>> reported;
    for (const Repeat& rep : r.remaining) {
      EXPECT_TRUE(rep.hiddenLettersOnly);
      const std::string& word = b.words[rep.word].letters;
      reported.insert({word, cellsOf(rep.at, static_cast<int>(word.size()))});
    }
    ASSERT_EQ(reported, extra) << "seed " << seed;
    placedOnly += static_cast<int>(extra.size());
  }
  // The lists were made to need both: filler redrawn, and repeats that stay.
  EXPECT_GT(totalRedrawn, 0);
  EXPECT_GT(placedOnly, 0);
}

}  // namespace
}  // namespace vonk

namespace vonk {
namespace {

// The rule of taking repeats out, as plainly as it can be written: round
// after round, every cell row by row, the four walks, the listed words in
// order; a reading of a word beyond its hidden places has its filler
// letters drawn again at once, and the scan goes on over the changed grid.
// The engine's removal must do exactly this, draw for draw.
RepeatRemoval removePlainly(PuzzleGrid& grid, const std::vector<HiddenWord>& words, Random& rng,
                            const std::vector<std::string>& blocked = {}) {
  struct Walk {
    int dr, dc, forward, backward;
  };
  static constexpr Walk kWalks[4] = {{0, 2, 1, 3}, {1, 0, 2, 4}, {1, 2, 5, 7}, {1, -2, 6, 8}};
  struct Group {
    std::string letters;
    std::size_t first;
    std::set<std::tuple<int, int, int>> hidden;  // walk, row, column
    bool blocked = false;  // a word that may read nowhere, after the listed ones
  };
  std::vector<Group> groups;
  auto walkOf = [](int d) { return d == 1 || d == 3 ? 0 : d == 2 || d == 4 ? 1 : d == 5 || d == 7 ? 2 : 3; };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const HiddenWord& w = words[i];
    if (w.letters.empty()) continue;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.letters == w.letters; });
    if (it == groups.end()) it = groups.insert(groups.end(), {w.letters, i, {}});
    it->hidden.insert({w.letters.size() == 1 ? 0 : walkOf(w.at.direction), w.at.row, w.at.column});
  }
  for (std::size_t i = 0; i < blocked.size(); ++i)
    if (std::none_of(groups.begin(), groups.end(), [&](const Group& g) { return g.letters == blocked[i]; }))
      groups.push_back({blocked[i], i, {}, true});
  RepeatRemoval result;
  for (int round = 0; round < kMaxRounds; ++round) {
    int redrawn = 0;
    result.remaining.clear();
    for (int r = 1; r <= grid.gridRows; ++r)
      for (int c = 2; c <= grid.gridLastColumn; c += 2)
        for (int s = 0; s < 4; ++s) {
          const Walk& w = kWalks[s];
          const int code = grid.letterGrid[r][c];
          for (const Group& g : groups) {
            const int n = static_cast<int>(g.letters.size());
            if (code != static_cast<unsigned char>(g.letters.front()) && code != static_cast<unsigned char>(g.letters.back())) continue;
            if (n == 1 && s != 0) continue;
            const int er = r + w.dr * (n - 1), ec = c + w.dc * (n - 1);
            if (er > grid.gridRows || ec < 2 || ec > grid.gridLastColumn) continue;
            bool forward = true, backward = true;
            for (int j = 0; j < n; ++j) {
              const int cell = grid.letterGrid[r + w.dr * j][c + w.dc * j];
              forward = forward && cell == static_cast<unsigned char>(g.letters[static_cast<std::size_t>(j)]);
              backward = backward && cell == static_cast<unsigned char>(g.letters[static_cast<std::size_t>(n - 1 - j)]);
            }
            if ((!forward && !backward) || g.hidden.count({s, r, c})) continue;
            bool filler = false;
            for (int j = 0; j < n; ++j) {
              const int rr = r + w.dr * j, cc = c + w.dc * j;
              if (grid.solutionGrid[rr][cc] != kOpenCell) continue;
              grid.letterGrid[rr][cc] = static_cast<std::int16_t>(randomLetter(rng));
              filler = true;
              ++redrawn;
            }
            const Position at{r, c, forward ? w.forward : w.backward};
            if (!filler && g.blocked) result.blockedLeft.push_back({g.first, at});
            else if (!filler) result.remaining.push_back({g.first, at, true});
            if (grid.letterGrid[r][c] != code) break;
          }
        }
    result.redrawn += redrawn;
    if (redrawn == 0) return result;
    result.blockedLeft.clear();
  }
  result.settled = false;
  result.remaining = findRepeats(grid, words);
  return result;
}

TEST(RemoveRepeats, DrawsWhatThePlainRuleDrawsOnEveryGrid) {
  const std::vector<std::vector<std::string>> lists = {
      {"CATERPILLAR", "CAT", "PILLAR", "ILL", "RED", "REDWOOD", "WOOD", "DO", "A", "SEAHORSE", "HORSE", "ORE", "SHORE",
       "HE", "RAT", "TAR", "ART"},
      {"AB", "BA", "ABA", "B", "AAB", "ABBA", "BAB"},
      {"EMU", "OWL", "YAK", "GNU", "EEL", "ASP", "APE", "ELK", "RAM", "EWE", "COW", "PIG"}};
  int redrawn = 0;
  for (const auto& words : lists)
    for (const bool reduced : {true, false})
      for (int seed = 1; seed <= 300; ++seed) {
        PuzzleGrid shape;
        if (reduced) shape.useReducedGeometry();
        Random rng;
        PuzzleOptions options;
        options.removeRepeats = false;
        const Puzzle p = makePuzzle(words, shape, options, seed, rng);
        PuzzleGrid fast = p.grid, plain = p.grid;
        Random a = rng, b = rng;
        // Every other grid also keeps out a few readings that fillers make
        // often, some of them listed words' letters too.
        const std::vector<std::string> blocked =
            seed % 2 == 0 ? std::vector<std::string>{"THE", "ING", "AND", "ART", "BAB"} : std::vector<std::string>{};
        const RepeatRemoval got = removeRepeats(fast, p.hidden, [&a] { return randomLetter(a); }, blocked);
        const RepeatRemoval want = removePlainly(plain, p.hidden, b, blocked);
        ASSERT_EQ(got.blockedLeft.size(), want.blockedLeft.size()) << seed;
        for (std::size_t i = 0; i < got.blockedLeft.size(); ++i) {
          EXPECT_EQ(got.blockedLeft[i].word, want.blockedLeft[i].word);
          EXPECT_EQ(got.blockedLeft[i].at.row, want.blockedLeft[i].at.row);
          EXPECT_EQ(got.blockedLeft[i].at.column, want.blockedLeft[i].at.column);
        }
        ASSERT_EQ(fast.letterGrid, plain.letterGrid) << words[0] << " seed " << seed;
        ASSERT_EQ(got.redrawn, want.redrawn) << seed;
        ASSERT_EQ(got.settled, want.settled) << seed;
        ASSERT_EQ(got.remaining.size(), want.remaining.size()) << seed;
        for (std::size_t i = 0; i < got.remaining.size(); ++i) {
          EXPECT_EQ(got.remaining[i].word, want.remaining[i].word);
          EXPECT_EQ(got.remaining[i].at.row, want.remaining[i].at.row);
          EXPECT_EQ(got.remaining[i].at.column, want.remaining[i].at.column);
          EXPECT_EQ(got.remaining[i].at.direction, want.remaining[i].at.direction);
        }
        redrawn += got.redrawn;
      }
  EXPECT_GT(redrawn, 1000) << "the lists make repeats to take out";
}

}  // namespace
}  // namespace vonk
