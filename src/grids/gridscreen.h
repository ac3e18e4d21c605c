// Screen places and small drawing steps shared by the shaped-grid editor and
// its re-hide and re-list.
#pragma once
#include "core/layout.h"
#include "core/module.h"
#include "core/screenkit.h"

namespace vonk::grids {

// The editor works on the puzzle rows, from column 1 to the grid's last.
inline constexpr int kWorkTop = layout::kPuzzleTop;
inline constexpr int kWorkBottom = layout::kPuzzleBottom;
inline constexpr int kWorkLeft = 1;
inline constexpr int kWorkRight = layout::kGridAreaLast;

// The colours of a screen column: the grid area in the puzzle's colours,
// the word-list side in grey on black.
inline void useColumnColors(Module& m, int column) {
  if (column > layout::kGridAreaFirst) m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  else m.con.setColor(7, 0);
}

}  // namespace vonk::grids
