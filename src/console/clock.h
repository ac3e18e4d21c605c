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
    state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(state_) / 16777216.0f;
  }
  // floor(random() * n) without the rounding that float multiplication can
  // bring at the top of the range: always 0 .. n-1.
  int below(int n) {
    int v = static_cast<int>(static_cast<double>(random()) * n);
    return v >= n ? n - 1 : v;
  }
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = 0x50000u;
};

}  // namespace vonk
