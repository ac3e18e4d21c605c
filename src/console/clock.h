// The clock and the random numbers of the platform.
#pragma once
#include <cstdint>

namespace vonk {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight, in steps of a clock tick (1/100 s).
  virtual double secondsSinceMidnight() = 0;
  // Lets time pass (the splash pause, the gap between two bells).
  virtual void pause(double seconds) = 0;
};

class SystemClock : public Clock {
 public:
  double secondsSinceMidnight() override;
  void pause(double seconds) override;
};

// A small linear congruential generator with 24 bits of state, as the
// programs' single-precision random numbers want: random() is uniform in
// [0, 1) and the same seed always gives the same sequence. Allocation-free.
class Random {
 public:
  void seedRandom(double seed);
  float random() {
    state_ = (state_ * kMultiplier + kIncrement) & 0xFFFFFFu;
    return static_cast<float>(state_) / 16777216.0f;
  }
  // floor(random() * n) without the rounding that float multiplication can
  // bring at the top of the range: always 0 .. n-1.
  int below(int n) {
    int v = static_cast<int>(static_cast<double>(random()) * n);
    return v >= n ? n - 1 : v;
  }
  std::uint32_t state() const { return state_; }

  // k steps of the generator as one affine map of the state,
  // state -> (state * multiplier + increment) mod 2^24.
  struct Jump {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
  };
  // The map of k steps, by squaring: O(log k).
  static constexpr Jump jump(std::uint64_t k) {
    Jump result;
    Jump step{kMultiplier, kIncrement};
    for (; k != 0; k >>= 1) {
      if (k & 1) result = then(result, step);
      step = then(step, step);
    }
    return result;
  }
  void apply(Jump j) { state_ = (state_ * j.multiplier + j.increment) & 0xFFFFFFu; }
  // The state k calls of random() would leave, without the k calls.
  void advance(std::uint64_t k) { apply(jump(k)); }

 private:
  static constexpr std::uint32_t kMultiplier = 16598013u;
  static constexpr std::uint32_t kIncrement = 12820163u;
  // First a, then b.
  static constexpr Jump then(Jump a, Jump b) {
    return {(a.multiplier * b.multiplier) & 0xFFFFFFu, (a.increment * b.multiplier + b.increment) & 0xFFFFFFu};
  }
  std::uint32_t state_ = 0x50000u;
};

}  // namespace vonk
