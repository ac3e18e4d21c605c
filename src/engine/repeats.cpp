#include "engine/repeats.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vonk {

namespace {

// The four ways a walk runs (along the row, down, down to the right, down
// to the left), each read forwards or backwards: eight directions.
struct Step {
  int rowStep;
  int columnStep;
  int forward;   // the direction that reads the walk from its first cell
  int backward;  // the one that reads it from its last cell
};
constexpr Step kSteps[4] = {{0, 2, 1, 3}, {1, 0, 2, 4}, {1, 2, 5, 7}, {1, -2, 6, 8}};

int stepOf(int direction) {
  switch (direction) {
    case 1: case 3: return 0;
    case 2: case 4: return 1;
    case 5: case 7: return 2;
    default: return 3;
  }
}

bool readsBackwards(int direction) { return direction == 3 || direction == 4 || direction == 7 || direction == 8; }

// The cells of a reading, whichever way it reads: a one-letter word is the
// same reading in every direction.
int keyOf(int step, int row, int column, int length) {
  if (length == 1) step = 0;
  return ((step * (kGridRows + 1) + row) * (kGridColumns + 1) + column) * 32 + length;
}

// The listed words by their letters: words of the same letters are one
// group, which may be read as often as they were hidden.
struct Group {
  std::string letters;
  std::size_t firstWord;
  std::vector<int> hiddenAt;  // keys of the places they were hidden
  // The second letter from each end: a reading starts with the first (or
  // the last) letter and goes on with the second (or the one before the
  // last), which most cells' neighbours are not.
  int second = -1;
  int beforeLast = -1;
};

struct Groups {
  std::vector<Group> groups;
  // For each code, the groups whose first or last letter it is, in order.
  std::array<std::vector<int>, 256> byEnd;
  // For each code, the codes that follow it at the start of a reading of
  // some group (either way), as a bit set; and whether a one-letter group
  // is that code. Most cells start no reading in most directions, and this
  // says so in two look-ups.
  std::array<std::array<std::uint64_t, 4>, 256> follows{};
  std::array<bool, 256> single{};
  bool mayStart(int code, int next) const {
    return next >= 0 && next <= 255 && (follows[code][next >> 6] >> (next & 63) & 1) != 0;
  }
};

Groups groupWords(const std::vector<HiddenWord>& words) {
  Groups out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const HiddenWord& w = words[i];
    const int length = static_cast<int>(w.letters.size());
    if (length == 0 || length > kGridColumns) continue;
    auto it = std::find_if(out.groups.begin(), out.groups.end(),
                           [&](const Group& g) { return g.letters == w.letters; });
    if (it == out.groups.end()) {
      out.groups.push_back({w.letters, i, {}});
      it = out.groups.end() - 1;
    }
    it->hiddenAt.push_back(keyOf(stepOf(w.at.direction), w.at.row, w.at.column, length));
  }
  for (std::size_t g = 0; g < out.groups.size(); ++g) {
    Group& group = out.groups[g];
    const std::string& l = group.letters;
    if (l.size() >= 2) {
      group.second = static_cast<unsigned char>(l[1]);
      group.beforeLast = static_cast<unsigned char>(l[l.size() - 2]);
      const auto first = static_cast<unsigned char>(l.front()), last = static_cast<unsigned char>(l.back());
      out.follows[first][group.second >> 6] |= std::uint64_t{1} << (group.second & 63);
      out.follows[last][group.beforeLast >> 6] |= std::uint64_t{1} << (group.beforeLast & 63);
    } else {
      out.single[static_cast<unsigned char>(l.front())] = true;
    }
    const auto first = static_cast<unsigned char>(l.front());
    const auto last = static_cast<unsigned char>(l.back());
    out.byEnd[first].push_back(static_cast<int>(g));
    if (last != first) out.byEnd[last].push_back(static_cast<int>(g));
  }
  return out;
}

// Visits every reading beyond the hidden places, row by row, column by
// column, the four walks in turn, the groups in list order. The visitor may
// change the grid; the scan goes on over the changed grid.
template <class Visit>
void scanReadings(const PuzzleGrid& grid, const Groups& groups, Visit&& visit) {
  const int rows = grid.gridRows;
  const int last = grid.gridLastColumn;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 2; c <= last; c += 2) {
      for (int s = 0; s < 4; ++s) {
        const Step& st = kSteps[s];
        const int code = grid.letterGrid[r][c];
        if (code < 0 || code > 255) continue;
        const std::vector<int>& candidates = groups.byEnd[code];
        if (candidates.empty()) continue;
        const int nextRow = r + st.rowStep, nextColumn = c + st.columnStep;
        const int next = nextRow <= rows && nextColumn >= 2 && nextColumn <= last ? grid.letterGrid[nextRow][nextColumn] : -1;
        if (!groups.mayStart(code, next) && !(s == 0 && groups.single[code])) continue;
        for (int gi : candidates) {
          const Group& g = groups.groups[gi];
          const int length = static_cast<int>(g.letters.size());
          if (length == 1 && s != 0) continue;
          // Neither way can read from here when the next cell is not the
          // second letter from that end (or there is no next cell).
          if (length >= 2 && !((next == g.second && code == static_cast<unsigned char>(g.letters.front())) ||
                               (next == g.beforeLast && code == static_cast<unsigned char>(g.letters.back()))))
            continue;
          const int endRow = r + st.rowStep * (length - 1);
          const int endColumn = c + st.columnStep * (length - 1);
          if (endRow > rows || endColumn < 2 || endColumn > last) continue;
          bool forward = true, backward = true;
          for (int j = 0; j < length && (forward || backward); ++j) {
            const int cell = grid.letterGrid[r + st.rowStep * j][c + st.columnStep * j];
            forward = forward && cell == static_cast<unsigned char>(g.letters[j]);
            backward = backward && cell == static_cast<unsigned char>(g.letters[length - 1 - j]);
          }
          if (!forward && !backward) continue;
          const int key = keyOf(s, r, c, length);
          if (std::find(g.hiddenAt.begin(), g.hiddenAt.end(), key) != g.hiddenAt.end()) continue;
          visit(g, Position{r, c, forward ? st.forward : st.backward});
          // A change by the visitor leaves this cell another letter.
          if (grid.letterGrid[r][c] != code) break;
        }
      }
    }
  }
}

template <class Each>
void forEachCell(const Position& at, int length, Each&& each) {
  const Step& st = kSteps[stepOf(at.direction)];
  for (int j = 0; j < length; ++j) each(at.row + st.rowStep * j, at.column + st.columnStep * j);
}

bool hiddenLettersOnly(const PuzzleGrid& grid, const Position& at, int length) {
  bool only = true;
  forEachCell(at, length, [&](int r, int c) { only = only && grid.solutionGrid[r][c] != kOpenCell; });
  return only;
}

}  // namespace

Position positionOf(const Placement& placed) {
  int step = 0;
  if (placed.rowStep == 0) step = 0;
  else if (placed.columnStep == 0) step = 1;
  else if (placed.columnStep > 0) step = 2;
  else step = 3;
  return {placed.row, placed.column, placed.backwards ? kSteps[step].backward : kSteps[step].forward};
}

Position firstLetter(const Position& walk, int length) {
  if (!readsBackwards(walk.direction) || length < 1) return walk;
  const Step& st = kSteps[stepOf(walk.direction)];
  return {walk.row + st.rowStep * (length - 1), walk.column + st.columnStep * (length - 1), walk.direction};
}

std::vector<Repeat> findRepeats(const PuzzleGrid& grid, const std::vector<HiddenWord>& words) {
  const Groups groups = groupWords(words);
  std::vector<Repeat> out;
  scanReadings(grid, groups, [&](const Group& g, const Position& at) {
    out.push_back({g.firstWord, at, hiddenLettersOnly(grid, at, static_cast<int>(g.letters.size()))});
  });
  return out;
}

RepeatRemoval removeRepeats(PuzzleGrid& grid, const std::vector<HiddenWord>& words,
                            const std::function<int()>& drawLetter) {
  const Groups groups = groupWords(words);
  RepeatRemoval result;
  if (groups.groups.empty()) return result;
  for (int round = 0;; ++round) {
    if (round == kMaxRounds) {
      result.settled = false;
      break;
    }
    // A round that draws nothing has seen every repeat that is left.
    int redrawn = 0;
    result.remaining.clear();
    scanReadings(grid, groups, [&](const Group& g, const Position& at) {
      const int length = static_cast<int>(g.letters.size());
      bool filler = false;
      forEachCell(at, length, [&](int r, int c) {
        if (grid.solutionGrid[r][c] != kOpenCell) return;
        grid.letterGrid[r][c] = static_cast<std::int16_t>(drawLetter());
        filler = true;
        ++redrawn;
      });
      if (!filler) result.remaining.push_back({g.firstWord, at, true});
    });
    result.redrawn += redrawn;
    if (redrawn == 0) return result;
  }
  result.remaining = findRepeats(grid, words);
  return result;
}

}  // namespace vonk
