#include "puzzle/engine.h"

#include <cstdint>
#include <vector>

namespace vonk {

namespace {

// How one direction walks the grid from its start cell (r, c): cell j lies at
// (r + rowStep * (j - 1), c + columnStep * (j - 1)) and holds letter j, or
// letter L - j + 1 when the direction reads backwards. Every walk runs down
// or stays in its row; the backward directions put the word's last letter
// into the start cell.
// The column test follows the column step (a walk to the right is rejected at
// the right edge, one to the left at the left edge); a walk that runs down is
// moved up at the bottom edge.
struct Direction {
  int rowStep;
  int columnStep;
  bool backwards;
};

constexpr Direction kDirections[9] = {
    {0, 0, false},   // unused
    {0, 2, false},   // 1 left to right
    {1, 0, false},   // 2 top to bottom
    {0, 2, true},    // 3 right to left
    {1, 0, true},    // 4 bottom to top
    {1, 2, false},   // 5 down to the right
    {1, -2, false},  // 6 down to the left
    {1, 2, true},    // 7 up to the left
    {1, -2, true},   // 8 up to the right
};

std::int16_t codeOf(char ch) { return static_cast<std::int16_t>(static_cast<unsigned char>(ch)); }

// The start cell as edge handling leaves it; false when the column is
// rejected. The bottom edge never rejects: it moves the start row up.
bool applyEdges(const Direction& d, int length, const PuzzleGrid& g, int& r, int c) {
  if (d.columnStep > 0 && c + 2 * length > g.gridLastColumn + 2) return false;
  if (d.columnStep < 0 && c - 2 * length < -1) return false;
  if (d.rowStep > 0 && r + length > g.gridRows + 1) {
    r -= length;
    if (r < 1) r = 1;
  }
  return true;
}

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

  for (;;) {
    int tries = 0;
    const Direction& d = kDirections[m.p.rng.below(directionCount) + 1];
    if (run.placementDifficulty > 200) return;
    for (;;) {
      int coincidences = 0;
      int r = randomRow(m);
      int c = randomColumn(m);
      ++tries;
      if (tries == 20) {
        run.placementDifficulty += 2;
        break;
      }
      if (!applyEdges(d, length, g, r, c)) continue;
      // A word longer than the grid is deep (only a hand-edited list holds
      // one) would run below the last row even from row 1: it cannot fit.
      if (r + d.rowStep * (length - 1) > g.gridRows) continue;

      bool fits = true;
      for (int j = 0; j < length && fits; ++j) {
        std::int16_t letter = codeOf(word[d.backwards ? length - 1 - j : j]);
        std::int16_t cell = g.letterGrid[r + d.rowStep * j][c + d.columnStep * j];
        if (cell == letter) {
          if (++coincidences == 3) fits = false;
        } else if (cell != kEmptyCell && cell != kOpenCell) {
          fits = false;
        }
      }
      if (!fits) continue;

      for (int j = 0; j < length; ++j) {
        char ch = word[d.backwards ? length - 1 - j : j];
        int row = r + d.rowStep * j;
        int column = c + d.columnStep * j;
        g.letterGrid[row][column] = codeOf(ch);
        if (run.showWhileHiding == 1) {
          m.con.setColor(m.block.screenForeground, m.block.screenBackground);
          m.con.moveCursor(row, column + 33);
          m.con.writeText(std::string_view(&ch, 1));
          m.con.setColor(7, 0);
        }
      }
      return;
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
