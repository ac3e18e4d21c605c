// hideWord and fillGrid allocate nothing: a counting operator new watches a
// whole hiding run of a dense list and the filling after it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/engine_fixture.h"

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
      long before = allocations.load();
      hideWord(e.grid, e.rng, w, e.directionCount, e.effort);
      hidingAllocations += allocations.load() - before;
    }
    EXPECT_EQ(hidingAllocations, 0);
    // A word that cannot be placed runs the whole effort bound.
    e.effort = 0;
    long before = allocations.load();
    hideWord(e.grid, e.rng, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", e.directionCount, e.effort);
    EXPECT_EQ(e.effort, 202);
    fillGrid(e.grid, e.rng);
    EXPECT_EQ(allocations.load() - before, 0);
  }
}

TEST(NoAllocation, TheCounterSeesAllocations) {
  long before = allocations.load();
  auto* p = new std::string(100, 'x');
  EXPECT_GT(allocations.load() - before, 0);
  delete p;
}

}  // namespace
}  // namespace vonk::test
