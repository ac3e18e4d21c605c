// The item and line readers of the file services on any bytes: they must
// end, never read or write out of bounds, and keep items and lines bounded.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "console/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = vonk::fuzz::folder();
  vonk::fuzz::put("IN.TXT", data, size);
  vonk::DosFiles files;
  files.setDrive('C', dir);
  files.openRead("IN.TXT");
  // Items and lines alternate by the bytes themselves, so both readers meet
  // every kind of position.
  std::size_t i = 0;
  while (!files.atEnd()) {
    std::string s = (i < size && (data[i] & 1)) ? files.readFileLine() : files.readItem();
    if (s.size() > 32767) std::abort();
    ++i;
  }
  files.closeAll();
  return 0;
}
