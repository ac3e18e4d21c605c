// The README's pictures of the screens (docs/screens) still show what the
// programs draw. Each screen is made again here and compared with the
// digest of its cells kept beside the pictures; and each picture's cells
// show the colours of the screen made now. (The pictures themselves are
// not compared byte for byte: another machine's fonts and rasteriser draw
// the letters a little differently, while cells and colours do not.)
// `make pictures` makes both again.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "paper/png.h"
#include "scenes.h"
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

}  // namespace
}  // namespace vonk::pictures
