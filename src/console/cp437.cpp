/*
 * Converts text between UTF-8 and code page 437, with kCp437 as the one source for both
 * directions. Toward UTF-8, glyph lengths computed at compile time size the result; toward CP437,
 * each sequence is decoded to a code point and looked up in a reverse map built on first use.
 */
#include "console/cp437.h"

#include <array>
#include <unordered_map>

namespace vonk {

namespace {

// The first byte alone decides how many bytes are read, so s must hold that many. The pair C3 A9
// gives (3 << 6) | 0x29 = 0xE9.
char32_t decodeOne(const char* s) {
  auto b = reinterpret_cast<const unsigned char*>(s);
  if (b[0] < 0x80) return b[0];
  if ((b[0] & 0xE0) == 0xC0) return ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
  if ((b[0] & 0xF0) == 0xE0) return ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
  return ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) | ((b[2] & 0x3Fu) << 6) | (b[3] & 0x3Fu);
}

const std::unordered_map<char32_t, int>& reverseTable() {
  static const std::unordered_map<char32_t, int> table = [] {
    std::unordered_map<char32_t, int> t;
    // emplace keeps the first entry, so a character standing at two codes would map back to the
    // lower one.
    for (int c = 1; c < 256; ++c) t.emplace(decodeOne(kCp437[c]), c);
    return t;
  }();
  return table;
}

}  // namespace

int cp437FromCodePoint(char32_t cp) {
  const auto& t = reverseTable();
  auto it = t.find(cp);
  return it == t.end() ? -1 : it->second;
}

namespace {

// The glyphs' lengths, for converting without measuring each glyph again.
struct Glyphs {
  unsigned char length[256];
  constexpr Glyphs() : length() {
    for (int c = 0; c < 256; ++c) {
      unsigned char n = 0;
      while (kCp437[c][n] != '\0') ++n;
      length[c] = n;
    }
  }
};
constexpr Glyphs kGlyphs;

}  // namespace

std::string cp437ToUtf8(std::string_view text) {
  std::string out;
  // Plain ASCII text, the most of it, is itself.
  std::size_t size = 0;
  for (char c : text) size += kGlyphs.length[static_cast<unsigned char>(c)];
  if (size == text.size()) {
    bool plain = true;
    for (char c : text) plain = plain && static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127;
    if (plain) return std::string(text);
  }
  out.resize(size);
  char* at = out.data();
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    for (unsigned char k = 0; k < kGlyphs.length[u]; ++k) *at++ = kCp437[u][k];
  }
  return out;
}

std::string utf8ToCp437(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    // A sequence cut off by the end of the text is shortened to what is left; the zeros in buf
    // fill the rest.
    if (i + n > text.size()) n = text.size() - i;
    char buf[5] = {};
    for (std::size_t k = 0; k < n && k < 4; ++k) buf[k] = text[i + k];
    int code = (n == 1 && b < 0x80) ? b : cp437FromCodePoint(decodeOne(buf));
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
    i += n;
  }
  return out;
}

}  // namespace vonk
