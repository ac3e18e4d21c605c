// A small terminal for the renderer's tests: it understands only what the
// renderer may send (CUP, CHA, CUF, SGR colours and blink, ED 2, EL, ECH,
// DECTCEM, DECSCUSR, BEL, UTF-8 text) and records everything else as an
// error, as well as any cell written in the terminal's default colours. As
// a terminal of eight colours it knows bold (SGR 1 / 22, shown bright) and
// refuses the bright colours 90..107; as a terminal of 16 colours it
// refuses bold.
//
// Erasing (ED, EL, ECH) leaves blanks without blink: in the current
// background on a terminal that erases in it (bce), else in the default
// background, which no page holds. Without colour (NO_COLOR) it refuses
// every colour code and keeps a cell as plain, 7 on 0, or in reverse video
// (SGR 7 / 27), 0 on 7; there erasing leaves plain blanks, and erasing in
// reverse video leaves cells no page holds, as terminals differ there.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"

namespace vonk::test {

class AnsiScreen {
 public:
  static constexpr std::uint8_t kUnset = 99;  // a cell no frame has written

  AnsiScreen() { clear(); }

  void apply(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i);
      } else if (b == 0x07) {
        ++bells;
        ++i;
      } else if (b < 0x20 || b == 0x7F) {
        error("control byte " + std::to_string(b));
        ++i;
      } else {
        i = text(bytes, i);
      }
    }
  }

  Cell cell(int r, int c) const { return cells_[r - 1][c - 1]; }

  // The screen looks like the page to a user: the same glyph and background
  // and blink in every cell, and the same foreground wherever there is a
  // glyph. Codes 0, 32 and 255 are all the same blank, which shows none.
  bool shows(const Page& page, std::string* diff = nullptr) const {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const Cell want = page[r][c];
        if (!looksLike(cells_[r][c], want)) {
          if (diff)
            *diff = "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": shows " +
                    describe(cells_[r][c]) + ", wanted " + describe(want);
          return false;
        }
      }
    return true;
  }

  static bool blank(std::uint8_t code) { return code == 0 || code == 32 || code == 255; }
  static bool looksLike(const Cell& shown, const Cell& want) {
    if (blank(shown.ch) && blank(want.ch)) return shown.bg == want.bg && (shown.fg & 16) == (want.fg & 16);
    return shown == want;
  }

  int row = 1, column = 1;
  bool cursorVisible = true;
  int cursorStyle = -1;  // DECSCUSR parameter last set
  int bells = 0;
  bool eightColours = false;
  bool erasesInBackground = false;
  bool noColour = false;
  std::vector<std::string> errors;

 private:
  static std::string describe(const Cell& c) {
    return "{" + std::to_string(c.ch) + "," + std::to_string(c.fg) + "," + std::to_string(c.bg) + "}";
  }
  void error(const std::string& what) { errors.push_back(what); }

  void clear() {
    for (auto& r : cells_)
      for (auto& c : r) c = erased();
  }

  // What an erased cell shows.
  Cell erased() const {
    if (noColour) return reverse_ ? Cell{32, kUnset, kUnset} : Cell{32, 7, 0};
    if (!erasesInBackground || bg_ < 0) return Cell{kUnset, kUnset, kUnset};
    return Cell{32, static_cast<std::uint8_t>(fg_ < 0 ? 7 : fg_ & 15), static_cast<std::uint8_t>(bg_)};
  }

  void erase(int from, int count) {
    for (int c = from; c < from + count && c <= kColumns; ++c) cells_[row - 1][c - 1] = erased();
  }

  std::size_t text(std::string_view s, std::size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    if (i + static_cast<std::size_t>(len) > s.size()) {
      error("cut UTF-8");
      return s.size();
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    int code = cp == U' ' ? 32 : cp437FromCodePoint(cp);
    if (code < 0) error("glyph outside code page 437");
    const auto ch = static_cast<std::uint8_t>(code < 0 ? 0 : code);
    if (noColour) {
      cells_[row - 1][column - 1] = Cell{ch, static_cast<std::uint8_t>((reverse_ ? 0 : 7) + (blink_ ? 16 : 0)),
                                         static_cast<std::uint8_t>(reverse_ ? 7 : 0)};
    } else {
      if (fg_ < 0 || bg_ < 0) error("a cell in the default colours");
      const int fg = fg_ + (bold_ && fg_ < 8 ? 8 : 0);
      cells_[row - 1][column - 1] = Cell{ch, static_cast<std::uint8_t>(fg_ < 0 ? kUnset : fg + (blink_ ? 16 : 0)),
                                         static_cast<std::uint8_t>(bg_ < 0 ? kUnset : bg_)};
    }
    if (column < kColumns) ++column;  // autowrap off: the cursor stays in column 80
    return i + static_cast<std::size_t>(len);
  }

  std::size_t escape(std::string_view s, std::size_t i) {
    if (i + 1 >= s.size() || s[i + 1] != '[') {
      error("escape other than CSI");
      return i + 1;
    }
    std::size_t j = i + 2;
    std::string params;
    while (j < s.size() && static_cast<unsigned char>(s[j]) >= 0x20 && static_cast<unsigned char>(s[j]) <= 0x3F)
      params.push_back(s[j++]);
    if (j >= s.size()) {
      error("cut CSI");
      return s.size();
    }
    csi(params, s[j]);
    return j + 1;
  }

  static std::vector<int> numbers(const std::string& p) {
    std::vector<int> v;
    if (p.empty()) return v;
    int n = 0;
    bool any = false;
    for (char c : p) {
      if (c == ';') {
        v.push_back(any ? n : -1);
        n = 0;
        any = false;
      } else {
        n = n * 10 + (c - '0');
        any = true;
      }
    }
    v.push_back(any ? n : -1);
    return v;
  }

  void csi(const std::string& params, char final) {
    // The colours as a CGA adapter numbers them, from the ANSI index.
    static const int kCgaFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    if (params == "?25" && (final == 'h' || final == 'l')) {
      cursorVisible = final == 'h';
      return;
    }
    if (final == 'q' && params.size() == 2 && params[1] == ' ') {
      cursorStyle = params[0] - '0';
      return;
    }
    if (params.find_first_not_of("0123456789;") != std::string::npos) {
      error("CSI " + params + final);
      return;
    }
    std::vector<int> n = numbers(params);
    auto at = [&](std::size_t k, int dflt) { return k < n.size() && n[k] > 0 ? n[k] : dflt; };
    switch (final) {
      case 'H':
        row = at(0, 1);
        column = at(1, 1);
        break;
      case 'G':
        column = at(0, 1);
        break;
      case 'C':
        column += at(0, 1);
        break;
      case 'J':
        if (at(0, 0) == 2) clear();
        else error("ED other than 2");
        return;
      case 'K':  // EL: to the end of the row
        if (at(0, 0) == 0) erase(column, kColumns);
        else error("EL other than 0");
        return;
      case 'X':  // ECH: n cells from the cursor, which stays
        erase(column, at(0, 1));
        return;
      case 'm':
        if (n.empty()) n.push_back(0);
        for (int p : n) {
          if (p == 0) { fg_ = bg_ = -1; blink_ = bold_ = reverse_ = false; }
          else if (noColour && p != 5 && p != 25 && p != 7 && p != 27) error("SGR " + std::to_string(p) + " without colour");
          else if (!noColour && (p == 7 || p == 27)) error("reverse video in colour");
          else if (p == 7) reverse_ = true;
          else if (p == 27) reverse_ = false;
          else if ((p == 1 || p == 22) && !eightColours) error("bold on a terminal of 16 colours");
          else if (p >= 90 && eightColours) error("SGR " + std::to_string(p) + " on a terminal of 8 colours");
          else if (p == 1) bold_ = true;
          else if (p == 22) bold_ = false;
          else if (p == 5) blink_ = true;
          else if (p == 25) blink_ = false;
          else if (p >= 30 && p <= 37) fg_ = kCgaFromAnsi[p - 30];
          else if (p >= 90 && p <= 97) fg_ = 8 + kCgaFromAnsi[p - 90];
          else if (p >= 40 && p <= 47) bg_ = kCgaFromAnsi[p - 40];
          else if (p >= 100 && p <= 107) bg_ = 8 + kCgaFromAnsi[p - 100];
          else error("SGR " + std::to_string(p));
        }
        return;
      default:
        error(std::string("CSI final ") + final);
        return;
    }
    if (row < 1 || row > kRows || column < 1 || column > kColumns) error("cursor outside 80 x 25");
  }

  Page cells_{};
  int fg_ = -1, bg_ = -1;
  bool blink_ = false;
  bool bold_ = false;
  bool reverse_ = false;
};

}  // namespace vonk::test
