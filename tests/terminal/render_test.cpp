#include "console/render.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "ansi_screen.h"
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

TEST(Renderer, RandomFramesEndEqualToOneFullRedraw) {
  std::mt19937 gen(77);
  auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  Page page = filled(Cell{' ', 7, 1});
  CursorLook cursor;
  Renderer renderer;
  AnsiScreen term;
  for (int frame = 0; frame < 300; ++frame) {
    // A few runs of text in one colour, as the programs write them.
    for (int runs = pick(4); runs > 0; --runs) {
      int r = pick(kRows), c = pick(kColumns), len = 1 + pick(30);
      Cell cell{static_cast<std::uint8_t>(pick(256)), static_cast<std::uint8_t>(pick(32)),
                static_cast<std::uint8_t>(pick(16))};
      for (int k = 0; k < len && c + k < kColumns; ++k) {
        page[r][c + k] = cell;
        if (pick(3) == 0) cell.ch = static_cast<std::uint8_t>(pick(256));
      }
    }
    cursor = CursorLook{1 + pick(kRows), 1 + pick(kColumns), pick(4) != 0, pick(2) == 0};
    if (frame % 97 == 50) renderer.invalidate();  // a resume or a resize
    std::string out;
    renderer.render(page, cursor, 0, out);
    term.apply(out);
    ASSERT_TRUE(term.shows(page)) << "after frame " << frame;
    ASSERT_EQ(term.cursorVisible, cursor.visible);
    if (cursor.visible) {
      ASSERT_EQ(term.row, cursor.row);
      ASSERT_EQ(term.column, cursor.column);
      ASSERT_EQ(term.cursorStyle, cursor.block ? 1 : 3);
    }
  }
  Renderer fresh;
  AnsiScreen whole;
  std::string out;
  fresh.render(page, cursor, 0, out);
  whole.apply(out);
  expectShows(whole, page);
  expectShows(term, page);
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
  renderer.render(page, CursorLook{1, 1, false, false}, 0, out);
  EXPECT_NE(out.find("\x1b[93;41m"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[37;44m"), std::string::npos) << out;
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
