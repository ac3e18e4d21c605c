// What every fuzz target needs: a folder of its own for the input file.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vonk::fuzz {

// One temporary folder for the whole fuzzing run.
inline const std::string& folder() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/vonk-fuzz-XXXXXX";
    char* d = ::mkdtemp(tmpl);
    if (!d) std::abort();
    return std::string(d);
  }();
  return dir;
}

// Writes the fuzzer's bytes to a file of that folder and returns its path.
inline std::string put(const std::string& name, const std::uint8_t* data, std::size_t size) {
  std::string path = folder() + "/" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace vonk::fuzz
