#include "engine/engine.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/startcells.h"

namespace vonk {

namespace {

std::int16_t codeOf(char ch) { return static_cast<std::int16_t>(static_cast<unsigned char>(ch)); }

}  // namespace

int randomRow(const PuzzleGrid& g, Random& rng) { return rng.below(g.gridRows) + 1; }

int randomColumn(const PuzzleGrid& g, Random& rng) { return 2 * (rng.below(g.gridLastColumn / 2) + 1); }

void removeSpaces(std::string& w) {
  std::size_t out = 0;
  for (char ch : w)
    if (ch != ' ') w[out++] = ch;
  w.resize(out);
}

namespace {

// floor(random() * n), as Random::below gives it, from the generator's state
// alone: random() is state / 2^24 exactly (24 bits fit a float), and the
// product with a small n is exact in double, so the floor is the top bits of
// state * n. The same draw, without the float round trip.
inline int drawBelow(Random& rng, int n) {
  rng.random();
  return static_cast<int>((static_cast<std::uint64_t>(rng.state()) * static_cast<std::uint32_t>(n)) >> 24);
}

// Passes tried cell by cell before the start cells are worked out: one, or
// two when only two directions are drawn from (a pass that failed in one of
// them says little about the other, and the measurements bear that out).
constexpr int passesBeforeLookUp(int directionCount) { return directionCount <= 2 ? 2 : 1; }

// Where a word fits: its direction and start cell after edge handling.
struct Fit {
  const Direction* direction;
  int row, column;
};

// The draws of one pass after its direction: twenty start cells, a row and a
// column each. Each draw is computed from the state before the pass, with
// the jump of as many steps, not from the draw before it, so that the tries
// of a pass do not wait for each other.
struct PassJumps {
  Random::Jump after[41];
  constexpr PassJumps() : after{} {
    for (int i = 0; i <= 40; ++i) after[i] = Random::jump(static_cast<std::uint64_t>(i));
  }
};
constexpr PassJumps kPassJumps;

// drawBelow(n) as the i-th draw of a pass that starts at state s.
inline int drawOfPass(std::uint32_t s, int i, int n) {
  const Random::Jump& j = kPassJumps.after[i];
  std::uint32_t state = (s * j.multiplier + j.increment) & 0xFFFFFFu;
  return static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(n)) >> 24);
}

// The tries of one pass in a direction with these steps: the row, then the
// column of a start cell, twenty times; the twentieth draw is not tested.
// True with the start cell in r, c at the first fit.
//
// Nearly every try is rejected, and where it is rejected is a matter of
// chance that the processor cannot guess: so the edge tests and the first
// two cells of the walk are worked out without branching on them and only
// their sum decides; the rest of the walk stops at its first rejection. A try
// whose start column the edge test rejects reads from a column that is always
// inside the grid instead, and is rejected all the same. The decisions are
// exactly those of testing cell by cell.
template <int RowStep, int ColumnStep>
bool searchPass(Random& rng, const PuzzleGrid& g, const std::int16_t* letters, int length, int& r,
                int& c) {
  const int rows = g.gridRows;
  const int columnCount = g.gridLastColumn / 2;
  // The edge tests as bounds on the drawn start cell: a walk to the right is
  // rejected when its last column would pass gridLastColumn (c + 2L >
  // gridLastColumn + 2), one to the left when it would pass column 1
  // (c - 2L < -1); a walk that runs down is moved up when its last row would
  // pass gridRows (r + L > gridRows + 1), to r - L or else row 1.
  const int lastStartRight = g.gridLastColumn + 2 - 2 * length;
  const int firstStartLeft = 2 * length - 1;
  const int lastUnmovedRow = rows + 1 - length;
  // Whether any start cell can hold the word in this direction: a walk to
  // either side needs 2L <= gridLastColumn, one that runs down needs
  // L <= gridRows (then the moved start row always leaves room below it).
  // A hand-edited word longer than that is drawn for and never tested.
  const bool possible = (ColumnStep == 0 || 2 * length <= g.gridLastColumn) &&
                        (RowStep == 0 || length <= rows);
  const int safeColumn = ColumnStep > 0 ? 2 : 2 * length;
  const std::uint32_t s = rng.state();
  for (int tries = 1;; ++tries) {
    r = drawOfPass(s, 2 * tries - 1, rows) + 1;
    c = 2 * (drawOfPass(s, 2 * tries, columnCount) + 1);
    if (tries == 20) {
      rng.apply(kPassJumps.after[40]);
      return false;
    }
    if (!possible) continue;
    bool inside = true;
    if constexpr (ColumnStep > 0) inside = c <= lastStartRight;
    if constexpr (ColumnStep < 0) inside = c >= firstStartLeft;
    if constexpr (RowStep > 0) {
      int moved = r - length < 1 ? 1 : r - length;
      int movesUp = -static_cast<int>(r > lastUnmovedRow);  // all bits set or none
      r = (moved & movesUp) | (r & ~movesUp);
    }
    int walkColumn = c;
    if constexpr (ColumnStep != 0) {
      int keep = -static_cast<int>(inside);  // all bits set or none
      walkColumn = (c & keep) | (safeColumn & ~keep);
    }
    int cell = g.letterGrid[r][walkColumn];
    int same = cell == letters[0];
    int rejected = static_cast<int>(!inside) | ((same ^ 1) & (cell != kEmptyCell) & (cell != kOpenCell));
    int coincidences = same;
    if (length > 1) {
      cell = g.letterGrid[r + RowStep][walkColumn + ColumnStep];
      same = cell == letters[1];
      rejected |= (same ^ 1) & (cell != kEmptyCell) & (cell != kOpenCell);
      coincidences += same;
    }
    if (rejected) continue;
    bool fits = true;
    for (int j = 2; j < length; ++j) {
      cell = g.letterGrid[r + RowStep * j][c + ColumnStep * j];
      if (cell == letters[j]) {
        if (++coincidences == 3) {
          fits = false;
          break;
        }
      } else if (cell != kEmptyCell && cell != kOpenCell) {
        fits = false;
        break;
      }
    }
    if (fits) {
      rng.apply(kPassJumps.after[2 * tries]);
      return true;
    }
  }
}

// Bit t: the row drawn by try t + 1 of the pass that starts at state s has a
// bit in rowBits (bit 0 for row 1). Every jump is a constant.
template <std::size_t... T>
inline std::uint32_t rowsWithRoom(std::uint32_t s, int rows, std::uint32_t rowBits, std::index_sequence<T...>) {
  auto row = [&](auto jump) {
    std::uint32_t state = (s * decltype(jump)::value.multiplier + decltype(jump)::value.increment) & 0xFFFFFFu;
    return static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(rows)) >> 24);
  };
  return ((((rowBits >> row(std::integral_constant<Random::Jump, kPassJumps.after[2 * T + 1]>{})) & 1u) << T) | ...);
}

// A pass in direction d as searchPass makes it, with each try a look-up in
// the start cells that direction accepts: all nineteen looked up at once,
// then the first that fits taken.
bool lookUpPass(Random& rng, const std::uint32_t* accepted, std::uint32_t rowsAccepting, int rows,
                int columnCount, int lastUnmovedRow, int length, int& r, int& c) {
  const std::uint32_t s = rng.state();
  // First the tries whose row has an accepted cell at all, then their columns.
  std::uint32_t rowFits = rowsWithRoom(s, rows, rowsAccepting >> 1, std::make_index_sequence<19>{});
  for (; rowFits; rowFits &= rowFits - 1) {
    const int t = __builtin_ctz(rowFits);
    const int drawnRow = drawOfPass(s, 2 * t + 1, rows) + 1;
    const int k = drawOfPass(s, 2 * t + 2, columnCount) + 1;
    if ((accepted[drawnRow] >> k) & 1) {
      rng.apply(kPassJumps.after[2 * t + 2]);
      r = drawnRow > lastUnmovedRow ? (drawnRow - length < 1 ? 1 : drawnRow - length) : drawnRow;
      c = 2 * k;
      return true;
    }
  }
  rng.apply(kPassJumps.after[40]);
  return false;
}

// The passes after the first ones, with the start cells worked out: a pass
// in a direction that accepts no start cell only makes its draws, and once
// every direction has been drawn and none accepts any, the draws of every
// pass left are made in one jump and the word is given up as the last pass
// would give it up.
[[gnu::noinline]] bool findPlaceByLookUp(Random& rng, int& effort, const PuzzleGrid& g,
                                         const std::int16_t* forward, int length, int directionCount,
                                         Fit& found) {
  StartCells cells;
  cells.reset(g, forward, length);
  const int rows = g.gridRows;
  const int columnCount = g.gridLastColumn / 2;
  for (;;) {
    const int d = drawBelow(rng, directionCount) + 1;
    if (effort > kEffortBound) return false;
    if (cells.noneIn(d)) {
      if (cells.knownNoneInFirst(directionCount)) {
        // This pass and every one after it while the counter is at most
        // the bound: forty draws each and the direction of the next, the last of
        // them the direction of the pass that gives up.
        const std::int64_t passes = (kEffortBound - std::int64_t{effort}) / 2 + 1;
        rng.advance(static_cast<std::uint64_t>(41 * passes));
        effort = static_cast<int>(effort + 2 * passes);
        return false;
      }
      rng.apply(kPassJumps.after[40]);
    } else {
      const Direction& dir = kDirections[d];
      const int lastUnmovedRow = dir.rowStep ? rows + 1 - length : rows;
      int r = 0, c = 0;
      if (lookUpPass(rng, cells.accepted(d), cells.rowsAccepting(d), rows, columnCount, lastUnmovedRow, length, r,
                     c)) {
        found = {&dir, r, c};
        return true;
      }
    }
    effort += 2;
  }
}

// Passes until a fit, adding 2 to the effort counter after every pass that
// found none; false when a pass would start with the counter above 200.
bool findPlace(Random& rng, int& effort, const PuzzleGrid& g, const std::int16_t* forward,
               const std::int16_t* backward, int length, int directionCount, Fit& found) {
  // Most words fit within their first pass; the start cells are worked out
  // only for the others.
  for (int pass = passesBeforeLookUp(directionCount); pass > 0; --pass) {
    const Direction& d = kDirections[drawBelow(rng, directionCount) + 1];
    if (effort > kEffortBound) return false;
    const std::int16_t* letters = d.backwards ? backward : forward;
    int r = 0, c = 0;
    bool fit;
    if (d.rowStep == 0) fit = searchPass<0, 2>(rng, g, letters, length, r, c);
    else if (d.columnStep == 0) fit = searchPass<1, 0>(rng, g, letters, length, r, c);
    else if (d.columnStep > 0) fit = searchPass<1, 2>(rng, g, letters, length, r, c);
    else fit = searchPass<1, -2>(rng, g, letters, length, r, c);
    if (fit) {
      found = {&d, r, c};
      return true;
    }
    effort += 2;
  }
  return findPlaceByLookUp(rng, effort, g, forward, length, directionCount, found);
}

}  // namespace

Placement hideWord(PuzzleGrid& g, Random& random, std::string_view word, int directionCount, int& effort) {
  const int length = static_cast<int>(word.size());
  if (length < 1) return {};
  // Only the first 2, 4 or 8 directions are drawn from.
  if (directionCount < 1 || directionCount > 8) directionCount = 8;

  // The letters in the order each kind of walk meets them. A word longer
  // than kMaxWalk never passes the edge tests, so its letters are not needed.
  std::int16_t forward[kMaxWalk];
  std::int16_t backward[kMaxWalk];
  const int walk = length < kMaxWalk ? length : kMaxWalk;
  for (int j = 0; j < walk; ++j) {
    forward[j] = codeOf(word[j]);
    backward[j] = codeOf(word[length - 1 - j]);
  }

  // The search works on a copy of the generator, stored back after it, so
  // that the state can stay in a register through the tries.
  Random rng = random;
  Fit at{};
  bool placed = findPlace(rng, effort, g, forward, backward, length, directionCount, at);
  random = rng;
  if (!placed) return {};

  const Direction& d = *at.direction;
  for (int j = 0; j < length; ++j) {
    char ch = word[d.backwards ? length - 1 - j : j];
    g.letterGrid[at.row + d.rowStep * j][at.column + d.columnStep * j] = codeOf(ch);
  }
  return Placement{true, at.row, at.column, d.rowStep, d.columnStep, d.backwards};
}

int randomLetter(Random& rng) { return rng.below(26) + 65; }

void fillGrid(PuzzleGrid& g, Random& rng) {
  for (int r = 1; r <= g.gridRows; ++r) {
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      std::int16_t& cell = g.letterGrid[r][c];
      g.solutionGrid[r][c] = cell;
      if (cell == kEmptyCell || cell == kOpenCell) {
        cell = static_cast<std::int16_t>(randomLetter(rng));
        g.solutionGrid[r][c] = kOpenCell;
      }
    }
  }
}

std::string blankPattern(std::string_view entry, char blankMark) {
  std::string s(entry);
  for (char& ch : s)
    if (ch != ' ') ch = blankMark;
  return s;
}

std::string firstLettersForm(std::string_view entry, char blankMark) {
  std::string s = blankPattern(entry, blankMark);
  if (!s.empty()) s[0] = entry[0];
  // Position i (from 0) after a blank starts a word; a trailing blank has
  // nothing after it.
  for (std::size_t i = 2; i < entry.size(); ++i)
    if (entry[i - 1] == ' ') s[i] = entry[i];
  return s;
}

std::string scrambleEntry(Random& rng, std::string_view entry) {
  std::string result;
  result.reserve(entry.size());
  std::vector<bool> used;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = entry.find(' ', start);
    if (end == std::string_view::npos) end = entry.size();
    std::string_view word = entry.substr(start, end - start);
    int length = static_cast<int>(word.size());
    used.assign(word.size(), false);
    for (int j = 0; j < length; ++j) {
      int x;
      do {
        x = rng.below(length);
      } while (used[x]);
      used[x] = true;
      result.push_back(word[x]);
    }
    if (end == entry.size()) break;
    result.push_back(' ');
    start = end + 1;
  }
  return result;
}

}  // namespace vonk
