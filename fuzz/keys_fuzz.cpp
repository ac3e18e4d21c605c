// The key decoder on any bytes at any times: it must end, every key it gives
// is a key the programs know (one byte, or a zero byte and a scan code), and
// once time passes nothing stays pending.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/keydecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vonk::KeyDecoder decoder(25);
  std::vector<vonk::Key> keys;
  std::int64_t now = 0;
  // Each input byte below 8 is a pause of that many times 10 ms instead of a
  // key byte, so that the fuzzer also explores the ESC timer.
  std::size_t i = 0;
  while (i < size) {
    std::size_t j = i;
    while (j < size && data[j] >= 8) ++j;
    if (j > i) decoder.feed(std::string_view(reinterpret_cast<const char*>(data + i), j - i), now, keys);
    if (j < size) {
      now += 10 * data[j];
      decoder.advance(now, keys);
      ++j;
    }
    i = j;
  }
  now += 1000;
  decoder.advance(now, keys);
  if (decoder.pending()) std::abort();
  for (const vonk::Key& k : keys) {
    if (k.empty() || k.size() > 2) std::abort();
    if (k.size() == 2 && k[0] != '\0') std::abort();
    if (k.size() == 1 && k[0] == '\0') std::abort();
  }
  return 0;
}
