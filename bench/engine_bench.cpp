// One hiding pass plus filling, as the make-puzzle flow runs it, on the full
// and the reduced grid, for an easy list, a dense list, a list of 15
// fifteen-letter words and a crowded list of 30 words of 10 to 15 letters
// (several of which find no place on the reduced grid) in 2, 4 and 8
// directions; one word that finds no place, alone; and scrambling a list
// entry. A counting operator new reports the allocations made inside
// hideWord and fillGrid (always 0). The engine
// draws nothing: the grid is shown by the puzzle screen, which
// vonk_bench_screen measures.
//
// What one iteration is: a fresh seed, an empty box grid, the first 30 words
// (15 on the reduced grid) each with the effort counter set to 0, then
// fillGrid. A word that gives up after its whole effort bound (101 passes) is
// left out and the next one follows, as when the user answers N at the
// difficulty prompt; K (keep trying) is never answered, so a failing word
// costs one effort bound, never more. Not measured: reading the list file,
// the word list beside the grid and the prompt itself. placed_pct is the
// share of words placed at the first attempt.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/allocations.h"


namespace {

const std::vector<std::string> kEasy = {"CAT", "DOG", "HORSE", "COW", "SHEEP",
                                        "GOAT", "PIG", "DUCK", "HEN", "MOUSE"};
const std::vector<std::string> kDense = {
    "PHOTOSYNTHESIS", "CHLOROPHYLL", "MITOCHONDRIA", "NEW YORK CITY", "RIBOSOMES", "CYTOPLASMS",
    "MEMBRANES ARE", "NUCLEOTIDES", "CHROMOSOMES", "ENDOPLASMIC", "GOLGI BODIES", "LYSOSOMES AT",
    "VACUOLE SAC", "CENTRIOLES", "FLAGELLUMS", "AMINO ACIDS", "ENZYME CHAINS", "PROTEIN FOLDS",
    "GLUCOSE UNIT", "OSMOSIS FLOW", "DIFFUSIONS", "MICROSCOPE", "ORGANELLES", "EUKARYOTES",
    "PROKARYOTES", "BACTERIA CELL", "VIRUS PARTICLE", "CELL WALLS", "NUCLEUS CORE", "GENETIC CODE"};

const std::vector<std::string> kLong = {
    "ABCDEFGHIJKLMNO", "CONSTELLATIONSS", "THUNDERSTORMING", "WATERCOLOURISTS", "HUMMINGBIRDSONG",
    "QUARTERBACKSNAP", "MOUNTAINEERINGS", "KINDERGARTENERS", "PHOTOGRAPHERSXX", "TRAMPOLINISTSAB",
    "SHIPBUILDERSYOU", "ACCOMPLISHMENTS", "BREAKTHROUGHERS", "CHAMPIONSHIPPED", "DISCOVERYVOYAGE"};

const std::vector<std::string> kCrowded = {
    "ELECTROMAGNETIC", "THERMODYNAMICS", "SUPERCONDUCTOR", "SPECTROSCOPY",  "CRYSTALLOGRAPHY",
    "BIOLUMINESCENCE", "PALEONTOLOGIST", "MICROORGANISMS", "PHOTOELECTRIC", "ASTROPHYSICS",
    "NANOTECHNOLOGY",  "GEOMORPHOLOGY",  "OCEANOGRAPHER",  "RADIOCARBON",   "HYDROELECTRIC",
    "SEISMOGRAPHS",    "VOLCANOLOGIST",  "METEOROLOGIST",  "BIOCHEMISTRY",  "ENTOMOLOGIST",
    "MINERALOGY",      "GLACIOLOGY",     "TOPOGRAPHIC",    "CARTOGRAPHER",  "LABORATORIES",
    "ACCELERATORS",    "TELESCOPES",     "CHROMATOGRAPH",  "EXPERIMENTAL",  "HYPOTHESISES"};

const std::vector<std::string>& listOf(std::int64_t n) {
  switch (n) {
    case 0: return kEasy;
    case 1: return kDense;
    case 2: return kLong;
    default: return kCrowded;
  }
}

// Args: list (0 easy, 1 dense, 2 fifteen letters, 3 crowded), reduced (0/1), directionCount.
void BM_HidingPassAndFill(benchmark::State& state) {
  vonk::PuzzleGrid grid;
  vonk::Random rng;
  std::string word;
  word.reserve(64);
  const auto& list = listOf(state.range(0));
  const bool reduced = state.range(1) == 1;
  if (reduced) grid.useReducedGeometry();
  const int directionCount = static_cast<int>(state.range(2));
  const std::size_t limit = reduced ? 15 : 30;
  long engineAllocations = 0;
  long placed = 0, words = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    grid.clearGrid();
    rng.seedRandom(seed++);
    for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
      word = list[i];
      vonk::removeSpaces(word);
      int effort = 0;
      long before = vonk::test::allocations();
      vonk::hideWord(grid, rng, word, directionCount, effort);
      engineAllocations += vonk::test::allocations() - before;
      placed += effort <= vonk::kEffortBound;
      ++words;
    }
    long before = vonk::test::allocations();
    vonk::fillGrid(grid, rng);
    engineAllocations += vonk::test::allocations() - before;
    benchmark::DoNotOptimize(grid.letterGrid);
  }
  state.counters["engine_allocs"] = static_cast<double>(engineAllocations);
  state.counters["placed_pct"] = words ? 100.0 * static_cast<double>(placed) / static_cast<double>(words) : 0;
}
BENCHMARK(BM_HidingPassAndFill)
    ->ArgNames({"list", "reduced", "dirs"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}, {2, 4, 8}})
    ->Unit(benchmark::kMicrosecond);

// One hiding call that gives up, from a counter of 0: the crowded list is
// hidden on the grid (seeds 1, 2, ... until one of its words finds no
// place), then that word is hidden again and again on that grid from the
// generator state it started from.
// Args: reduced (0/1), directionCount.
void BM_FailingWord(benchmark::State& state) {
  vonk::PuzzleGrid grid;
  vonk::Random rng;
  if (state.range(0) == 1) grid.useReducedGeometry();
  const int directionCount = static_cast<int>(state.range(1));
  const std::size_t limit = state.range(0) == 1 ? 15 : 30;
  auto hide = [&](const std::string& word) {
    int effort = 0;
    return vonk::hideWord(grid, rng, word, directionCount, effort).placed;
  };
  std::string failing;
  vonk::Random start;
  for (std::uint32_t seed = 1; failing.empty() && seed < 1000; ++seed) {
    grid.clearGrid();
    rng.seedRandom(seed);
    for (std::size_t i = 0; i < limit && failing.empty(); ++i) {
      start = rng;
      if (!hide(kCrowded[i])) failing = kCrowded[i];
    }
  }
  if (failing.empty()) {
    state.SkipWithError("every word of the crowded list found a place");
    return;
  }
  long engineAllocations = 0, placed = 0;
  for (auto _ : state) {
    rng = start;
    long before = vonk::test::allocations();
    placed += hide(failing);
    engineAllocations += vonk::test::allocations() - before;
    benchmark::DoNotOptimize(rng);
  }
  state.SetLabel(failing);
  state.counters["engine_allocs"] = static_cast<double>(engineAllocations);
  state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_FailingWord)->ArgNames({"reduced", "dirs"})->ArgsProduct({{0, 1}, {2, 4, 8}})->Unit(benchmark::kMicrosecond);

void BM_ScrambleEntry(benchmark::State& state) {
  vonk::Random rng;
  double t = 0;
  for (auto _ : state) {
    rng.seedRandom(t += 0.01);
    benchmark::DoNotOptimize(vonk::scrambleEntry(rng, "NEW YORK CITY"));
  }
}
BENCHMARK(BM_ScrambleEntry);

}  // namespace

BENCHMARK_MAIN();
