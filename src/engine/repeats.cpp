#include "engine/repeats.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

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
};

struct Groups {
  std::vector<Group> groups;
  // For each code, the groups whose first or last letter it is, in order:
  // ends[endStart[code]] up to ends[endStart[code + 1]] (a table made
  // anew for every puzzle, so one that costs little to make).
  // Each entry says at once what a reading of its group from here needs:
  // its length and the first two letters either way.
  struct End {
    int group;
    int length;
    int first, second;      // reading forwards from the cell
    int last, beforeLast;   // reading backwards
  };
  std::vector<End> ends;
  std::array<std::uint16_t, 257> endStart{};
  // For each code, the codes that may follow it at the start of a reading,
  // as bits of the code's last six bits (a cell whose neighbour's bit is
  // not set starts no reading of any group that way), and whether a
  // one-letter group is the code.
  std::array<std::uint64_t, 256> follows{};
  std::array<bool, 256> single{};
  struct Range {
    const End* from;
    const End* to;
    const End* begin() const { return from; }
    const End* end() const { return to; }
    bool empty() const { return from == to; }
  };
  Range byEnd(int code) const { return {ends.data() + endStart[code], ends.data() + endStart[code + 1]}; }
  bool mayStart(int code, int next) const { return next >= 0 && (follows[code] >> (next & 63) & 1) != 0; }
};

Groups groupWords(const std::vector<HiddenWord>& words) {
  Groups out;
  out.groups.reserve(words.size());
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
  // The groups by their end letters, in group order for each code.
  auto eachEnd = [&](auto&& take) {
    for (std::size_t g = 0; g < out.groups.size(); ++g) {
      const std::string& l = out.groups[g].letters;
      const auto first = static_cast<unsigned char>(l.front());
      const auto last = static_cast<unsigned char>(l.back());
      take(first, static_cast<int>(g));
      if (last != first) take(last, static_cast<int>(g));
    }
  };
  std::array<std::uint16_t, 256> count{};
  eachEnd([&](unsigned char code, int) { ++count[code]; });
  for (int code = 0; code < 256; ++code) out.endStart[code + 1] = static_cast<std::uint16_t>(out.endStart[code] + count[code]);
  out.ends.resize(out.endStart[256]);
  std::array<std::uint16_t, 256> at{};
  eachEnd([&](unsigned char code, int g) {
    const std::string& l = out.groups[static_cast<std::size_t>(g)].letters;
    const int n = static_cast<int>(l.size());
    auto letter = [&](int k) { return static_cast<int>(static_cast<unsigned char>(l[static_cast<std::size_t>(k)])); };
    out.ends[out.endStart[code] + at[code]++] = {g, n, letter(0), n >= 2 ? letter(1) : -1, letter(n - 1),
                                                 n >= 2 ? letter(n - 2) : -1};
    if (n >= 2) {
      out.follows[static_cast<std::size_t>(letter(0))] |= std::uint64_t{1} << (letter(1) & 63);
      out.follows[static_cast<std::size_t>(letter(n - 1))] |= std::uint64_t{1} << (letter(n - 2) & 63);
    } else {
      out.single[code] = true;
    }
  });
  return out;
}

// The start cells and walks whose readings may pass through a cell that
// changed: a scan after the first needs to look at those alone, since
// every other reading is as the scan before found it (and then held no
// filler letter that reads a word twice, or it would have been drawn
// again, and changed).
struct Starts {
  std::array<std::array<std::array<bool, kGridColumns + 1>, kGridRows + 1>, 4> at{};
  int longest = 0;  // the longest group's letters
  void changed(const PuzzleGrid& grid, int row, int column) {
    for (int s = 0; s < 4; ++s)
      for (int j = 0; j < longest; ++j) {
        const int r = row - kSteps[s].rowStep * j, c = column - kSteps[s].columnStep * j;
        if (r < 1 || c < 2 || c > grid.gridLastColumn) break;
        at[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = true;
      }
  }
};

template <class Visit>
void scanReadings(const PuzzleGrid& grid, const Groups& groups, Visit&& visit, const Starts* only = nullptr) {
  const int rows = grid.gridRows;
  const int last = grid.gridLastColumn;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 2; c <= last; c += 2) {
      for (int s = 0; s < 4; ++s) {
        if (only && !only->at[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
        const Step& st = kSteps[s];
        const int code = grid.letterGrid[r][c];
        if (code < 0 || code > 255) continue;
        const Groups::Range candidates = groups.byEnd(code);
        if (candidates.empty()) continue;
        const int nextRow = r + st.rowStep, nextColumn = c + st.columnStep;
        const bool hasNext = nextRow <= rows && nextColumn >= 2 && nextColumn <= last;
        int next = hasNext ? grid.letterGrid[nextRow][nextColumn] : -1;
        if (!groups.mayStart(code, next) && !(s == 0 && groups.single[code])) continue;
        for (const Groups::End& e : candidates) {
          const int length = e.length;
          if (length == 1 && s != 0) continue;
          // Neither way can read from here when the next cell is not the
          // second letter from that end (or there is no next cell).
          if (length >= 2 && !((next == e.second && code == e.first) || (next == e.beforeLast && code == e.last)))
            continue;
          const Group& g = groups.groups[static_cast<std::size_t>(e.group)];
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
          // A change by the visitor leaves this cell another letter, or the
          // next one, which the later groups read as it is now.
          if (grid.letterGrid[r][c] != code) break;
          if (hasNext) next = grid.letterGrid[nextRow][nextColumn];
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
  // The readings of hidden letters alone never change: the first round
  // finds them all, in order. Later rounds look only where letters were
  // drawn again, and find what a whole scan would, in the same order.
  // Made at the first letter drawn again: most puzzles need none.
  std::unique_ptr<Starts> starts;
  int longest = 0;
  for (const Group& g : groups.groups) longest = std::max(longest, static_cast<int>(g.letters.size()));
  for (int round = 0;; ++round) {
    if (round == kMaxRounds) {
      result.settled = false;
      break;
    }
    // A round that draws nothing has seen every repeat that is left.
    int redrawn = 0;
    scanReadings(
        grid, groups,
        [&](const Group& g, const Position& at) {
          const int length = static_cast<int>(g.letters.size());
          bool filler = false;
          forEachCell(at, length, [&](int r, int c) {
            if (grid.solutionGrid[r][c] != kOpenCell) return;
            grid.letterGrid[r][c] = static_cast<std::int16_t>(drawLetter());
            if (!starts) {
              starts = std::make_unique<Starts>();
              starts->longest = longest;
            }
            starts->changed(grid, r, c);
            filler = true;
            ++redrawn;
          });
          if (!filler && round == 0) result.remaining.push_back({g.firstWord, at, true});
        },
        round == 0 ? nullptr : starts.get());
    result.redrawn += redrawn;
    if (redrawn == 0) return result;
  }
  result.remaining = findRepeats(grid, words);
  return result;
}

}  // namespace vonk
