// A terminal of 80 x 25 that interprets what the programs send, for the
// renderer's tests and for the session benchmark. One parser and one
// screen, in two modes:
//
// - strict (the default): the renderer's own terminal. It understands only
//   what the renderer may send (CUP, CHA, CUF, SGR colours and blink, ED 2,
//   EL, ECH, DECTCEM, DECSCUSR, BEL, UTF-8 text in code page 437), does not
//   wrap at column 80, and records everything else as an error, as well as
//   any cell written in the terminal's default colours and any sequence cut
//   off at the end of what `apply` is given. As a terminal of eight colours
//   it knows bold (SGR 1 / 22, shown bright) and refuses the bright colours
//   90..107; as a terminal of 16 colours it refuses bold. Without colour
//   (NO_COLOR) it refuses every colour code and knows reverse video (SGR 7 /
//   27) instead.
// - tolerant: xterm over a whole session. It also follows the alternate
//   screen (?1049, saving and restoring the cursor), autowrap (?7, on at first), CR, LF, BS, CUU, CUD, CUB,
//   VPA, HVP and SGR 39 / 49, passes over two-byte escapes, and records no
//   errors.
//
// Both act on everything they understand, so that a strict error does not
// hide a second fault behind a screen that went wrong. `feed` takes input
// as it comes from a terminal, a sequence split between two reads waiting
// for its rest; `observer` sees every token once it has acted, with its
// kind, bytes and parameters.
//
// Each cell keeps what the terminal knows of it: the glyph as sent and the
// pen it was written or erased in. `cell` shows it as the program's screen
// model would hold it. Erasing (ED, EL, ECH, entering the alternate screen)
// leaves blanks without blink in the current pen: there `cell` shows the
// current background on a terminal that erases in it (bce), else the
// default background, which no page holds. Without colour it shows a cell
// as plain, 7 on 0, or in reverse video, 0 on 7; there erasing leaves plain
// blanks, and erasing in reverse video leaves cells no page holds, as
// terminals differ there.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"

namespace vonk::test {

// What the terminal holds in one cell.
struct TerminalCell {
  enum class Mark : std::uint8_t { untouched, written, erased };
  std::array<char, 4> utf8{' '};
  std::uint8_t length = 1;
  std::int16_t code = 32;        // in code page 437; -1 for a glyph outside it
  std::int8_t fg = -1, bg = -1;  // ANSI colours 0..15; -1 the terminal's default
  bool blink = false, bold = false, reverse = false;
  Mark mark = Mark::untouched;
  std::string_view glyph() const { return {utf8.data(), length}; }
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};
using TerminalScreen = std::array<std::array<TerminalCell, kColumns>, kRows>;

// One token of the input: a glyph, a control byte, an escape sequence.
struct TerminalToken {
  // control: the control bytes, and the escapes and CSIs that are none of the others
  enum class Kind { glyph, sgr, move, erase, mode, control };
  Kind kind;
  std::string_view bytes;        // as received
  char final = 0;                // of a control sequence (CSI); 0 for the others
  std::string_view params;       // of a CSI, as received, with its private marker: "?1049", "0;97;44"
  std::span<const int> numbers;  // its parameters; -1 for one left out
  int row = 1, column = 1;       // the cursor before it; for a glyph, the cell it went to
  int ignored = 0;               // its parts the terminal did not interpret
  int arg(std::size_t i, int dflt) const { return i < numbers.size() && numbers[i] > 0 ? numbers[i] : dflt; }
};

class AnsiScreen {
 public:
  enum class Mode { strict, tolerant };
  using Token = TerminalToken;
  static constexpr std::uint8_t kUnset = 99;  // in `cell`: a colour or glyph no frame has set

  explicit AnsiScreen(Mode mode = Mode::strict) : mode_(mode), autowrap_(mode == Mode::tolerant) {}

  // All of some output: a sequence cut off at its end is an error, and
  // dropped.
  void apply(std::string_view bytes) {
    feed(bytes);
    if (pending_.empty()) return;
    error(pending_[0] == '\x1b' ? "cut escape sequence" : "cut UTF-8");
    pending_.clear();
  }

  // Output as it comes: a sequence cut off at its end waits for the rest.
  void feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t at = 0;
    while (at < pending_.size()) {
      const std::size_t used = step(at);
      if (used == 0) break;
      at += used;
    }
    pending_.erase(0, at);
  }

  // The cell as a page of the program holds it (see the top of the file).
  Cell cell(int r, int c) const { return modelOf(screen()[r - 1][c - 1]); }
  const TerminalScreen& screen() const { return alternate_ ? alt_ : normal_; }
  // A row's glyphs as UTF-8 text.
  std::string text(int r) const {
    std::string s;
    for (const TerminalCell& c : screen()[r - 1]) s += c.glyph();
    return s;
  }

  // The screen looks like the page to a user: the same glyph and background
  // and blink in every cell, and the same foreground wherever there is a
  // glyph. Codes 0, 32 and 255 are all the same blank, which shows none.
  bool shows(const Page& page, std::string* diff = nullptr) const {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const Cell shown = cell(r + 1, c + 1);
        const Cell want = page[r][c];
        if (!looksLike(shown, want)) {
          if (diff)
            *diff = "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + ": shows " +
                    describe(shown) + ", wanted " + describe(want);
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
  std::vector<std::string> errors;  // strict mode only
  std::function<void(const Token&)> observer;

 private:
  static std::string describe(const Cell& c) {
    return "{" + std::to_string(c.ch) + "," + std::to_string(c.fg) + "," + std::to_string(c.bg) + "}";
  }
  void error(const std::string& what) {
    if (mode_ == Mode::strict) errors.push_back(what);
  }
  // ANSI and CGA number the colours with the red and blue bits swapped.
  static std::uint8_t cga(int ansi) {
    return static_cast<std::uint8_t>((ansi & 10) | ((ansi & 1) << 2) | ((ansi & 4) >> 2));
  }

  Cell modelOf(const TerminalCell& t) const {
    const Cell none{kUnset, kUnset, kUnset};
    const auto ch = static_cast<std::uint8_t>(t.code < 0 ? 0 : t.code);
    if (t.mark == TerminalCell::Mark::untouched) return none;
    if (t.mark == TerminalCell::Mark::erased) {
      if (noColour) return t.reverse ? Cell{32, kUnset, kUnset} : Cell{32, 7, 0};
      if (!erasesInBackground || t.bg < 0) return none;
      return Cell{32, static_cast<std::uint8_t>(t.fg < 0 ? 7 : cga(t.fg)), cga(t.bg)};
    }
    const int blink = t.blink ? 16 : 0;
    if (noColour)
      return Cell{ch, static_cast<std::uint8_t>((t.reverse ? 0 : 7) + blink),
                  static_cast<std::uint8_t>(t.reverse ? 7 : 0)};
    const int fg = t.fg < 0 ? kUnset : cga(t.fg) + (t.bold && cga(t.fg) < 8 ? 8 : 0) + blink;
    return Cell{ch, static_cast<std::uint8_t>(fg), t.bg < 0 ? kUnset : cga(t.bg)};
  }

  TerminalScreen& current() { return alternate_ ? alt_ : normal_; }

  TerminalCell erased() const {
    TerminalCell c;
    c.fg = static_cast<std::int8_t>(fg_), c.bg = static_cast<std::int8_t>(bg_), c.reverse = reverse_;
    c.mark = TerminalCell::Mark::erased;
    return c;
  }
  void clear(TerminalScreen& s) {
    for (auto& r : s) r.fill(erased());
  }
  // `count` cells of the cursor's row from the cursor, which stays.
  void erase(int count) {
    for (int c = column; c < column + count && c <= kColumns; ++c) current()[row - 1][c - 1] = erased();
  }

  void emit(const Token& t) {
    if (observer) observer(t);
  }

  // Acts on the token at `at`; its length, or 0 while it is not complete.
  std::size_t step(std::size_t at) {
    const std::string_view s = pending_;
    const auto u = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = u(at);
    Token t{Token::Kind::control, {}, 0, {}, {}, row, column, 0};
    if (b == 0x1B) {
      if (at + 1 >= s.size()) return 0;
      if (s[at + 1] != '[') {
        // ESC 7, ESC =, ...; ESC ( B and its kind take three bytes.
        const std::size_t len = std::string_view("()*+").find(s[at + 1]) != std::string_view::npos ? 3 : 2;
        if (at + len > s.size()) return 0;
        error("escape other than CSI");
        t.bytes = s.substr(at, len);
        t.ignored = 1;
        emit(t);
        return len;
      }
      std::size_t i = at + 2;
      while (i < s.size() && u(i) >= 0x30 && u(i) <= 0x3F) ++i;  // parameters
      const std::size_t inter = i;
      while (i < s.size() && u(i) >= 0x20 && u(i) <= 0x2F) ++i;  // intermediates
      if (i >= s.size()) return 0;
      t.bytes = s.substr(at, i + 1 - at);
      t.params = s.substr(at + 2, inter - at - 2);
      t.final = s[i];
      csi(t, s.substr(inter, i - inter));
      emit(t);
      return t.bytes.size();
    }
    if (b < 0x20 || b == 0x7F) {
      t.bytes = s.substr(at, 1);
      control(t, b);
      emit(t);
      return 1;
    }
    const std::size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (at + len > s.size()) return 0;
    t.kind = Token::Kind::glyph;
    t.bytes = s.substr(at, len);
    glyph(t);
    emit(t);
    return len;
  }

  void control(Token& t, unsigned char b) {
    if (b == 0x07) {
      ++bells;
      return;
    }
    error("control byte " + std::to_string(b));
    if (b != '\r' && b != '\n' && b != '\b') {
      t.ignored = 1;
      return;
    }
    wrapPending_ = false;
    if (b == '\r') column = 1;
    else if (b == '\n') row = std::min(row + 1, kRows);
    else column = std::max(column - 1, 1);
  }

  static int codeOf(std::string_view g) {
    const auto b = static_cast<unsigned char>(g[0]);
    if (g.size() == 1) return b < 0x80 ? b : -1;
    if ((b & 0xC0) != 0xC0) return -1;
    char32_t cp = b & (0x7Fu >> g.size());
    for (std::size_t k = 1; k < g.size(); ++k) {
      const auto x = static_cast<unsigned char>(g[k]);
      if ((x & 0xC0) != 0x80) return -1;
      cp = (cp << 6) | (x & 0x3Fu);
    }
    return cp437FromCodePoint(cp);
  }

  void glyph(Token& t) {
    if (wrapPending_) {
      column = 1;
      row = std::min(row + 1, kRows);
      wrapPending_ = false;
    }
    t.row = row, t.column = column;
    TerminalCell c;
    std::copy(t.bytes.begin(), t.bytes.end(), c.utf8.begin());
    c.length = static_cast<std::uint8_t>(t.bytes.size());
    c.code = static_cast<std::int16_t>(t.bytes == " " ? 32 : codeOf(t.bytes));
    if (c.code < 0) error("glyph outside code page 437");
    if (!noColour && (fg_ < 0 || bg_ < 0)) error("a cell in the default colours");
    c.fg = static_cast<std::int8_t>(fg_), c.bg = static_cast<std::int8_t>(bg_);
    c.blink = blink_, c.bold = bold_, c.reverse = reverse_;
    c.mark = TerminalCell::Mark::written;
    current()[row - 1][column - 1] = c;
    if (column < kColumns) ++column;
    else if (autowrap_) wrapPending_ = true;
  }

  void csi(Token& t, std::string_view inter) {
    const std::string_view p = t.params;
    const char marker = !p.empty() && std::string_view("<=>?").find(p[0]) != std::string_view::npos ? p[0] : 0;
    numbers_.clear();
    if (!p.empty()) {
      int n = -1;
      for (char ch : p.substr(marker ? 1 : 0)) {
        if (ch == ';') numbers_.push_back(n), n = -1;
        else if (ch >= '0' && ch <= '9') n = std::min((n < 0 ? 0 : n) * 10 + (ch - '0'), 99999);
      }
      numbers_.push_back(n);
    }
    t.numbers = numbers_;
    wrapPending_ = false;
    if (marker == '?' || !inter.empty()) {
      t.kind = Token::Kind::mode;
      mode(t, marker, inter);
      return;
    }
    if (marker || p.find_first_not_of("0123456789;") != std::string_view::npos) {
      error("CSI " + std::string(t.bytes.substr(2)));
      t.ignored = 1;
      return;
    }
    switch (t.final) {
      case 'm':
        t.kind = Token::Kind::sgr;
        sgr(t);
        return;
      case 'H': case 'f': case 'G': case 'C': case 'A': case 'B': case 'D': case 'd':
        t.kind = Token::Kind::move;
        move(t);
        return;
      case 'J': case 'K': case 'X':
        t.kind = Token::Kind::erase;
        if (t.final == 'J' && t.arg(0, 0) == 2) clear(current());
        else if (t.final == 'K' && t.arg(0, 0) == 0) erase(kColumns);
        else if (t.final == 'X') erase(t.arg(0, 1));
        else {
          error(t.final == 'J' ? "ED other than 2" : "EL other than 0");
          t.ignored = 1;
        }
        return;
      default:
        error(std::string("CSI final ") + t.final);
        t.ignored = 1;
        return;
    }
  }

  void mode(Token& t, char marker, std::string_view inter) {
    const auto refuse = [&] { error("CSI " + std::string(t.bytes.substr(2))); };
    if (marker == 0 && inter == " " && t.final == 'q' && t.params.size() == 1) {
      cursorStyle = t.params[0] - '0';
      return;
    }
    if (marker != '?' || !inter.empty() || (t.final != 'h' && t.final != 'l') || t.numbers.empty()) {
      refuse();
      t.ignored = 1;
      return;
    }
    const bool on = t.final == 'h';
    for (int m : t.numbers) {
      if (m == 25) {
        cursorVisible = on;
        continue;
      }
      refuse();
      if (m == 7) autowrap_ = on;
      else if (m == 1049 && on != alternate_) {
        // As xterm does: the cursor and pen are saved on the way in and
        // restored on the way out, and the alternate screen starts erased.
        if (on) saved_ = {row, column, fg_, bg_, blink_, bold_, reverse_};
        else std::tie(row, column, fg_, bg_, blink_, bold_, reverse_) = saved_;
        alternate_ = on;
        if (on) clear(alt_);
      } else if (m != 1049) {
        ++t.ignored;
      }
    }
  }

  void move(Token& t) {
    const int r = t.arg(0, 1), c = t.final == 'H' || t.final == 'f' ? t.arg(1, 1) : t.arg(0, 1);
    switch (t.final) {
      case 'H': case 'f': row = r, column = c; break;
      case 'G': column = c; break;
      case 'C': column += c; break;
      case 'A': row -= r; break;
      case 'B': row += r; break;
      case 'D': column -= c; break;
      case 'd': row = r; break;
      default: break;
    }
    if (std::string_view("HGC").find(t.final) == std::string_view::npos) error(std::string("CSI final ") + t.final);
    else if (row < 1 || row > kRows || column < 1 || column > kColumns) error("cursor outside 80 x 25");
    row = std::clamp(row, 1, kRows), column = std::clamp(column, 1, kColumns);
  }

  void sgr(Token& t) {
    static const int kReset[] = {0};
    for (int v : t.numbers.empty() ? std::span<const int>(kReset) : t.numbers) {
      if (!pen(v)) {
        error("SGR " + std::to_string(v));
        ++t.ignored;
      } else if (v < 0) {
        error("SGR with a parameter left out");
      } else if (noColour) {
        if (v != 0 && v != 5 && v != 25 && v != 7 && v != 27) error("SGR " + std::to_string(v) + " without colour");
      } else if (v == 7 || v == 27) {
        error("reverse video in colour");
      } else if ((v == 1 || v == 22) && !eightColours) {
        error("bold on a terminal of 16 colours");
      } else if (v >= 90 && eightColours) {
        error("SGR " + std::to_string(v) + " on a terminal of 8 colours");
      } else if (v == 39 || v == 49) {
        error("SGR " + std::to_string(v));
      }
    }
  }

  // Sets the pen from one SGR parameter (one left out resets it, as 0
  // does); false for one the terminal does not know.
  bool pen(int v) {
    if (v <= 0) fg_ = bg_ = -1, blink_ = bold_ = reverse_ = false;
    else if (v == 1 || v == 22) bold_ = v == 1;
    else if (v == 5 || v == 25) blink_ = v == 5;
    else if (v == 7 || v == 27) reverse_ = v == 7;
    else if (v >= 30 && v <= 37) fg_ = v - 30;
    else if (v >= 90 && v <= 97) fg_ = v - 90 + 8;
    else if (v >= 40 && v <= 47) bg_ = v - 40;
    else if (v >= 100 && v <= 107) bg_ = v - 100 + 8;
    else if (v == 39) fg_ = -1;
    else if (v == 49) bg_ = -1;
    else return false;
    return true;
  }

  Mode mode_;
  TerminalScreen normal_{}, alt_{};
  bool alternate_ = false, autowrap_, wrapPending_ = false;
  int fg_ = -1, bg_ = -1;
  bool blink_ = false, bold_ = false, reverse_ = false;
  std::tuple<int, int, int, int, bool, bool, bool> saved_{1, 1, -1, -1, false, false, false};
  std::string pending_;
  std::vector<int> numbers_;
};

}  // namespace vonk::test
