// The README's pictures of the screens (docs/screens) and of the worksheets
// (docs/sheets) still show what the programs draw. Each screen is made again here and compared with the
// digest of its cells kept beside the pictures; and each picture's cells
// show the colours of the screen made now. (The pictures themselves are
// not compared byte for byte: another machine's fonts and rasteriser draw
// the letters a little differently, while cells and colours do not.)
// `make pictures` makes both again.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "paper/png.h"
#include "scenes.h"
#include "sheets.h"
#include "support/harness.h"

namespace vonk::pictures {
namespace {

constexpr std::uint32_t kCga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReadmePictures, ShowWhatTheProgramsDrawNow) {
  const std::string folder = std::string(VONK_SOURCE_DIR) + "/docs/screens/";
  std::map<std::string, std::string> kept;
  std::istringstream digests(slurp(folder + "screens.txt"));
  for (std::string name, digest; digests >> name >> digest;) kept[name] = digest;

  const std::vector<Scene> scenes = readmeScenes(std::string(VONK_SOURCE_DIR) + "/samples");
  ASSERT_EQ(scenes.size(), kept.size()) << "docs/screens/screens.txt names other pictures: run `make pictures`";
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(kept[s.name + ".png"], pageDigest(s.page)) << "the screen changed: run `make pictures` and commit docs/screens";
    const test::Png png(slurp(folder + s.name + ".png"));
    ASSERT_TRUE(png.ok());
    ASSERT_EQ(png.width(), kColumns * 12);
    ASSERT_EQ(png.height(), kRows * 24);
    // The top left pixel of a cell is its background, no glyph reaches it,
    // except blocks that fill the top of their cell.
    int wrong = 0;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const Cell& cell = s.page[r][c];
        if (cell.ch >= 176 && cell.ch <= 178) continue;  // shades blend both
        const bool topFilled = cell.ch == 219 || cell.ch == 221 || cell.ch == 223;
        wrong += png.at(c * 12, r * 24) != kCga[topFilled ? (cell.fg & 15) : cell.bg];
      }
    EXPECT_EQ(wrong, 0) << "cells of the picture in other colours: run `make pictures`";
  }
}

// The sheets: each page made again by vonk make as SVG has the digest kept
// beside the pictures (which glyph and line stands where, not the fonts'
// outlines); and each picture shows what vonk make draws now as PNG, block
// by block (a rasteriser elsewhere shades the edges a little otherwise).
TEST(ReadmePictures, SheetsShowWhatVonkMakeDrawsNow) {
  const std::string folder = std::string(VONK_SOURCE_DIR) + "/docs/sheets/";
  const std::string samples = std::string(VONK_SOURCE_DIR) + "/samples";
  std::map<std::string, std::string> kept;
  std::istringstream digests(slurp(folder + "sheets.txt"));
  for (std::string name, digest; digests >> name >> digest;) kept[name] = digest;

  const std::vector<SheetScene> scenes = readmeSheets();
  ASSERT_EQ(scenes.size(), kept.size()) << "docs/sheets/sheets.txt names other pictures: run `make pictures`";
  std::size_t bytes = 0;
  for (const SheetScene& s : scenes) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(kept[s.name + ".png"], svgDigest(sheetPage(VONK_BINARY, samples, s, "svg")))
        << "the sheet changed: run `make pictures` and commit docs/sheets";
    const std::string keptPng = slurp(folder + s.name + ".png");
    bytes += keptPng.size();
    const test::Png picture(keptPng), now(sheetPage(VONK_BINARY, samples, s, "png"));
    ASSERT_TRUE(picture.ok());
    ASSERT_TRUE(now.ok());
    ASSERT_EQ(picture.width(), now.width());
    ASSERT_EQ(picture.height(), now.height());
    // The paper at the pictures' resolution, upright or sideways.
    const bool letter = s.name.find("letter") != std::string::npos;
    EXPECT_EQ(std::max(picture.width(), picture.height()), std::lround((letter ? 792 : 842) * kSheetDpi / 72.0));
    constexpr int kBlock = 4;
    int inked = 0, differ = 0;
    auto grey = [](std::uint32_t px) { return static_cast<int>((px >> 16 & 255) + (px >> 8 & 255) + (px & 255)) / 3; };
    for (int by = 0; by + kBlock <= picture.height(); by += kBlock)
      for (int bx = 0; bx + kBlock <= picture.width(); bx += kBlock) {
        int a = 0, b = 0;
        for (int y = by; y < by + kBlock; ++y)
          for (int x = bx; x < bx + kBlock; ++x) {
            a += grey(picture.at(x, y));
            b += grey(now.at(x, y));
          }
        inked += a < 230 * kBlock * kBlock;
        differ += std::abs(a - b) > 40 * kBlock * kBlock;
      }
    EXPECT_GT(inked, 500);
    EXPECT_LT(differ, inked / 50 + 1) << "the picture shows another sheet: run `make pictures`";
  }
  // Small enough for the README to carry them all.
  EXPECT_LT(bytes, 600u * 1024);
}

}  // namespace
}  // namespace vonk::pictures
