#include "paper/picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "console/cp437.h"
#include "paper/draw.h"

namespace vonk::paper {

namespace {

struct Rgb {
  double r, g, b;
};

// The sixteen colours of the CGA text modes.
constexpr Rgb kCga[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

void setColour(cairo_t* cr, int index, double alpha = 1) {
  const Rgb& c = kCga[index & 15];
  cairo_set_source_rgba(cr, c.r / 255, c.g / 255, c.b / 255, alpha);
}

// The arms of the line characters 179 to 218, up, down, left and right:
// 0 none, 1 a single line, 2 a double line.
constexpr const char* kArms[40] = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // 179
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // 187
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // 195
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // 203
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // 211
};

enum Side { kUp, kDown, kLeft, kRight };

class CellPainter {
 public:
  CellPainter(cairo_t* cr, double x, double y, double w, double h, double t)
      : cr_(cr), x_(x), y_(y), w_(w), h_(h), t_(t), cx_(x + w / 2), cy_(y + h / 2) {}

  // Fills the part of an arm from the edge of the cell to "reach" past the
  // centre, as a band of the given half-width across it.
  void arm(Side side, double reach, double half) {
    switch (side) {
      case kUp: cairo_rectangle(cr_, cx_ - half, y_, 2 * half, h_ / 2 + reach); break;
      case kDown: cairo_rectangle(cr_, cx_ - half, cy_ - reach, 2 * half, h_ / 2 + reach); break;
      case kLeft: cairo_rectangle(cr_, x_, cy_ - half, w_ / 2 + reach, 2 * half); break;
      case kRight: cairo_rectangle(cr_, cx_ - reach, cy_ - half, w_ / 2 + reach, 2 * half); break;
    }
    cairo_fill(cr_);
  }

  // A line character: double arms are a wide band with its middle taken
  // out again, then the single arms are drawn over them, so that corners,
  // crossings and tees join as the font's would.
  void lines(const char* arms, int fg, int bg) {
    int kind[4];
    for (int i = 0; i < 4; ++i) kind[i] = arms[i] - '0';
    auto across = [&](int side) {  // the widest arm at right angles
      const int a = side < 2 ? std::max(kind[kLeft], kind[kRight]) : std::max(kind[kUp], kind[kDown]);
      return a;
    };
    const double single = t_ / 2, outer = 1.5 * t_, inner = 0.5 * t_;
    auto opposite = [](int side) { return side ^ 1; };
    setColour(cr_, fg);
    for (int s = 0; s < 4; ++s)
      if (kind[s] == 2) arm(static_cast<Side>(s), across(s) == 2 ? outer : across(s) == 1 ? single : 0, outer);
    setColour(cr_, bg);
    for (int s = 0; s < 4; ++s)
      if (kind[s] == 2) arm(static_cast<Side>(s), across(s) ? inner : 0, inner);
    setColour(cr_, fg);
    for (int s = 0; s < 4; ++s) {
      if (kind[s] != 1) continue;
      double reach = single;
      // A single line meeting a double line that goes on through ends at
      // the near line of it; at a corner it reaches the far one.
      const bool through = s < 2 ? kind[kLeft] && kind[kRight] : kind[kUp] && kind[kDown];
      if (across(s) == 2) reach = kind[opposite(s)] || !through ? outer : -inner;
      else if (across(s) == 0) reach = kind[opposite(s)] ? 0 : single;
      arm(static_cast<Side>(s), reach, single);
    }
  }

  void block(double fx, double fy, double fw, double fh, int fg, double alpha = 1) {
    setColour(cr_, fg, alpha);
    cairo_rectangle(cr_, x_ + fx * w_, y_ + fy * h_, fw * w_, fh * h_);
    cairo_fill(cr_);
  }

 private:
  cairo_t* cr_;
  double x_, y_, w_, h_, t_, cx_, cy_;
};

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string screenPng(const Page& page, int cellWidth, int cellHeight) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kColumns * cellWidth, kRows * cellHeight);
  cairo_t* cr = cairo_create(surface);
  std::string png;
  {
    // The font size at which a character is as wide as a cell and no
    // taller than one.
    double size;
    {
      Font probe(cr, "DejaVu Sans Mono", 100);
      size = std::min(100 * cellWidth / probe.width("M"), 100 * cellHeight / probe.height());
    }
    Font font(cr, "DejaVu Sans Mono", size);
    const double lineWidth = std::max(1.0, std::round(cellWidth / 7.0));
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const Cell& cell = page[r][c];
        const double x = c * cellWidth, y = r * cellHeight;
        const int fg = cell.fg & 15, bg = cell.bg & 15;
        setColour(cr, bg);
        cairo_rectangle(cr, x, y, cellWidth, cellHeight);
        cairo_fill(cr);
        CellPainter paint(cr, x, y, cellWidth, cellHeight, lineWidth);
        const int ch = cell.ch;
        if (ch >= 179 && ch <= 218) {
          paint.lines(kArms[ch - 179], fg, bg);
        } else if (ch >= 176 && ch <= 178) {
          paint.block(0, 0, 1, 1, fg, 0.25 * (ch - 175));
        } else if (ch == 219) {
          paint.block(0, 0, 1, 1, fg);
        } else if (ch == 220) {
          paint.block(0, 0.5, 1, 0.5, fg);
        } else if (ch == 221) {
          paint.block(0, 0, 0.5, 1, fg);
        } else if (ch == 222) {
          paint.block(0.5, 0, 0.5, 1, fg);
        } else if (ch == 223) {
          paint.block(0, 0, 1, 0.5, fg);
        } else if (ch != 0 && ch != 32 && ch != 255) {
          const char* glyph = kCp437[ch];
          setColour(cr, fg);
          font.show(glyph, x + (cellWidth - font.width(glyph)) / 2, y + (cellHeight - font.height()) / 2);
        }
      }
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendPng, &png);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot make the picture: ") + cairo_status_to_string(status));
  return png;
}

}  // namespace vonk::paper
