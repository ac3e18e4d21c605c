/*
 * Turns character codes into UTF-8, falling back from small form (if asked for) to capital to code
 * page 437.
 */
#include "engine/letters.h"

#include "console/cp437.h"

namespace vonk {

std::string Letters::utf8(std::string_view codes, bool smallLetters, bool asWord) const {
  // The inner call leaves both flags false, so smallWord receives capitals and the recursion ends
  // there.
  if (smallLetters && asWord && smallWord) return smallWord(utf8(codes));
  std::string out;
  for (const char ch : codes) {
    const auto code = static_cast<unsigned char>(ch);
    if (smallLetters && !small[code].empty()) out += small[code];
    else if (!capital[code].empty()) out += capital[code];
    else out += kCp437[code];
  }
  return out;
}

bool Letters::inCodePage(unsigned char code) const {
  // An empty capital counts, since utf8 then falls back to kCp437.
  return capital[code].empty() || capital[code] == kCp437[code];
}

}  // namespace vonk
