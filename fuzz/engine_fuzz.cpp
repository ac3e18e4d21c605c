// The engine against its plain rules (hideWordPlainly) on any bytes: words
// hidden one after another on one grid, with cells, rows and the geometry
// changed between them. Every call must return the same placement and leave
// the generator, the effort counter and the grid exactly as the plain rules
// do.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/plainrules.h"

namespace {

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t next() { return at < size ? data[at++] : 0; }
};

// Empty, open and blocked cells, a few letters and dots, codes that are no
// character.
std::int16_t cellOf(std::uint8_t b) {
  static constexpr std::int16_t kCodes[10] = {0, 46, 32, 'A', 'B', 'C', 'A' + 256, -'B', 'A', 'B'};
  return kCodes[b % 10];
}

char letterOf(std::uint8_t b) { return b % 5 == 4 ? static_cast<char>(b) : "ABC."[b % 5]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in{data, size};
  vonk::PuzzleGrid grid, expected;
  const std::uint8_t head = in.next();
  if (head & 1) {
    grid.useReducedGeometry();
    expected.useReducedGeometry();
  }
  const int directionCount = (head >> 1) % 9;  // 0 and anything past 8 count as 8
  for (int op = 0; op < 64 && in.more(); ++op) {
    const std::uint8_t kind = in.next() % 5;
    if (kind == 0) {
      // One cell.
      const int r = in.next() % vonk::kGridRows + 1, c = 2 * (in.next() % (vonk::kGridColumns / 2) + 1);
      grid.letterGrid[r][c] = expected.letterGrid[r][c] = cellOf(in.next());
    } else if (kind == 1) {
      // A whole row of cells.
      const int r = in.next() % vonk::kGridRows + 1;
      for (int c = 2; c <= vonk::kGridColumns; c += 2) grid.letterGrid[r][c] = expected.letterGrid[r][c] = cellOf(in.next());
    } else if (kind == 2) {
      const vonk::GridGeometry& g = in.next() & 1 ? vonk::kReducedGrid : vonk::kFullGrid;
      grid.useGeometry(g);
      expected.useGeometry(g);
    } else {
      std::string word;
      for (int n = in.next() % 27; n > 0; --n) word.push_back(letterOf(in.next()));
      const auto seed = static_cast<std::uint32_t>(in.next() | in.next() << 8);
      const int counter = in.next() % 2 ? 0 : in.next();
      vonk::Random rng, expectedRng;
      rng.seedRandom(seed);
      expectedRng.seedRandom(seed);
      int effort = counter, expectedEffort = counter;
      const vonk::Placement placed = vonk::hideWord(grid, rng, word, directionCount, effort);
      const vonk::Placement plainly = vonk::hideWordPlainly(expected, expectedRng, word, directionCount, expectedEffort);
      if (placed != plainly) std::abort();
      if (effort != expectedEffort || rng.state() != expectedRng.state()) std::abort();
      if (grid.letterGrid != expected.letterGrid) std::abort();
    }
  }
  return 0;
}
