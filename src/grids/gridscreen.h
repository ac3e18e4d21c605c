// Screen places and small drawing steps shared by the shaped-grid editor and
// its re-hide and re-list.
#pragma once
#include <string_view>

#include "startup/module.h"

namespace vonk::grids {

inline constexpr int kWorkTop = 1;
inline constexpr int kWorkBottom = 22;
inline constexpr int kWorkLeft = 1;
inline constexpr int kWorkRight = 79;
inline constexpr int kGridAreaLeft = 35;  // columns 35..79 hold the grid

// Writes text at (row, column) in the given colours.
inline void writeAt(Module& m, int row, int column, std::string_view text, int fg, int bg) {
  m.con.setColor(fg, bg);
  m.con.moveCursor(row, column);
  m.con.writeText(text);
}

// The colours of a screen column: the grid area in the puzzle's colours,
// the word-list side in grey on black.
inline void useColumnColors(Module& m, int column) {
  if (column > 34) m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  else m.con.setColor(7, 0);
}

// "[" + 44 blanks + "]" at row 25, column 35: where the editor's messages go.
inline void drawStatusBracket(Module& m) {
  writeAt(m, 25, 35, "[                                            ]", m.block.screenForeground, m.colors.alert);
}

}  // namespace vonk::grids
