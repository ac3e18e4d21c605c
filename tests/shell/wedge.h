// A saved puzzle's file whose shape is a wedge: 22 rows growing from 1 to
// 12 letters and back, so that long words do not fit in it.
#pragma once
#include <cstddef>
#include <string>

namespace vonk::test {

inline std::string wedgeFile() {
  std::string f = "\r\n\r\n\r\n";
  for (int r = 1; r <= 22; ++r) {
    std::string line(79, ' ');
    const int letters = r <= 11 ? r : 23 - r;
    for (int k = 0; k < letters; ++k) line[static_cast<std::size_t>(35 + 2 * k - 1)] = 'X';
    f += line + "\r\n";
  }
  return f;
}

}  // namespace vonk::test
