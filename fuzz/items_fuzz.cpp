// The item and line readers of the file services on any bytes: they must
// end, never read or write out of bounds, and keep items and lines bounded.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/files.h"

namespace {

std::string folder() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/vonk-fuzz-XXXXXX";
    char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();
    return std::string(d);
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = folder();
  if (std::FILE* f = std::fopen((dir + "/IN.TXT").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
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
