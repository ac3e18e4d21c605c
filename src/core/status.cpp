/*
 * Draws the settings and the function-key legend through the module's console. The status screen
 * begins by clearing, so the legend has to be drawn after it. The legend leaves colour 7 on 0 in
 * force, the status screen 15 on 0.
 */
#include "core/status.h"

namespace vonk {

void showStatusScreen(Module& m) {
  Console& c = m.con;
  const PuzzleSettings& s = m.settings;
  c.clearScreen();
  c.setColor(7);
  m.run.gridFileState = 0;
  c.setColor(m.colors.alert, 0);
  c.moveCursor(1, 31);
  c.writeLine("VONK STATUS SCREEN");
  c.setColor(7);
  c.moveCursor(4, 4);
  c.writeLine("SETTINGS");
  auto field = [&](int row, const char* label, const std::string& value) {
    c.moveCursor(row, 1);
    c.setColor(7);
    c.writeText(label);
    c.setColor(15, 0);
    c.writeLine(value);
  };
  field(7, "USING PATH: ", s.dataPath);
  // The label takes 12 columns, so the path starts in column 13 and the marker covers it from its
  // third character on.
  if (s.defaultPathInUse == 1) {
    c.moveCursor(7, 15);
    c.writeText("\\DEFAULT\\");
  }
  field(9, "GRID SIZE AT: ", s.gridSize);
  field(11, "WORDS: ", s.listingLabel);
  c.moveCursor(13, 1);
  c.setColor(7);
  c.writeLine("WORD DIRECTIONS:");
  c.setColor(15, 0);
  const char* lines[] = {"Horizontal-Left to Right and Vertical-Top to Bottom",
                         "Horizontal-Right to Left and Vertical-Bottom to Top",
                         "Diagonal-in All Directions"};
  // Choice 2 shows the first two lines, on rows 13 and 15; a choice above 3 still stops at the
  // third.
  for (int i = 0; i < s.directionChoice && i < 3; ++i) {
    c.moveCursor(13 + 2 * i, 18);
    c.writeLine(lines[i]);
  }
}

void showKeyLegend(Module& m) {
  Console& c = m.con;
  c.setColor(0, m.colors.legendBack);
  // The blanks go first to carry the background across the row; the key names then overwrite part
  // of them.
  c.moveCursor(22, 1);
  c.writeText(m.block.blankLine);
  c.moveCursor(23, 1);
  c.writeText(m.block.blankLine);
  c.moveCursor(22, 3);
  c.writeText("<F1=DIRECTORY>    <F2=CHANGE SETTINGS>    <F3=MAKE PUZZLE>    <F4=MAKE LIST>");
  c.moveCursor(23, 12);
  c.writeText("<F5=ALTER LIST>        <F6=DELETE LIST>       <ESC=EXIT>");
  c.setColor(7, 0);
}

}  // namespace vonk
