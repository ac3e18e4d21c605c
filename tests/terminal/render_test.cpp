#include "console/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <set>
#include <string>

#include "support/ansi_screen.h"
#include "console/cp437.h"

namespace vonk {
namespace {

using test::AnsiScreen;

Page filled(Cell c) {
  Page p;
  for (auto& r : p) r.fill(c);
  return p;
}

void expectShows(const AnsiScreen& term, const Page& page) {
  std::string diff;
  EXPECT_TRUE(term.shows(page, &diff)) << diff;
  for (const std::string& e : term.errors) ADD_FAILURE() << "terminal saw: " << e;
}

TEST(Renderer, AllColourPairsAndTheBottomRightCell) {
  // 512 cells, one for each foreground 0..31 on each background 0..15, then
  // the same pairs shifted by one, so that every cell changes colour.
  Page first = filled(Cell{'.', 7, 1});
  Page second = first;
  for (int i = 0; i < 512; ++i) {
    int r = i / kColumns, c = i % kColumns;
    first[r][c] = Cell{static_cast<std::uint8_t>(1 + i % 255), static_cast<std::uint8_t>(i % 32),
                       static_cast<std::uint8_t>(i / 32)};
    int j = (i + 1) % 512;
    second[r][c] = Cell{static_cast<std::uint8_t>(255 - i % 255), static_cast<std::uint8_t>(j % 32),
                        static_cast<std::uint8_t>(j / 32)};
  }
  first[kRows - 1][kColumns - 1] = Cell{0xDB, 14, 4};
  second[kRows - 1][kColumns - 1] = Cell{'Z', 31, 15};
  CursorLook cursor{kRows, kColumns, true, false};

  Renderer renderer;
  AnsiScreen term;
  std::string out;
  renderer.render(first, cursor, 0, out);
  term.apply(out);
  expectShows(term, first);
  EXPECT_EQ(out.find('\n'), std::string::npos) << "a line feed could scroll the screen";

  out.clear();
  renderer.render(second, cursor, 0, out);
  term.apply(out);
  expectShows(term, second);
  EXPECT_EQ(term.row, kRows);
  EXPECT_EQ(term.column, kColumns);
}

// What a terminal with these options shows for a page: ASCII stand-ins,
// with eight colours the base colour of a bright background (a bright
// foreground shows as bold, which the test terminal counts as bright), and
// without colour plain or reverse video.
Page shownAs(const Page& page, const DisplayOptions& options) {
  Page p = page;
  for (auto& row : p)
    for (Cell& c : row) {
      if (options.ascii) c.ch = static_cast<std::uint8_t>(asciiStandIn(c.ch));
      if (options.eightColours) c.bg &= 7;
      if (options.noColour) {
        const bool reverse = showsReversed(c.fg, c.bg);
        c = Cell{c.ch, static_cast<std::uint8_t>((reverse ? 0 : 7) | (c.fg & 16)), static_cast<std::uint8_t>(reverse ? 7 : 0)};
      }
    }
  return p;
}

// A test terminal that is what the options say of it.
AnsiScreen terminalFor(const DisplayOptions& options) {
  AnsiScreen term;
  term.eightColours = options.eightColours;
  term.erasesInBackground = options.backgroundErase;
  term.noColour = options.noColour;
  return term;
}

std::string describe(const DisplayOptions& o) {
  return std::string(o.ascii ? "ascii" : "utf-8") +
         (o.noColour ? ", no colour" : o.eightColours ? ", 8 colours" : ", 16 colours") +
         (o.backgroundErase ? ", bce" : "") + (o.eraseCharacters ? ", ech" : "");
}

TEST(Renderer, RandomFramesEndEqualToOneFullRedraw) {
  // {ascii, eight colours, no colour, bce, ech}
  for (DisplayOptions options : {DisplayOptions{false, false}, DisplayOptions{true, false},
                                 DisplayOptions{false, true}, DisplayOptions{true, true},
                                 DisplayOptions{false, false, false, true, true},
                                 DisplayOptions{false, true, false, true, false},
                                 DisplayOptions{false, false, true, false, false},
                                 DisplayOptions{true, false, true, false, true}}) {
    SCOPED_TRACE(describe(options));
    std::mt19937 gen(77);
    auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    Page page = filled(Cell{' ', 7, 1});
    CursorLook cursor;
    Renderer renderer;
    renderer.setOptions(options);
    AnsiScreen term = terminalFor(options);
    std::string all;
    for (int frame = 0; frame < 300; ++frame) {
      // A few runs of text in one colour, as the programs write them, with
      // plenty of blanks (codes 0, 32, 255); and runs that only recolour
      // the foreground of what is there, blanks included.
      auto code = [&] {
        static constexpr std::uint8_t kBlanks[] = {0, 32, 255};
        return pick(2) == 0 ? kBlanks[pick(3)] : static_cast<std::uint8_t>(pick(256));
      };
      // Now and then a row cleared from some column on, or a long stretch
      // of blanks in one colour, as the screens clear their windows.
      if (pick(3) == 0) {
        const int r = pick(kRows), c = pick(kColumns);
        const int end = pick(2) == 0 ? kColumns : std::min(kColumns, c + 5 + pick(20));
        const Cell blank{pick(2) == 0 ? std::uint8_t{32} : std::uint8_t{0}, static_cast<std::uint8_t>(pick(32)),
                         static_cast<std::uint8_t>(pick(3))};
        for (int k = c; k < end; ++k) page[r][k] = blank;
      }
      for (int runs = pick(5); runs > 0; --runs) {
        int r = pick(kRows), c = pick(kColumns), len = 1 + pick(30);
        const bool recolour = pick(4) == 0;
        Cell cell{code(), static_cast<std::uint8_t>(pick(32)), static_cast<std::uint8_t>(pick(16))};
        for (int k = 0; k < len && c + k < kColumns; ++k) {
          if (recolour) {
            page[r][c + k].fg = cell.fg;
            continue;
          }
          page[r][c + k] = cell;
          if (pick(3) == 0) cell.ch = code();
          if (pick(5) == 0) cell.fg = static_cast<std::uint8_t>(pick(32));
        }
      }
      cursor = CursorLook{1 + pick(kRows), 1 + pick(kColumns), pick(4) != 0, pick(2) == 0};
      if (frame % 97 == 50) renderer.invalidate();  // a resume or a resize
      std::string out;
      renderer.render(page, cursor, 0, out);
      term.apply(out);
      all += out;
      std::string diff;
      ASSERT_TRUE(term.shows(shownAs(page, options), &diff)) << "after frame " << frame << ": " << diff;
      ASSERT_EQ(term.cursorVisible, cursor.visible);
      if (cursor.visible) {
        ASSERT_EQ(term.row, cursor.row);
        ASSERT_EQ(term.column, cursor.column);
        ASSERT_EQ(term.cursorStyle, cursor.block ? 1 : 3);
      }
    }
    for (const std::string& e : term.errors) ADD_FAILURE() << "terminal saw: " << e;
    if (options.ascii) {
      EXPECT_EQ(std::count_if(all.begin(), all.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }), 0);
    }
    Renderer fresh;
    fresh.setOptions(options);
    AnsiScreen whole = terminalFor(options);
    std::string out;
    fresh.render(page, cursor, 0, out);
    whole.apply(out);
    expectShows(whole, shownAs(page, options));
  }
}

TEST(Renderer, AsciiStandInsKeepEveryScreenLegible) {
  // Every code has a printable stand-in; printable ASCII stands for itself.
  for (int c = 0; c < 256; ++c) {
    const char s = asciiStandIn(c);
    EXPECT_TRUE(s >= 32 && s <= 126) << "code " << c;
    if (c >= 32 && c <= 126) {
      EXPECT_EQ(s, c);
    }
  }
  const std::pair<int, char> cases[] = {
      {201, '+'}, {187, '+'}, {200, '+'}, {188, '+'}, {205, '-'}, {186, '|'},  // double box
      {218, '+'}, {191, '+'}, {192, '+'}, {217, '+'}, {196, '-'}, {179, '|'},  // single box
      {197, '+'}, {206, '+'}, {195, '+'}, {185, '+'},                          // crossings, tees
      {24, '^'}, {25, 'v'}, {26, '>'}, {27, '<'},                              // arrows
      {176, '#'}, {177, '#'}, {178, '#'}, {219, '#'}, {220, '#'}, {223, '#'},  // shades, blocks
      {128, 'C'}, {130, 'e'}, {133, 'a'}, {142, 'A'}, {144, 'E'}, {148, 'o'},  // accents
      {154, 'U'}, {160, 'a'}, {163, 'u'}, {164, 'n'}, {165, 'N'},
      {0, ' '}, {255, ' '}, {1, '?'}, {127, '?'}, {156, '?'}, {227, '?'}, {236, '?'},
  };
  for (auto [code, want] : cases) EXPECT_EQ(asciiStandIn(code), want) << "code " << code;

  // The option screen's title box as an ASCII terminal shows it.
  Page page = filled(Cell{' ', 7, 1});
  const std::string top = "\xC9" + std::string(29, '\xCD') + "\xBB";
  const std::string middle = "\xBA        OPTION SCREEN        \xBA";
  for (std::size_t k = 0; k < top.size(); ++k) {
    page[2][24 + k] = Cell{static_cast<std::uint8_t>(top[k]), 7, 0};
    page[4][24 + k] = Cell{static_cast<std::uint8_t>(middle[k]), 7, 0};
  }
  Renderer renderer;
  renderer.setOptions(DisplayOptions{true, false});
  std::string out;
  renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
  EXPECT_NE(out.find("+" + std::string(29, '-') + "+"), std::string::npos);
  EXPECT_NE(out.find("|        OPTION SCREEN        |"), std::string::npos);
}

TEST(Renderer, EightColoursShowBrightForegroundsAsBoldAndNeverSendBrightCodes) {
  Renderer renderer;
  renderer.setOptions(DisplayOptions{false, true});
  Page page = filled(Cell{' ', 7, 1});
  page[0][0] = Cell{'x', 14, 4};   // yellow on red: bold brown
  page[0][1] = Cell{'y', 6, 4};    // brown on red: bold off, the colour stays
  page[0][2] = Cell{'z', 15, 12};  // bright white on bright red: bold white on red
  page[0][3] = Cell{'w', 16 + 9, 1};  // blinking bright blue
  std::string out;
  renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
  EXPECT_NE(out.find("\x1b[1;33;41mx\x1b[22my\x1b[1;37mz"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[34;44;5mw"), std::string::npos) << out;
  AnsiScreen term;
  term.eightColours = true;
  term.apply(out);
  expectShows(term, shownAs(page, DisplayOptions{false, true}));
}

TEST(Renderer, ChangedCellsCountsWhatTheTerminalDoesNotShow) {
  Renderer renderer;
  Page page = filled(Cell{' ', 7, 1});
  EXPECT_EQ(renderer.changedCells(page), kRows * kColumns) << "nothing known yet";
  std::string out;
  renderer.render(page, CursorLook{}, 0, out);
  EXPECT_EQ(renderer.changedCells(page), 0);
  page[3][4].ch = 'A';
  page[24][79].bg = 2;
  EXPECT_EQ(renderer.changedCells(page), 2);
}

TEST(Renderer, SendsOnlyWhatChanged) {
  Page page = filled(Cell{' ', 7, 1});
  CursorLook cursor{5, 10, false, false};
  Renderer renderer;
  std::string out;
  renderer.render(page, cursor, 0, out);
  const std::size_t whole = out.size();

  out.clear();
  renderer.render(page, cursor, 0, out);
  EXPECT_EQ(out, "") << "nothing changed, nothing sent";

  // One letter in the colours already set: a cursor move and the glyph.
  page[9][39].ch = 'A';
  out.clear();
  renderer.render(page, cursor, 0, out);
  EXPECT_LE(out.size(), 9u);
  EXPECT_LT(out.size() * 50, whole);

  // Two letters on one row: the second is reached along the row, not by
  // an absolute move.
  page[9][41].ch = 'B';
  page[9][60].ch = 'C';
  out.clear();
  renderer.render(page, cursor, 0, out);
  EXPECT_EQ(out.find(';'), out.rfind(';')) << "one CUP only: " << out;

  // A bell sounds; blink is switched by SGR 5 and back by SGR 25.
  page[0][0] = Cell{'*', 16 + 14, 1};
  out.clear();
  renderer.render(page, cursor, 2, out);
  AnsiScreen term;
  term.apply(out);
  EXPECT_EQ(term.bells, 2);
  EXPECT_NE(out.find("5m"), std::string::npos);
}

TEST(Renderer, BlanksShowNoForeground) {
  // Codes 0, 32 and 255 show no glyph and so no foreground: a change of
  // foreground alone, or from one blank to another, needs nothing sent.
  // Background and blink do show (blink as a bright background on some
  // terminals), and so does any glyph.
  Page base = filled(Cell{' ', 7, 1});
  for (int c = 0; c < kColumns; ++c) base[5][c] = Cell{static_cast<std::uint8_t>(c % 3 == 0 ? 0 : c % 3 == 1 ? 32 : 255), 14, 2};
  base[6][3] = Cell{'Q', 7, 1};
  struct Case {
    const char* what;
    Cell cell;  // written to row 6 from column 10 to 40
    bool sends;
  };
  const Case cases[] = {
      {"foreground only", Cell{32, 4, 2}, false},
      {"another blank code and foreground", Cell{255, 15, 2}, false},
      {"code 0 in black", Cell{0, 0, 2}, false},
      {"background", Cell{32, 14, 3}, true},
      {"blink", Cell{32, 16 + 14, 2}, true},
      {"a glyph", Cell{'-', 14, 2}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Renderer renderer;
    AnsiScreen term;
    std::string out;
    const CursorLook cursor{1, 1, false, false};
    renderer.render(base, cursor, 0, out);
    term.apply(out);
    Page page = base;
    for (int c = 9; c < 40; ++c) page[5][c] = k.cell;
    page[6][3].fg = 12;  // a glyph's foreground always shows
    out.clear();
    renderer.render(page, cursor, 0, out);
    term.apply(out);
    expectShows(term, page);
    for (int c = 10; c <= 40; ++c) ASSERT_EQ(term.cell(6, c).fg & 16, k.cell.fg & 16) << "blink, column " << c;
    const std::string glyphOnly = "\x1b[7;4H\x1b[91mQ";
    if (k.sends) {
      EXPECT_GT(out.size(), glyphOnly.size()) << out;
    } else {
      EXPECT_EQ(out, glyphOnly);
      EXPECT_EQ(renderer.changedCells(page), 0);
    }
  }

  // A blank needs only the pen's background: the first SGR already carries
  // the foreground of the glyph after the blank, the second the foreground
  // of the glyph after the blank in the new background.
  Renderer renderer;
  Page page = filled(Cell{' ', 7, 1});
  std::string out;
  renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
  const Cell row[] = {{'A', 14, 4}, {' ', 7, 4}, {'B', 14, 4}, {0, 9, 2}, {'C', 15, 2}};
  for (int c = 0; c < 5; ++c) page[2][c] = row[c];
  out.clear();
  renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
  EXPECT_EQ(out, "\x1b[3H\x1b[93;41mA B\x1b[97;42m C");
  AnsiScreen term;
  term.apply("\x1b[37;44m\x1b[2J");
  term.apply(out);
  for (int c = 1; c <= 5; ++c) EXPECT_TRUE(AnsiScreen::looksLike(term.cell(3, c), row[c - 1])) << "column " << c;
}

TEST(Renderer, CgaColoursBecomeAnsiWithRedAndBlueSwapped) {
  EXPECT_EQ(ansiFromCga(0), 0);
  EXPECT_EQ(ansiFromCga(1), 4);  // blue
  EXPECT_EQ(ansiFromCga(2), 2);  // green
  EXPECT_EQ(ansiFromCga(3), 6);  // cyan
  EXPECT_EQ(ansiFromCga(4), 1);  // red
  EXPECT_EQ(ansiFromCga(6), 3);  // brown shows as yellow
  EXPECT_EQ(ansiFromCga(7), 7);
  // White on blue, bright yellow on red, as SGR parameters.
  Renderer renderer;
  std::string out;
  Page page = filled(Cell{' ', 7, 1});
  page[0][0] = Cell{'x', 14, 4};
  page[0][1] = Cell{'y', 7, 1};
  renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
  EXPECT_NE(out.find("\x1b[93;41mx\x1b[37;44my"), std::string::npos) << out;
}

TEST(Renderer, ErasesRunsOfBlanksWhereThatIsShorter) {
  // A screen of text in white on blue; one frame blanks part of row 5 in
  // another background. EL takes a run to the row's end, ECH a run inside
  // it, when shorter than the spaces (and the move on that ECH needs).
  Page text = filled(Cell{'t', 7, 1});
  const DisplayOptions bce{false, false, false, true, true};
  const DisplayOptions bceWithoutEch{false, false, false, true, false};
  const DisplayOptions plain{};
  struct Case {
    const char* what;
    DisplayOptions options;
    int from, to;  // columns blanked, 1-based, inclusive
    const char* erase;  // the erase sent, or null for spaces
  };
  const Case cases[] = {
      {"to the row's end", bce, 30, 80, "\x1b[K"},
      {"the last four", bce, 77, 80, "\x1b[K"},
      {"the last three cost what EL does", bce, 78, 80, nullptr},
      {"inside the row", bce, 20, 59, "\x1b[40X"},
      {"ten inside the row", bce, 20, 29, "\x1b[10X"},
      {"four inside cost what ECH does", bce, 20, 23, nullptr},
      {"inside the row, no ECH", bceWithoutEch, 20, 59, nullptr},
      {"to the end, no ECH", bceWithoutEch, 30, 80, "\x1b[K"},
      {"no bce", plain, 30, 80, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Renderer renderer;
    renderer.setOptions(k.options);
    AnsiScreen term = terminalFor(k.options);
    std::string out;
    const CursorLook cursor{1, 1, false, false};
    renderer.render(text, cursor, 0, out);
    term.apply(out);
    Page page = text;
    for (int c = k.from; c <= k.to; ++c) page[4][c - 1] = Cell{' ', 7, 2};
    out.clear();
    renderer.render(page, cursor, 0, out);
    term.apply(out);
    expectShows(term, page);
    const std::size_t blanks = static_cast<std::size_t>(k.to - k.from + 1);
    if (k.erase) {
      EXPECT_NE(out.find(k.erase), std::string::npos) << out;
      EXPECT_LT(out.size(), 8 + 6 + blanks) << out;  // a CUP, the SGR and the spaces
    } else {
      EXPECT_NE(out.find(std::string(blanks, ' ')), std::string::npos) << out;
    }
  }

  // Erasing leaves no blink: a blinking run is drawn, and a run of blanks
  // that blink keeps them.
  Renderer renderer;
  renderer.setOptions(bce);
  AnsiScreen term = terminalFor(bce);
  std::string out;
  renderer.render(text, CursorLook{1, 1, false, false}, 0, out);
  term.apply(out);
  Page page = text;
  for (int c = 0; c < kColumns; ++c) page[7][c] = Cell{' ', 16 + 7, 4};
  out.clear();
  renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
  term.apply(out);
  expectShows(term, page);
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << out;
}

TEST(Renderer, WholeFrameClearsInTheCommonestBackground) {
  // A blue screen with a title and a box of another colour: the whole
  // frame clears in blue and draws only the rest.
  Page page = filled(Cell{' ', 7, 1});
  const std::string title = "VONK STATUS SCREEN";
  for (std::size_t k = 0; k < title.size(); ++k) page[0][30 + k] = Cell{static_cast<std::uint8_t>(title[k]), 12, 1};
  for (int r = 10; r < 14; ++r)
    for (int c = 20; c < 60; ++c) page[r][c] = Cell{' ', 0, 2};
  for (const DisplayOptions& options : {DisplayOptions{false, false, false, true, true}, DisplayOptions{}}) {
    SCOPED_TRACE(describe(options));
    Renderer renderer;
    renderer.setOptions(options);
    AnsiScreen term = terminalFor(options);
    std::string out;
    renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
    term.apply(out);
    expectShows(term, page);
    if (options.backgroundErase) {
      EXPECT_EQ(out.rfind("\x1b[0;91;44m\x1b[2J", 0), 0u) << out;
      EXPECT_LT(out.size(), 150u) << out;
    } else {
      EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << out;
      EXPECT_GT(out.size(), std::size_t{kRows * kColumns});
    }
  }
}

TEST(Renderer, WithoutColourDarkOnLightShowsInReverseVideo) {
  struct Pair {
    int fg, bg;
    bool reverse;
  };
  const Pair pairs[] = {
      {7, 1, false},   // white on blue, the main screens
      {15, 4, false},  // bright white on red
      {14, 4, false},  // yellow on red
      {0, 2, true},    // black on green, the legend
      {0, 7, true},    // black on light grey, monochrome's highlight
      {1, 7, true},    // blue on light grey
      {7, 0, false},   // plain
      {0, 0, false},   // the same colour both: no reverse
      {7, 7, false},
      {16 + 0, 7, true},  // blink does not count
      {12, 9, false},  // light red on light blue
      {9, 12, true},   // light blue on light red
  };
  for (const Pair& p : pairs) EXPECT_EQ(showsReversed(p.fg, p.bg), p.reverse) << p.fg << " on " << p.bg;

  // A blue screen with a highlight bar of black on light grey across
  // blanks and text, a blinking star, and the cursor as it was.
  const DisplayOptions options{false, false, true};
  Page page = filled(Cell{' ', 7, 1});
  for (int c = 10; c < 50; ++c) page[3][c] = Cell{c % 3 == 0 ? std::uint8_t{' '} : std::uint8_t{'a'}, 0, 7};
  page[6][6] = Cell{'*', 16 + 14, 1};
  Renderer renderer;
  renderer.setOptions(options);
  AnsiScreen term = terminalFor(options);
  std::string out;
  const CursorLook cursor{4, 12, true, true};
  renderer.render(page, cursor, 0, out);
  term.apply(out);
  expectShows(term, shownAs(page, options));
  EXPECT_EQ(term.cell(4, 11).bg, 7) << "reverse video from the bar's first cell";
  EXPECT_EQ(term.cell(4, 12).bg, 7) << "and across its blanks";
  EXPECT_EQ(term.cell(7, 7).fg, 16 + 7) << "blink kept";
  EXPECT_EQ(term.cursorStyle, 1);
  EXPECT_EQ(term.row, 4);
  EXPECT_EQ(term.column, 12);
  EXPECT_LT(out.size(), 200u) << "plain blanks come from the clear: " << out;

  // The bar moves down a row: reverse video off above, on below.
  Page next = page;
  next[4] = page[3];
  next[3] = page[2];
  out.clear();
  renderer.render(next, cursor, 0, out);
  term.apply(out);
  expectShows(term, shownAs(next, options));
}

TEST(Cp437, RoundTripAndNoSharedGlyph) {
  std::set<std::string> glyphs;
  for (int c = 1; c < 256; ++c) {
    const auto* b = reinterpret_cast<const unsigned char*>(kCp437[c]);
    char32_t cp = b[0];
    int len = b[0] < 0x80 ? 1 : (b[0] & 0xE0) == 0xC0 ? 2 : 3;
    if (len == 2) cp = b[0] & 0x1Fu;
    if (len == 3) cp = b[0] & 0x0Fu;
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (b[k] & 0x3Fu);
    EXPECT_EQ(cp437FromCodePoint(cp), c) << "code " << c;
    EXPECT_TRUE(glyphs.insert(kCp437[c]).second) << "code " << c << " shares its glyph";
  }
}

}  // namespace
}  // namespace vonk
