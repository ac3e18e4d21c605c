// A picture of one page of the text screen: 25 rows of 80 cells in the
// sixteen CGA colours, code page 437 glyphs, as PNG. Line and block
// characters are drawn, not taken from the font, so that they join from
// cell to cell as on the screen; blinking text is shown steady.
#pragma once
#include <string>

#include "console/screen.h"

namespace vonk::paper {

// Each cell is cellWidth x cellHeight pixels.
std::string screenPng(const Page& page, int cellWidth = 12, int cellHeight = 24);

}  // namespace vonk::paper
