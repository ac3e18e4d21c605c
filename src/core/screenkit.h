// Small drawing steps that every screen of the puzzle maker shares: text at
// a place in given colours, prompt lines of text and key names, and wiping
// whole rows.
#pragma once
#include <initializer_list>
#include <string_view>

#include "core/module.h"

namespace vonk {

// Writes text at (row, column) in the given colours.
inline void writeAt(Module& m, int row, int column, std::string_view text, int fg, int bg) {
  m.con.setColor(fg, bg);
  m.con.moveCursor(row, column);
  m.con.writeText(text);
}

// The colours of a prompt line: ordinary text in one, key names in another;
// a background of kKeep leaves the one in force.
struct PromptColors {
  int text;
  int key;
  int textBack = kKeep;
  int keyBack = kKeep;
};

// Pieces that alternate, text first, at the cursor.
inline void writePrompt(Module& m, const PromptColors& colors, std::initializer_list<std::string_view> pieces) {
  bool isKey = false;
  for (std::string_view piece : pieces) {
    if (isKey) m.con.setColor(colors.key, colors.keyBack);
    else m.con.setColor(colors.text, colors.textBack);
    m.con.writeText(piece);
    isKey = !isKey;
  }
}

// Rows from..to blanked whole in the colours in force.
inline void wipeRows(Module& m, int from, int to) {
  for (int row = from; row <= to; ++row) {
    m.con.moveCursor(row, 1);
    m.con.writeText(m.block.blankLine);
  }
}

}  // namespace vonk
