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
  // A word that may read nowhere in the filler (see removeRepeats): it
  // was hidden nowhere, and firstWord is its number among them.
  bool blocked = false;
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

Groups groupWords(const std::vector<HiddenWord>& words, const std::vector<std::string>& blocked = {}) {
  Groups out;
  out.groups.reserve(words.size() + blocked.size());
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
  // The blocked words after the listed ones, so that the listed words'
  // readings are visited as they always were; a blocked word that is also
  // listed is read as the listed word it is.
  const auto listed = static_cast<std::ptrdiff_t>(out.groups.size());
  for (std::size_t i = 0; i < blocked.size(); ++i) {
    const std::string& l = blocked[i];
    if (l.empty() || l.size() > static_cast<std::size_t>(kGridColumns)) continue;
    if (std::any_of(out.groups.begin(), out.groups.begin() + listed, [&](const Group& g) { return g.letters == l; }))
      continue;
    out.groups.push_back({l, i, {}, true});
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

// The start cells and walks to look at: a set of bits for each walk and
// row, bit k for letter column k (grid column 2k).
struct Starts {
  std::array<std::array<std::uint32_t, kGridRows + 2>, 4> at{};
  int longest = 0;  // the longest group's letters
  bool has(int s, int r, int c) const { return (at[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)] >> (c / 2) & 1u) != 0; }
  std::uint32_t row(int r) const {
    const auto i = static_cast<std::size_t>(r);
    return at[0][i] | at[1][i] | at[2][i] | at[3][i];
  }
  // Every start whose reading may pass through a cell that changed.
  void changed(const PuzzleGrid& grid, int row, int column) {
    for (int s = 0; s < 4; ++s)
      for (int j = 0; j < longest; ++j) {
        const int r = row - kSteps[s].rowStep * j, c = column - kSteps[s].columnStep * j;
        if (r < 1 || c < 2 || c > grid.gridLastColumn) break;
        at[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)] |= 1u << (c / 2);
      }
  }
};

// Where each code stands in the grid, a set of letter columns for each row.
// Only the codes the grid holds are cleared and filled.
class LetterRows {
 public:
  explicit LetterRows(const PuzzleGrid& grid) {
    for (int r = 1; r <= grid.gridRows; ++r)
      for (int c = 2; c <= grid.gridLastColumn; c += 2) {
        const int code = grid.letterGrid[r][c];
        if (code < 0 || code > 255) continue;
        const auto i = static_cast<std::size_t>(code);
        if (!used_[i]) {
          used_[i] = true;
          rows_[i].fill(0);
        }
        rows_[i][static_cast<std::size_t>(r)] |= 1u << (c / 2);
      }
  }
  using Rows = std::array<std::uint32_t, kGridRows + 3>;
  // The rows of code (rows 0 and beyond the grid empty).
  // Every cell of every row: what a letter a word does not have asks.
  static const Rows& all() {
    static const Rows kAll = [] {
      Rows r;
      r.fill(~0u);
      return r;
    }();
    return kAll;
  }
  const Rows& of(int code) const {
    static const Rows kNone{};
    return code < 0 || code > 255 || !used_[static_cast<std::size_t>(code)] ? kNone : rows_[static_cast<std::size_t>(code)];
  }

 private:
  std::array<bool, 256> used_{};
  std::array<Rows, 256> rows_;  // rows_[code] cleared at its first use
};

// The starts where some group's first two letters (either way) stand in
// the grid as it is: no reading can start anywhere else.
void possibleStarts(const PuzzleGrid& grid, const Groups& groups, Starts& starts) {
  const LetterRows letters(grid);
  const int rows = grid.gridRows;
  auto start = [&](int s, int r) -> std::uint32_t& {
    return starts.at[static_cast<std::size_t>(s)][static_cast<std::size_t>(r)];
  };
  for (const Group& g : groups.groups) {
    const std::string& l = g.letters;
    const std::size_t n = l.size();
    auto rowsOf = [&](std::size_t k) -> const LetterRows::Rows& { return letters.of(static_cast<unsigned char>(l[k])); };
    const LetterRows::Rows& first = rowsOf(0);
    if (n == 1) {
      for (int r = 1; r <= rows; ++r) start(0, r) |= first[static_cast<std::size_t>(r)];
      continue;
    }
    // Forwards from the first letter, backwards from the last; the second
    // letter stands one walk step on (along the row, down, down to the
    // right one letter column on, down to the left one back), the third two
    // steps on. A reading needs all three where it has them.
    const LetterRows::Rows &second = rowsOf(1), &last = rowsOf(n - 1), &beforeLast = rowsOf(n - 2);
    const LetterRows::Rows& third = n >= 3 ? rowsOf(2) : LetterRows::all();
    const LetterRows::Rows& thirdLast = n >= 3 ? rowsOf(n - 3) : LetterRows::all();
    for (int r = 1; r <= rows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      start(0, r) |= (first[i] & second[i] >> 1 & third[i] >> 2) | (last[i] & beforeLast[i] >> 1 & thirdLast[i] >> 2);
      start(1, r) |= (first[i] & second[i + 1] & third[i + 2]) | (last[i] & beforeLast[i + 1] & thirdLast[i + 2]);
      start(2, r) |= (first[i] & second[i + 1] >> 1 & third[i + 2] >> 2) |
                     (last[i] & beforeLast[i + 1] >> 1 & thirdLast[i + 2] >> 2);
      start(3, r) |= (first[i] & second[i + 1] << 1 & third[i + 2] << 2) |
                     (last[i] & beforeLast[i + 1] << 1 & thirdLast[i + 2] << 2);
    }
  }
}

template <class Visit>
void scanReadings(const PuzzleGrid& grid, const Groups& groups, Visit&& visit, const Starts* only = nullptr) {
  const int rows = grid.gridRows;
  const int last = grid.gridLastColumn;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 2; c <= last; c += 2) {
      // Only the starts to look at, as they are now: a change while the
      // scan goes on adds the starts it may have made.
      if (only) {
        const std::uint32_t ahead = only->row(r) >> (c / 2);
        if (ahead == 0) break;
        c += 2 * __builtin_ctz(ahead);
        if (c > last) break;
      }
      for (int s = 0; s < 4; ++s) {
        if (only && !only->has(s, r, c)) continue;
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
                            const std::function<int()>& drawLetter, const std::vector<std::string>& blocked) {
  const Groups groups = groupWords(words, blocked);
  RepeatRemoval result;
  if (groups.groups.empty()) return result;
  // The readings of hidden letters alone never change: the first round
  // finds them all, in order. Later rounds look only where letters were
  // drawn again, and find what a whole scan would, in the same order.
  // The scans look only where a reading may start: at first where the
  // first two letters of a group stand, and then wherever a letter drawn
  // again may have made one.
  Starts starts;
  for (const Group& g : groups.groups) starts.longest = std::max(starts.longest, static_cast<int>(g.letters.size()));
  possibleStarts(grid, groups, starts);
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
            starts.changed(grid, r, c);
            filler = true;
            ++redrawn;
          });
          if (filler || round != 0) return;
          if (g.blocked) result.blockedLeft.push_back({g.firstWord, at});
          else result.remaining.push_back({g.firstWord, at, true});
        },
        &starts);
    result.redrawn += redrawn;
    if (redrawn == 0) return result;
  }
  result.remaining = findRepeats(grid, words);
  // What is left of the blocked words, of placed letters and filler alike.
  result.blockedLeft.clear();
  scanReadings(grid, groups, [&](const Group& g, const Position& at) {
    if (g.blocked) result.blockedLeft.push_back({g.firstWord, at});
  });
  return result;
}

}  // namespace vonk
