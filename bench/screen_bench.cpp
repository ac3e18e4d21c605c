// Drawing a whole puzzle screen into the in-memory screen (grid area, word
// list, hidden words and filling), and rendering screens to the byte stream
// a terminal gets: a whole frame after a hand-over, and the change from the
// puzzle to its solution.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/headless.h"
#include "console/render.h"
#include "core/module.h"
#include "puzzle/puzzle.h"

namespace {

using vonk::Module;

const std::vector<std::string> kWords = {
    "ELEPHANT", "GIRAFFE", "ZEBRA",    "LION",      "TIGER",      "KANGAROO", "PENGUIN",
    "DOLPHIN",  "RABBIT",  "SQUIRREL", "HEDGEHOG",  "BADGER",     "OTTER",    "POLAR BEAR",
    "CROCODILE", "TORTOISE", "CAMEL",  "PANDA",     "WOLF",       "MOOSE"};

struct Context {
  vonk::HeadlessMachine hm;
  // Members are built in declaration order: the platform comes from hm and m is built on the
  // platform, so moving either line up would use an object not yet constructed.
  vonk::Platform platform = hm.platform();
  Module m{platform};
  Context() {
    m.block.screenForeground = 7;
    m.block.screenBackground = 1;
    m.block.blankLine = std::string(80, ' ');
  }
  // The finished puzzle as the make-puzzle flow leaves it on the screen.
  void drawPuzzle(std::uint32_t seed) {
    vonk::Console& c = m.con;
    c.setColor(7, 0);
    c.clearScreen();
    m.grid.clearGrid();
    vonk::clearGridArea(m);
    // Seeding here makes the puzzle depend on the seed alone, not on what an earlier call drew.
    m.p.rng.seedRandom(seed);
    // The list position is reset on each call because the Context is reused; otherwise the list
    // would carry on from where the previous puzzle left it.
    m.run.listTopRow = 5;
    m.run.listColumn = 2;
    m.run.linesShown = 0;
    m.run.listWrapped = 0;
    c.moveCursor(2, 13);
    c.setColor(15, 0);
    c.writeLine("ANIMALS");
    c.setColor(7, 0);
    for (const std::string& w : kWords) {
      m.run.shownWord = w;
      m.run.currentWord = w;
      vonk::showListEntry(m);
      // The list entry is drawn first, while the spaces are still there; hiding then takes the
      // bare letters. POLAR BEAR is shown as such but hidden as POLARBEAR, so wordLength is 9, not
      // 10.
      vonk::removeSpaces(m.run.currentWord);
      m.run.wordLength = static_cast<int>(m.run.currentWord.size());
      m.run.placementDifficulty = 0;
      vonk::hideRunWord(m);
    }
    vonk::fillAndDrawGrid(m);
  }
};

void BM_DrawPuzzleScreen(benchmark::State& state) {
  Context c;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    // A new seed each time spreads the timing over many layouts instead of one.
    c.drawPuzzle(seed++);
    benchmark::DoNotOptimize(c.m.con.page(0));
  }
}
BENCHMARK(BM_DrawPuzzleScreen)->Unit(benchmark::kMicrosecond);

void BM_RenderWholeFrame(benchmark::State& state) {
  Context c;
  c.drawPuzzle(7);
  vonk::Renderer r;
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Makes the renderer forget what it last sent; without this, every iteration after the first
    // would find an unchanged screen.
    r.invalidate();
    out.clear();
    r.render(c.m.con.page(0), vonk::cursorLookOf(c.m.con), 0, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderWholeFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderPuzzleToSolution(benchmark::State& state) {
  Context c;
  c.drawPuzzle(7);
  // A copy, taken before drawSolution draws over the same screen.
  const vonk::Page puzzle = c.m.con.page(0);
  vonk::drawSolution(c.m);
  const vonk::Page solution = c.m.con.page(0);
  const vonk::CursorLook look = vonk::cursorLookOf(c.m.con);
  vonk::Renderer r;
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Untimed, the renderer is brought back to the puzzle, since the previous iteration left it at
    // the solution and there would be no change to render.
    r.invalidate();
    out.clear();
    r.render(puzzle, look, 0, out);
    // Drops the puzzle's frame so that bytes counts only the change to the solution.
    out.clear();
    state.ResumeTiming();
    r.render(solution, look, 0, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderPuzzleToSolution)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
