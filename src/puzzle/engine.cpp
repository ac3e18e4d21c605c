#include "puzzle/engine.h"

#include <cstdint>
#include <vector>

#include "puzzle/startcells.h"

namespace vonk {

namespace {

std::int16_t codeOf(char ch) { return static_cast<std::int16_t>(static_cast<unsigned char>(ch)); }

}  // namespace

int randomRow(Module& m) { return m.p.rng.below(m.grid.gridRows) + 1; }

int randomColumn(Module& m) { return 2 * (m.p.rng.below(m.grid.gridLastColumn / 2) + 1); }

void removeSpaces(Module& m) {
  std::string& w = m.run.currentWord;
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

// Passes tried cell by cell before the start cells are worked out.
constexpr int kPassesBeforeLookUp = 1;

// Where a word fits: its direction and start cell after edge handling.
struct Placement {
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

// A pass in direction d as searchPass makes it, with each try a look-up in
// the start cells that direction accepts: all nineteen looked up at once,
// then the first that fits taken.
bool lookUpPass(Random& rng, const std::uint32_t* accepted, std::uint32_t rowsAccepting, int rows,
                int columnCount, int lastUnmovedRow, int length, int& r, int& c) {
  const std::uint32_t s = rng.state();
  // First the tries whose row has an accepted cell at all, then their columns.
  std::uint32_t rowFits = 0;
  for (int t = 0; t < 19; ++t) {
    int drawnRow = drawOfPass(s, 2 * t + 1, rows) + 1;
    rowFits |= ((rowsAccepting >> drawnRow) & 1) << t;
  }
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
// no direction accepts any, the draws of every pass left are made in one
// jump and the word is given up as the last pass would give it up.
[[gnu::noinline]] bool findPlaceByLookUp(Random& rng, HidingRun& run, const PuzzleGrid& g,
                                         const std::int16_t* forward, int length, int directionCount,
                                         Placement& found) {
  StartCells cells;
  cells.reset(g, forward, length);
  const int rows = g.gridRows;
  const int columnCount = g.gridLastColumn / 2;
  for (;;) {
    const int d = drawBelow(rng, directionCount) + 1;
    if (run.placementDifficulty > 200) return false;
    if (cells.noneIn(d)) {
      if (cells.noneInFirst(directionCount)) {
        // This pass and every one after it while the counter is at most
        // 200: forty draws each and the direction of the next, the last of
        // them the direction of the pass that gives up.
        const std::int64_t passes = (200 - std::int64_t{run.placementDifficulty}) / 2 + 1;
        rng.advance(static_cast<std::uint64_t>(41 * passes));
        run.placementDifficulty = static_cast<int>(run.placementDifficulty + 2 * passes);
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
    run.placementDifficulty += 2;
  }
}

// Passes until a fit, adding 2 to the effort counter after every pass that
// found none; false when a pass would start with the counter above 200.
bool findPlace(Random& rng, HidingRun& run, const PuzzleGrid& g, const std::int16_t* forward,
               const std::int16_t* backward, int length, int directionCount, Placement& found) {
  // Most words fit within their first pass; the start cells are worked out
  // only for the others.
  for (int pass = 1; pass <= kPassesBeforeLookUp; ++pass) {
    const Direction& d = kDirections[drawBelow(rng, directionCount) + 1];
    if (run.placementDifficulty > 200) return false;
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
    run.placementDifficulty += 2;
  }
  return findPlaceByLookUp(rng, run, g, forward, length, directionCount, found);
}

}  // namespace

void hideWord(Module& m) {
  HidingRun& run = m.run;
  PuzzleGrid& g = m.grid;
  const std::string& word = run.currentWord;
  // wordLength is the caller's; the walk never goes past the word itself.
  int length = run.wordLength;
  if (length > static_cast<int>(word.size())) length = static_cast<int>(word.size());
  m.con.setColor(7, 0);
  if (length < 1) return;
  // Only the first 2, 4 or 8 directions are drawn from.
  int directionCount = m.settings.directionCount;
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
  Random rng = m.p.rng;
  Placement at{};
  bool placed = findPlace(rng, run, g, forward, backward, length, directionCount, at);
  m.p.rng = rng;
  if (!placed) return;

  const Direction& d = *at.direction;
  for (int j = 0; j < length; ++j) {
    char ch = word[d.backwards ? length - 1 - j : j];
    int row = at.row + d.rowStep * j;
    int column = at.column + d.columnStep * j;
    g.letterGrid[row][column] = codeOf(ch);
    if (run.showWhileHiding == 1) {
      m.con.setColor(m.block.screenForeground, m.block.screenBackground);
      m.con.moveCursor(row, column + 33);
      m.con.writeText(std::string_view(&ch, 1));
      m.con.setColor(7, 0);
    }
  }
}

int randomLetter(Module& m) { return m.p.rng.below(26) + 65; }

namespace {
constexpr std::string_view kGridAreaBlanks = "                                              ";
static_assert(kGridAreaBlanks.size() == 46);
}  // namespace

void clearGridArea(Module& m) {
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int row = 1; row <= 22; ++row) {
    m.con.moveCursor(row, 35);
    m.con.writeText(kGridAreaBlanks);
  }
  m.con.setColor(7, 0);
}

void fillGrid(Module& m) {
  m.files.closeAll();
  PuzzleGrid& g = m.grid;
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int r = 1; r <= g.gridRows; ++r) {
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      m.con.moveCursor(r + g.screenRowOffset, c + g.screenColumnOffset);
      std::int16_t& cell = g.letterGrid[r][c];
      g.solutionGrid[r][c] = cell;
      if (cell == kEmptyCell || cell == kOpenCell) {
        cell = static_cast<std::int16_t>(randomLetter(m));
        g.solutionGrid[r][c] = kOpenCell;
      }
      char ch = static_cast<char>(cell);
      m.con.writeText(std::string_view(&ch, 1));
      m.con.writeLine(" ");
    }
  }
}

void drawSolution(Module& m) {
  PuzzleGrid& g = m.grid;
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int r = 1; r <= g.gridRows; ++r) {
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      m.con.moveCursor(r + g.screenRowOffset, c + g.screenColumnOffset);
      char ch = static_cast<char>(g.solutionGrid[r][c]);
      m.con.writeLine(std::string_view(&ch, 1));
    }
  }
}

namespace {

// One blankMark for every character of the entry and a blank for each of its
// blanks, on the entry's line; the line then counts as shown.
void writeBlankPattern(Module& m, const std::string& entry, int base) {
  HidingRun& run = m.run;
  int n = static_cast<int>(entry.size());
  for (int i = 1; i <= n; ++i) {
    m.con.writeText(m.settings.blankMark);
    if (entry[i - 1] == ' ') {
      m.con.moveCursor(run.listTopRow + run.linesShown, base + i - 1);
      m.con.writeText(" ");
    }
  }
  run.linesShown += 1;
}

}  // namespace

void showListEntry(Module& m) {
  HidingRun& run = m.run;
  const std::string& entry = run.shownWord;
  int base = run.listColumn + m.settings.listShift;
  m.con.moveCursor(run.listTopRow + run.linesShown, base);
  switch (m.settings.listingOption) {
    case 1:
      m.con.writeLine(entry);
      run.linesShown += 1;
      break;
    case 2: {
      writeBlankPattern(m, entry, base);
      int row = run.listTopRow + run.linesShown - 1;
      int n = static_cast<int>(entry.size());
      m.con.moveCursor(row, base);
      if (n >= 1) m.con.writeText(std::string_view(entry.data(), 1));
      for (int i = 2; i <= n; ++i) {
        if (entry[i - 1] != ' ') continue;
        if (i == n) break;  // a trailing blank has nothing after it
        m.con.moveCursor(row, base + i);
        m.con.writeLine(std::string_view(entry.data() + i, 1));
      }
      break;
    }
    case 3:
      writeBlankPattern(m, entry, base);
      break;
    case 4:
      m.con.writeLine(scrambleEntry(m, entry));
      run.linesShown += 1;
      break;
    default:
      break;
  }
  if (run.linesShown == 15) {
    run.listTopRow = -10;
    run.listColumn = 18;
    run.listWrapped = 1;
  }
}

std::string scrambleEntry(Module& m, std::string_view entry) {
  m.p.rng.seedRandom(m.p.clock.secondsSinceMidnight());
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
        x = m.p.rng.below(length);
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
