#include "console/clock.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace vonk {

double SystemClock::secondsSinceMidnight() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  time_t now = ts.tv_sec;
  localtime_r(&now, &local);
  double s = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
             static_cast<double>(ts.tv_nsec / 10000000) / 100.0;
  return s;
}

void SystemClock::pause(double seconds) {
  if (seconds <= 0) return;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void Random::seedRandom(double seed) {
  // Mix the bits of the single-precision seed into the 24-bit state, so that
  // nearby clock readings give unrelated sequences.
  float f = static_cast<float>(seed);
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  std::uint32_t x = bits ^ 0x9E3779B9u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  state_ = x & 0xFFFFFFu;
}

}  // namespace vonk
