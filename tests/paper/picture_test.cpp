#include "paper/picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace vonk::paper {
namespace {

// The PNG decoded again, pixel by pixel.
class Picture {
 public:
  explicit Picture(const std::string& png) : png_(png) {
    surface_ = cairo_image_surface_create_from_png_stream(&Picture::read, this);
  }
  ~Picture() { cairo_surface_destroy(surface_); }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  std::uint32_t at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    std::uint32_t px;
    std::memcpy(&px, data + y * cairo_image_surface_get_stride(surface_) + x * 4, 4);
    return px & 0xFFFFFF;
  }

 private:
  static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
    auto* self = static_cast<Picture*>(closure);
    if (self->offset_ + length > self->png_.size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, self->png_.data() + self->offset_, length);
    self->offset_ += length;
    return CAIRO_STATUS_SUCCESS;
  }
  std::string png_;
  std::size_t offset_ = 0;
  cairo_surface_t* surface_;
};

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
  const Picture picture(screenPng(page, 12, 24));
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
