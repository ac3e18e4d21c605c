#include "paper/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "paper/png.h"

namespace vonk::paper {
namespace {

constexpr std::uint32_t kBlue = 0x0000AA, kWhite = 0xFFFFFF, kYellow = 0xFFFF55, kRed = 0xAA0000, kBlack = 0;

TEST(Picture, CellsInTheirColoursAndLinesThatJoin) {
  Page page{};
  for (auto& row : page)
    for (Cell& c : row) c = {32, 15, 1};
  // Row 1: a double line from column 1 to 5; row 2: a full block in red on
  // black, and a blinking yellow block, shown steady.
  for (int c = 0; c < 5; ++c) page[0][c].ch = 205;
  page[1][0] = {219, 4, 0};
  page[1][1] = {219, 16 + 14, 1};
  page[24][79] = {'X', 15, 1};
  const test::Png picture(screenPng(page, 12, 24));
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture.width(), 80 * 12);
  EXPECT_EQ(picture.height(), 25 * 24);

  EXPECT_EQ(picture.at(30, 50), kBlue);   // a blank cell: its background
  EXPECT_EQ(picture.at(6, 36), kRed);     // the block fills its cell
  EXPECT_EQ(picture.at(0, 24), kRed);
  EXPECT_EQ(picture.at(18, 36), kYellow);
  // The double line: two lines across every cell, its middle open, and
  // unbroken from one cell to the next.
  auto linesCrossed = [&](int x) {
    int lines = 0;
    for (int y = 1; y < 24; ++y) lines += picture.at(x, y) == kWhite && picture.at(x, y - 1) == kBlue;
    return lines;
  };
  for (int x = 0; x < 5 * 12; ++x) EXPECT_EQ(linesCrossed(x), 2) << x;
  EXPECT_EQ(picture.at(6, 12), kBlue);
  EXPECT_EQ(linesCrossed(5 * 12 + 6), 0);  // and it ends with its cells
  // The letter leaves white ink in its cell, and the cell's corners blue.
  bool ink = false;
  for (int y = 24 * 24; y < 25 * 24; ++y)
    for (int x = 79 * 12; x < 80 * 12; ++x) ink = ink || picture.at(x, y) == kWhite;
  EXPECT_TRUE(ink);
  EXPECT_EQ(picture.at(79 * 12, 24 * 24), kBlue);
  EXPECT_NE(picture.at(0, 0), kBlack);
}

}  // namespace
}  // namespace vonk::paper
