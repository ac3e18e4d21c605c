#include "engine/engine.h"

#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Where a word fits: its direction and start cell after edge handling.
struct Fit {
  const Direction* direction;
  int row, column;
};

// The jumps of 0 .. 506 steps: enough for the draws of a pass after its
// direction (twenty start cells, a row and a column each) and for filling
// every cell of the grid. A draw is computed from the state before the pass
// or the filling with the jump of as many steps, not from the draw before
// it, so that the draws do not wait for each other.
struct Jumps {
  static constexpr int kSteps = kGridRows * (kGridColumns / 2);
  Random::Jump after[kSteps + 1];
  constexpr Jumps() : after{} {
    for (int i = 0; i <= kSteps; ++i) after[i] = Random::jump(static_cast<std::uint64_t>(i));
  }
};
constexpr Jumps kJumps;
static_assert(Jumps::kSteps >= 40);

// drawBelow(n) as the draw i steps after state s.
inline int drawAfter(std::uint32_t s, int i, int n) {
  const Random::Jump& j = kJumps.after[i];
  std::uint32_t state = (s * j.multiplier + j.increment) & 0xFFFFFFu;
  return static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(n)) >> 24);
}

// The jumps to the row draws of the tries of a pass, 1, 3, ..., 39 steps
// after its direction; the twentieth try is not tested.
struct RowJumps {
  alignas(16) std::uint32_t multiplier[20];
  alignas(16) std::uint32_t increment[20];
  constexpr RowJumps() : multiplier{}, increment{} {
    for (int t = 0; t < 20; ++t) {
      multiplier[t] = kJumps.after[2 * t + 1].multiplier;
      increment[t] = kJumps.after[2 * t + 1].increment;
    }
  }
};
constexpr RowJumps kRowJumps;

// Bit t: the row drawn by try t + 1 of the pass that starts at state s has a
// bit in rowBits (bit 0 for row 1), for the nineteen tested tries.
inline std::uint32_t rowsWithRoom(std::uint32_t s, int rows, std::uint32_t rowBits) {
  std::uint32_t result = 0;
#if defined(__SSE2__)
  // Four tries at a time: the state (s * multiplier + increment) mod 2^24,
  // the row (state * rows) >> 24 (the product stays below 2^32), and the
  // bit 1 << row from the float 2^row.
  const __m128i sv = _mm_set1_epi32(static_cast<int>(s));
  const __m128i rv = _mm_set1_epi32(rows);
  const __m128i low24 = _mm_set1_epi32(0xFFFFFF);
  const __m128i bits = _mm_set1_epi32(static_cast<int>(rowBits));
  const __m128i exponentBias = _mm_set1_epi32(127);
  for (int group = 0; group < 5; ++group) {
    const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(kRowJumps.multiplier + 4 * group));
    const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(kRowJumps.increment + 4 * group));
    const __m128i even = _mm_mul_epu32(sv, m);
    const __m128i odd = _mm_mul_epu32(sv, _mm_srli_epi64(m, 32));
    __m128i state = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                       _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
    state = _mm_and_si128(_mm_add_epi32(state, c), low24);
    const __m128i rowEven = _mm_srli_epi64(_mm_mul_epu32(state, rv), 24);
    const __m128i rowOdd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(state, 32), rv), 24);
    const __m128i row = _mm_or_si128(rowEven, _mm_slli_epi64(rowOdd, 32));
    const __m128i bit = _mm_cvttps_epi32(_mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(row, exponentBias), 23)));
    const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(bit, bits), _mm_setzero_si128());
    result |= static_cast<std::uint32_t>(~_mm_movemask_ps(_mm_castsi128_ps(none)) & 0xF) << (4 * group);
  }
#else
  for (int t = 0; t < 19; ++t) {
    const std::uint32_t state = (s * kRowJumps.multiplier[t] + kRowJumps.increment[t]) & 0xFFFFFFu;
    const auto row = static_cast<int>((static_cast<std::uint64_t>(state) * static_cast<std::uint32_t>(rows)) >> 24);
    result |= ((rowBits >> row) & 1u) << t;
  }
#endif
  return result & 0x7FFFFu;
}

// A pass in direction d, with each try a look-up in the start cells that
// direction accepts: the rows of all nineteen looked up at once, then the
// first try that fits taken.
bool lookUpPass(Random& rng, const std::uint32_t* accepted, std::uint32_t rowsAccepting, int rows,
                int columnCount, int lastUnmovedRow, int length, int& r, int& c) {
  const std::uint32_t s = rng.state();
  // First the tries whose row has an accepted cell at all, then their columns.
  std::uint32_t rowFits = rowsWithRoom(s, rows, rowsAccepting >> 1);
  for (; rowFits; rowFits &= rowFits - 1) {
    const int t = __builtin_ctz(rowFits);
    const int drawnRow = drawAfter(s, 2 * t + 1, rows) + 1;
    const int k = drawAfter(s, 2 * t + 2, columnCount) + 1;
    if ((accepted[drawnRow] >> k) & 1) {
      rng.apply(kJumps.after[2 * t + 2]);
      r = drawnRow > lastUnmovedRow ? (drawnRow - length < 1 ? 1 : drawnRow - length) : drawnRow;
      c = 2 * k;
      return true;
    }
  }
  rng.apply(kJumps.after[40]);
  return false;
}

// Passes until a fit, adding 2 to the effort counter after every pass that
// found none; false when a pass would start with the counter above 200.
// Each try is a look-up in the start cells its direction accepts: a pass
// in a direction that accepts none only makes its draws, and once every
// direction has been drawn and none accepts any, the draws of every pass
// left are made in one jump and the word is given up as the last pass
// would give it up.
bool findPlace(Random& rng, int& effort, StartCells& cells, int rows, int columnCount, int length,
               int directionCount, Fit& found) {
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
      rng.apply(kJumps.after[40]);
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

// The masks of the grid the engine last worked on, kept from one word to
// the next (each thread has its own).
thread_local GridPlanes tPlanes;

}  // namespace

Placement hideWord(PuzzleGrid& g, Random& random, std::string_view word, int directionCount, int& effort) {
  const int length = static_cast<int>(word.size());
  if (length < 1) return {};
  // Only the first 2, 4 or 8 directions are drawn from.
  if (directionCount < 1 || directionCount > 8) directionCount = 8;

  GridPlanes& planes = tPlanes;
  planes.sync(g);
  StartCells cells;
  cells.reset(planes, reinterpret_cast<const std::uint8_t*>(word.data()), length);

  // The search works on a copy of the generator, stored back after it, so
  // that the state can stay in a register through the tries.
  Random rng = random;
  Fit at{};
  bool placed = findPlace(rng, effort, cells, g.gridRows, g.gridLastColumn / 2, length, directionCount, at);
  random = rng;
  if (!placed) return {};

  const Direction& d = *at.direction;
  for (int j = 0; j < length; ++j) {
    const int letter = d.backwards ? length - 1 - j : j;
    const std::int16_t code = codeOf(word[letter]);
    const int row = at.row + d.rowStep * j, column = at.column + d.columnStep * j;
    g.letterGrid[row][column] = code;
    planes.place(row, column, code, cells.slotOf(letter));
  }
  return Placement{true, at.row, at.column, d.rowStep, d.columnStep, d.backwards};
}

int randomLetter(Random& rng) { return rng.below(26) + 65; }

void fillGridFrom(PuzzleGrid& g, Random& rng, std::string_view alphabet) {
  const int n = static_cast<int>(alphabet.size());
  for (int r = 1; r <= g.gridRows; ++r)
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      const std::int16_t cell = g.letterGrid[r][c];
      g.solutionGrid[r][c] = cell;
      if (cell != kEmptyCell && cell != kOpenCell) continue;
      g.letterGrid[r][c] = static_cast<unsigned char>(alphabet[static_cast<std::size_t>(rng.below(n))]);
      g.solutionGrid[r][c] = kOpenCell;
    }
}

// Row by row: first the solution layer takes the row as it is and the free
// cells are found, with no branch on each cell (which no processor could
// guess); then each free cell, in order, takes the next draw.
void fillGrid(PuzzleGrid& g, Random& rng) {
  const std::uint32_t s = rng.state();
  int draws = 0;
  for (int r = 1; r <= g.gridRows; ++r) {
    std::int16_t* letters = g.letterGrid[r].data();
    std::int16_t* solution = g.solutionGrid[r].data();
    std::uint32_t free = 0;
    for (int k = 1; k <= g.gridLastColumn / 2; ++k) {
      const std::int16_t cell = letters[2 * k];
      solution[2 * k] = cell;
      free |= static_cast<std::uint32_t>((cell == kEmptyCell) | (cell == kOpenCell)) << k;
    }
    for (; free; free &= free - 1) {
      const int c = 2 * __builtin_ctz(free);
      letters[c] = static_cast<std::int16_t>(drawAfter(s, ++draws, 26) + 65);  // randomLetter
      solution[c] = kOpenCell;
    }
  }
  rng.apply(kJumps.after[draws]);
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
