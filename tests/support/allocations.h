// Counts every allocation of the program: a replacement of the global
// operator new that counts, and the matching deletes. Replacements of
// operator new belong in one translation unit of a program, so exactly one
// source file of each test program or benchmark that counts includes this.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace vonk::test {
inline std::atomic<long> allocationCounter{0};
// Allocations made so far.
inline long allocations() { return allocationCounter.load(std::memory_order_relaxed); }
}  // namespace vonk::test

// The replacement pair below is matched; GCC cannot see that once the calls
// are inlined and warns that free() meets a pointer from operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  vonk::test::allocationCounter.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
