// hideWord and fillGrid allocate nothing: a counting operator new watches a
// whole hiding run of a dense list and the filling after it.
#include <gtest/gtest.h>


#include "engine/engine_fixture.h"
#include "support/allocations.h"


namespace vonk::test {
namespace {

TEST(NoAllocation, HideWordAndFillGrid) {
  const char* words[] = {"PHOTOSYNTHESIS", "CHLOROPHYLL", "MITOCHONDRIA", "RIBOSOMES", "CYTOPLASM",
                         "MEMBRANES", "NUCLEOTIDES", "CHROMOSOMES", "ENDOPLASMIC", "LYSOSOMES"};
  for (bool reduced : {false, true}) {
    EngineContext e;
    if (reduced) e.grid.useReducedGeometry();
    e.rng.seedRandom(3);
    long hidingAllocations = 0;
    for (const char* w : words) {
      e.effort = 0;
      long before = allocations();
      hideWord(e.grid, e.rng, w, e.directionCount, e.effort);
      hidingAllocations += allocations() - before;
    }
    EXPECT_EQ(hidingAllocations, 0);
    // A word that cannot be placed runs the whole effort bound.
    e.effort = 0;
    long before = allocations();
    hideWord(e.grid, e.rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", e.directionCount, e.effort);
    EXPECT_EQ(e.effort, 202);
    fillGrid(e.grid, e.rng);
    EXPECT_EQ(allocations() - before, 0);
  }
}

TEST(NoAllocation, TheCounterSeesAllocations) {
  long before = allocations();
  auto* p = new std::string(100, 'x');
  EXPECT_GT(allocations() - before, 0);
  delete p;
}

}  // namespace
}  // namespace vonk::test
