/*
 * Turns terminal settings into a fixed-length text of hex digits and back. Encoding walks the raw
 * bytes of the struct and appends a sum over them, so reader and writer must share one termios
 * layout. Decoding fills a local copy and hands it over only after length, digits, sum and
 * usability have all passed.
 */
#include "console/ttymodes.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace vonk {

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::size_t kSumDigits = 8;

// FNV-1a over the bytes: enough to tell a value the programs made from
// one typed, cut or spoilt on the way.
std::uint32_t checkSum(const unsigned char* b, std::size_t n) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < n; ++i) {
    h ^= b[i];
    h *= 16777619u;
  }
  return h;
}

void appendHex(std::string& out, std::uint32_t value, std::size_t digits) {
  // Highest digit first: 47 in two digits gives "2", then "f".
  for (std::size_t i = digits; i-- > 0;) out += kHex[(value >> (4 * i)) & 15];
}

// Capital A to F give -1 too, as appendHex writes small letters only.
int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool usable(const termios& t) {
  if (cfgetospeed(&t) == B0) return false;
  if ((t.c_cflag & CREAD) == 0) return false;
  const tcflag_t size = t.c_cflag & CSIZE;
  if (size != CS7 && size != CS8) return false;
  // One character still assigned is enough; settings with all six disabled are refused.
  for (int c : {VINTR, VQUIT, VERASE, VKILL, VEOF, VSUSP})
    if (t.c_cc[c] != _POSIX_VDISABLE) return true;
  return false;
}

}  // namespace

std::string encodeModes(const termios& modes) {
  std::string out;
  const auto* b = reinterpret_cast<const unsigned char*>(&modes);
  for (std::size_t i = 0; i < sizeof modes; ++i) appendHex(out, b[i], 2);
  appendHex(out, checkSum(b, sizeof modes), kSumDigits);
  return out;
}

bool decodeModes(std::string_view text, termios& into) {
  // The exact length keeps every index below inside the text.
  if (text.size() != 2 * sizeof(termios) + kSumDigits) return false;
  termios t{};
  auto* b = reinterpret_cast<unsigned char*>(&t);
  for (std::size_t i = 0; i < sizeof t; ++i) {
    const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    b[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  // Eight digits of 4 bits fill the 32 bits exactly, so none is shifted out.
  std::uint32_t sum = 0;
  for (char c : text.substr(2 * sizeof t)) {
    const int d = digit(c);
    if (d < 0) return false;
    sum = sum * 16 + static_cast<std::uint32_t>(d);
  }
  if (sum != checkSum(b, sizeof t) || !usable(t)) return false;
  into = t;
  return true;
}

}  // namespace vonk
