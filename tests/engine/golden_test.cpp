// Whole hiding runs of a dense list pinned to the arrangement they gave when
// recorded: for each seed the exact grid after hiding, which words failed,
// the generator's state after the last word and the grid after filling.
// Any change to the engine that alters a single random draw, accept/reject
// decision or written cell changes one of these.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace vonk::test {
namespace {

const std::vector<std::string> kDense = {
    "PHOTOSYNTHESIS", "CHLOROPHYLL", "MITOCHONDRIA", "NEW YORK CITY", "RIBOSOMES", "CYTOPLASMS",
    "MEMBRANES ARE", "NUCLEOTIDES", "CHROMOSOMES", "ENDOPLASMIC", "GOLGI BODIES", "LYSOSOMES AT",
    "VACUOLE SAC", "CENTRIOLES", "FLAGELLUMS", "AMINO ACIDS", "ENZYME CHAINS", "PROTEIN FOLDS",
    "GLUCOSE UNIT", "OSMOSIS FLOW", "DIFFUSIONS", "MICROSCOPE", "ORGANELLES", "EUKARYOTES",
    "PROKARYOTES", "BACTERIA CELL", "VIRUS PARTICLE", "CELL WALLS", "NUCLEUS CORE", "GENETIC CODE"};

std::uint64_t fnv(const PuzzleGrid::Layer& layer) {
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& row : layer)
    for (std::int16_t v : row) {
      h = (h ^ static_cast<std::uint16_t>(v)) * 1099511628211ull;
    }
  return h;
}

struct Recorded {
  std::uint32_t seed;
  int directions;
  bool reduced;
  bool shaped;  // open cells with a scattering of blocked ones
  std::uint32_t failedMask;
  std::uint32_t stateAfterHiding;
  std::uint64_t hidden;
  std::uint64_t filled;
};

struct Outcome {
  std::uint32_t failedMask = 0;
  std::uint32_t stateAfterHiding = 0;
  std::uint64_t hidden = 0;
  std::uint64_t filled = 0;
};

// The flow's calling order, every failing word skipped as with N.
Outcome hideDenseList(const Recorded& c) {
  EngineContext e;
  if (c.reduced) e.grid.useReducedGeometry();
  e.directionCount = c.directions;
  if (c.shaped)
    for (int r = 1; r <= e.grid.gridRows; ++r)
      for (int col = 2; col <= e.grid.gridLastColumn; col += 2)
        e.grid.letterGrid[r][col] = (r * 7 + col) % 11 == 0 ? kBlockedCell : kOpenCell;
  e.rng.seedRandom(c.seed);
  Outcome o;
  std::size_t limit = c.reduced ? 15 : 30;
  for (std::size_t i = 0; i < limit; ++i) {
    if (e.hide(kDense[i]) != 0) o.failedMask |= 1u << i;
  }
  o.stateAfterHiding = e.rng.state();
  o.hidden = fnv(e.grid.letterGrid);
  fillGrid(e.grid, e.rng);
  o.filled = fnv(e.grid.letterGrid) ^ (fnv(e.grid.solutionGrid) << 1);
  return o;
}

TEST(GoldenHidingRuns, DenseListGivesTheRecordedArrangements) {
  const Recorded cases[] = {
      {1, 8, false, false, 0x20000000, 0x71ddce, 0x733fcc4d25b8a711ull, 0xdc7d4f8cfda2879full},
      {2, 8, false, false, 0x24000000, 0xb2da09, 0x8df7db9b34d5410bull, 0x1aac34fb389f7323ull},
      {3, 4, false, false, 0x0, 0x88504a, 0xeb448588e9107de1ull, 0xda926d8a8386e30bull},
      {4, 2, false, false, 0x0, 0x82b52f, 0xeb86b60d19f24fffull, 0x5e497eab92046654ull},
      {5, 8, true, false, 0x4000, 0xb26c63, 0xbbaa8c7de7e88c10ull, 0x5dd469258a79966eull},
      {6, 2, true, false, 0x0, 0x1a4b4a, 0xe059022cd7079f35ull, 0xd6436ac180c2dcbull},
      {7, 8, false, true, 0x370f0fcf, 0xdc5e9b, 0xaae078bf2006777cull, 0x69e827df0355799aull},
      {8, 4, true, true, 0xfcf, 0x26a19c, 0x4f657fec60b35367ull, 0xf934f73d9908516bull},
      {9, 2, false, true, 0x370f0fcf, 0xe7d640, 0x8eac0bd6b6e283f8ull, 0x2a2e6120ef0c6cc6ull},
  };
  for (const Recorded& c : cases) {
    Outcome o = hideDenseList(c);
    EXPECT_EQ(o.failedMask, c.failedMask) << "seed " << c.seed;
    EXPECT_EQ(o.stateAfterHiding, c.stateAfterHiding) << "seed " << c.seed;
    EXPECT_EQ(o.hidden, c.hidden) << "seed " << c.seed;
    EXPECT_EQ(o.filled, c.filled) << "seed " << c.seed;
  }
}

}  // namespace
}  // namespace vonk::test
