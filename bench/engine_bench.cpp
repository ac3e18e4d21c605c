// One hiding pass plus filling, as the make-puzzle flow runs it, on the full
// and the reduced grid, for an easy list, a dense list, a list of 15
// fifteen-letter words and a crowded list of 30 words of 10 to 15 letters
// (several of which find no place on the reduced grid) in 2, 4 and 8
// directions; one word that finds no place, alone; and scrambling a list
// entry. A counting operator new reports the allocations made inside
// hideWord and fillGrid (always 0).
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

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "console/headless.h"
#include "puzzle/engine.h"
#include "startup/module.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacement pair below is matched; GCC cannot see that once the calls
// are inlined and warns that free() meets a pointer from operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using vonk::Module;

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

struct Context {
  vonk::HeadlessMachine hm;
  vonk::Platform platform = hm.platform();
  Module m{platform};
  Context() {
    m.block.screenForeground = 7;
    m.block.screenBackground = 1;
    m.run.currentWord.reserve(64);
  }
};

// Args: list (0 easy, 1 dense, 2 fifteen letters, 3 crowded), reduced (0/1), directionCount.
void BM_HidingPassAndFill(benchmark::State& state) {
  Context c;
  Module& m = c.m;
  const auto& list = listOf(state.range(0));
  const bool reduced = state.range(1) == 1;
  if (reduced) m.grid.useReducedGeometry();
  m.settings.directionCount = static_cast<int>(state.range(2));
  const std::size_t limit = reduced ? 15 : 30;
  long engineAllocations = 0;
  long placed = 0, words = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    m.grid.clearGrid();
    m.p.rng.seedRandom(seed++);
    for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
      m.run.currentWord = list[i];
      vonk::removeSpaces(m);
      m.run.wordLength = static_cast<int>(m.run.currentWord.size());
      m.run.placementDifficulty = 0;
      long before = allocations.load(std::memory_order_relaxed);
      vonk::hideWord(m);
      engineAllocations += allocations.load(std::memory_order_relaxed) - before;
      placed += m.run.placementDifficulty <= 200;
      ++words;
    }
    long before = allocations.load(std::memory_order_relaxed);
    vonk::fillGrid(m);
    engineAllocations += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(m.grid.letterGrid);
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
// place), then that word is hidden again and again from the same generator
// state, on the same grid.
// Args: reduced (0/1), directionCount.
void BM_FailingWord(benchmark::State& state) {
  Context c;
  Module& m = c.m;
  const bool reduced = state.range(0) == 1;
  if (reduced) m.grid.useReducedGeometry();
  m.settings.directionCount = static_cast<int>(state.range(1));
  const std::size_t limit = reduced ? 15 : 30;
  auto hide = [&](const std::string& word) {
    m.run.currentWord = word;
    vonk::removeSpaces(m);
    m.run.wordLength = static_cast<int>(m.run.currentWord.size());
    m.run.placementDifficulty = 0;
    vonk::hideWord(m);
    return m.run.placementDifficulty <= 200;
  };
  std::string failing;
  vonk::Random start;
  for (std::uint32_t seed = 1; failing.empty() && seed < 1000; ++seed) {
    m.grid.clearGrid();
    m.p.rng.seedRandom(seed);
    for (std::size_t i = 0; i < limit && failing.empty(); ++i) {
      start = m.p.rng;
      if (!hide(kCrowded[i])) failing = kCrowded[i];
    }
  }
  if (failing.empty()) {
    state.SkipWithError("every word of the crowded list found a place");
    return;
  }
  long engineAllocations = 0, placed = 0;
  for (auto _ : state) {
    m.p.rng = start;
    long before = allocations.load(std::memory_order_relaxed);
    placed += hide(failing);
    engineAllocations += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(m.p.rng);
  }
  state.SetLabel(failing);
  state.counters["engine_allocs"] = static_cast<double>(engineAllocations);
  state.counters["placed"] = static_cast<double>(placed);
}
BENCHMARK(BM_FailingWord)->ArgNames({"reduced", "dirs"})->ArgsProduct({{0, 1}, {2, 4, 8}})->Unit(benchmark::kMicrosecond);

void BM_ScrambleEntry(benchmark::State& state) {
  Context c;
  double t = 0;
  for (auto _ : state) {
    c.hm.clock.set(t += 0.01);
    benchmark::DoNotOptimize(vonk::scrambleEntry(c.m, "NEW YORK CITY"));
  }
}
BENCHMARK(BM_ScrambleEntry);

}  // namespace

BENCHMARK_MAIN();
