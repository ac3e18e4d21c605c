// The generator's jump ahead against the steps it stands for.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/clock.h"

namespace vonk {
namespace {

TEST(Random, AdvanceEqualsThatManySteps) {
  for (double seed : {0.0, 1.0, 77.0, 86399.99}) {
    Random stepped;
    stepped.seedRandom(seed);
    Random jumped = stepped;
    std::uint64_t done = 0;
    // Step counts with every bit pattern up to 2^12, then one far jump: the
    // state has period 2^24, so 2^40 + 5 steps land where 5 steps do.
    for (std::uint64_t k : {0u, 1u, 2u, 3u, 40u, 41u, 1000u, 4095u, 4096u}) {
      for (std::uint64_t i = 0; i < k; ++i) stepped.random();
      done += k;
      jumped.advance(k);
      ASSERT_EQ(jumped.state(), stepped.state()) << "seed " << seed << " after " << done << " steps";
    }
    Random far = stepped;
    far.advance((std::uint64_t{1} << 40) + 5);
    for (int i = 0; i < 5; ++i) stepped.random();
    EXPECT_EQ(far.state(), stepped.state()) << "seed " << seed;
  }
}

}  // namespace
}  // namespace vonk
