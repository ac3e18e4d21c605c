// The tests' terminal itself: what its strict mode refuses, and what its
// tolerant mode follows and reports over a whole session.
#include "support/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vonk::test {
namespace {

TEST(AnsiScreen, StrictModeRefusesWhatTheRendererMayNotSend) {
  struct Case {
    const char* bytes;
    bool eight, noColour;
    bool refused;
  };
  const Case cases[] = {
      {"\x1b[0;97;44mA\x1b[5;80H\x1b[3G\x1b[2C\x1b[2J\x1b[K\x1b[4X\x1b[?25l\x1b[3 q\x07", false, false, false},
      {"\x1b[0;37;44;1mA\x1b[22m", true, false, false},
      {"\x1b[0;7mA\x1b[27;5mB", false, true, false},
      {"\x1b[0mA", false, false, true},                  // default colours
      {"\x1b[0;97;44m\xE2\x82\xAC", false, false, true},  // the euro sign: outside code page 437
      {"\x1b[0;97;44m\xE2\x94", false, false, true},      // UTF-8 cut off
      {"\x1b[0;97;44m\x80", false, false, true},          // a stray continuation byte
      {"\x1b[2", false, false, true},                     // CSI cut off
      {"\r", false, false, true},
      {"\n", false, false, true},
      {"\x1b" "7", false, false, true},
      {"\x1b[?1049h", false, false, true},
      {"\x1b[?7l", false, false, true},
      {"\x1b[>c", false, false, true},
      {"\x1b[3;4f", false, false, true},
      {"\x1b[2A", false, false, true},
      {"\x1b[26;1H", false, false, true},
      {"\x1b[75G\x1b[9C", false, false, true},
      {"\x1b[1J", false, false, true},
      {"\x1b[2K", false, false, true},
      {"\x1b[39m", false, false, true},
      {"\x1b[;44m", false, false, true},
      {"\x1b[4m", false, false, true},
      {"\x1b[1m", false, false, true},    // bold on 16 colours
      {"\x1b[91m", true, false, true},    // bright on 8 colours
      {"\x1b[7m", false, false, true},    // reverse video in colour
      {"\x1b[31m", false, true, true},    // colour without colour
      {"\x1b[1m", true, true, true},
  };
  for (const Case& c : cases) {
    AnsiScreen term;
    term.eightColours = c.eight;
    term.noColour = c.noColour;
    term.apply(c.bytes);
    EXPECT_EQ(!term.errors.empty(), c.refused) << testing::PrintToString(std::string(c.bytes));
  }
}

// An erased cell shows the background the renderer may count on: the
// current one only where the terminal erases in it.
TEST(AnsiScreen, ErasedCellsShowOnlyWhatTheTerminalPromises) {
  constexpr std::uint8_t U = AnsiScreen::kUnset;
  struct Case {
    const char* pen;
    bool bce, noColour;
    Cell erased, written;  // column 1 after EL, column 80 after a blinking 'x'
  };
  const Case cases[] = {
      {"0;93;44", true, false, {32, 14, 1}, {'x', 14 + 16, 1}},
      {"0;93;44", false, false, {U, U, U}, {'x', 14 + 16, 1}},
      {"0", true, false, {U, U, U}, {'x', U, U}},
      {"0", true, true, {32, 7, 0}, {'x', 7 + 16, 0}},
      {"0;7", true, true, {32, U, U}, {'x', 0 + 16, 7}},
  };
  for (const Case& c : cases) {
    AnsiScreen term;
    term.erasesInBackground = c.bce;
    term.noColour = c.noColour;
    term.apply("\x1b[2;1H\x1b[" + std::string(c.pen) + "m\x1b[K\x1b[5m\x1b[2;80Hx");
    EXPECT_EQ(term.cell(2, 1), c.erased) << c.pen << " bce " << c.bce;
    EXPECT_EQ(term.cell(2, 80), c.written) << c.pen << " bce " << c.bce;
    EXPECT_EQ(term.cell(1, 1), (Cell{U, U, U})) << "a cell no frame has written";
  }
}

// A whole session's output: the alternate screen and back, autowrap on at
// first and then off, CR LF and BS, an escape the terminal passes over.
const std::string kSession =
    "\x1b[?1049h\x1b[0;97;44m\x1b[2J\x1b[25;79HAB" "C\x1b[?7l\x1b[1;79HXYZ\x1b[31;42m\x1b[2;1Hq\bp"
    "\x1b(B\x1b[?1049l" "ab\r\ncd\xE2\x94\x80\x1b[6n";

TEST(AnsiScreen, TolerantModeFollowsASession) {
  AnsiScreen term(AnsiScreen::Mode::tolerant);
  term.apply("old");
  term.feed(kSession.substr(0, kSession.find("\x1b[?1049l")));
  EXPECT_EQ(term.text(25).substr(78), "AB") << "the alternate screen";
  EXPECT_EQ(term.text(25).substr(0, 1), "C") << "C wrapped to column 1 of the same last row: no scrolling";
  EXPECT_EQ(term.text(1).substr(78), "XZ") << "without autowrap Z overwrites column 80";
  EXPECT_EQ(term.text(2).substr(0, 1), "p");
  EXPECT_EQ(term.screen()[1][0].fg, 1);
  EXPECT_EQ(term.screen()[1][0].bg, 2);
  EXPECT_EQ(term.screen()[2][0].bg, 4) << "ED erases in the current background";
  term.feed(kSession.substr(kSession.find("\x1b[?1049l")));
  EXPECT_EQ(term.text(1).substr(0, 5), "oldab") << "the normal screen and cursor as they were left";
  EXPECT_EQ(term.text(2).substr(0, 6), "cd\xE2\x94\x80 ");
  EXPECT_EQ(term.row, 2);
  EXPECT_EQ(term.column, 4);
  EXPECT_TRUE(term.errors.empty());
}

// A token as the observer saw it.
struct Seen {
  AnsiScreen::Token::Kind kind;
  std::string bytes, params;
  std::vector<int> numbers;
  int row, column, ignored;
  bool operator==(const Seen&) const = default;
  friend void PrintTo(const Seen& s, std::ostream* os) {
    *os << static_cast<int>(s.kind) << " " << testing::PrintToString(s.bytes) << " [" << s.params << "] at "
        << s.row << "," << s.column << " ignored " << s.ignored;
  }
};

// What the observer sees does not depend on where reads cut the bytes.
TEST(AnsiScreen, TokensAreTheSameWhereverTheInputIsCut) {
  const auto run = [](std::size_t cut, std::vector<Seen>& seen) {
    AnsiScreen term(AnsiScreen::Mode::tolerant);
    term.observer = [&](const AnsiScreen::Token& t) {
      seen.push_back({t.kind, std::string(t.bytes), std::string(t.params),
                      std::vector<int>(t.numbers.begin(), t.numbers.end()), t.row, t.column, t.ignored});
    };
    term.feed(kSession.substr(0, cut));
    term.feed(kSession.substr(cut));
    return term.screen();
  };
  std::vector<Seen> whole;
  const TerminalScreen shown = run(0, whole);
  using K = AnsiScreen::Token::Kind;
  ASSERT_GE(whole.size(), 8u);
  EXPECT_EQ(whole[0], (Seen{K::mode, "\x1b[?1049h", "?1049", {1049}, 1, 1, 0}));
  EXPECT_EQ(whole[1], (Seen{K::sgr, "\x1b[0;97;44m", "0;97;44", {0, 97, 44}, 1, 1, 0}));
  EXPECT_EQ(whole[4], (Seen{K::glyph, "A", "", {}, 25, 79, 0}));
  EXPECT_EQ(whole[6], (Seen{K::glyph, "C", "", {}, 25, 1, 0})) << "where the wrapped glyph went";
  const auto find = [&](const std::string& bytes) {
    for (const Seen& s : whole)
      if (s.bytes == bytes) return s;
    return Seen{};
  };
  EXPECT_EQ(find("\x1b(B"), (Seen{K::control, "\x1b(B", "", {}, 2, 2, 1}));
  EXPECT_EQ(find("\x1b[6n"), (Seen{K::control, "\x1b[6n", "6", {6}, 2, 4, 1}));
  EXPECT_EQ(find("\b"), (Seen{K::control, "\b", "", {}, 2, 2, 0}));
  EXPECT_EQ(find("\xE2\x94\x80"), (Seen{K::glyph, "\xE2\x94\x80", "", {}, 2, 3, 0}));
  for (std::size_t cut = 1; cut < kSession.size(); ++cut) {
    std::vector<Seen> split;
    ASSERT_TRUE(run(cut, split) == shown) << "cut at " << cut;
    ASSERT_TRUE(split == whole) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace vonk::test
