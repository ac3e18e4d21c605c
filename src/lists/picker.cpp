// The list picker: a highlight bar moved over the directory screen.
#include "console/terminal.h"
#include "lists/lists.h"
#include "lists/order.h"

namespace vonk {

namespace {

// The blanks paint the full eight-column bar before the name goes over them, so a shorter name
// gets a bar of the same width; shownName keeps a longer one inside it.
void drawBar(Module& m, int fg, int bg) {
  Console& c = m.con;
  PickerState& p = m.picker;
  c.setColor(fg, bg);
  c.moveCursor(p.pickerRow, p.pickerColumn);
  c.writeLine("        ");
  c.moveCursor(p.pickerRow, p.pickerColumn);
  c.writeLine(shownName(m.dir.listNames[p.pickerEntry]));
}

// The picker state outlives one pick, so its entry may no longer hold a name; entry, row and
// column then go back to the first name together. With an empty directory no bar is drawn.
void highlight(Module& m) {
  PickerState& p = m.picker;
  if (p.pickerEntry < 1 || p.pickerEntry > kDirectoryCapacity || m.dir.listNames[p.pickerEntry].empty())
    p = PickerState{};
  if (m.dir.listNames[1].empty()) return;
  drawBar(m, 0, 7);
  // Back to the normal colours, so that the screen the caller clears next is
  // not cleared in the colours of the bar.
  m.con.setColor(7, 0);
}

void unhighlight(Module& m) { drawBar(m, 7, 0); }

bool filled(const Module& m, int slot) {
  return slot >= 1 && slot <= kDirectoryCapacity && !m.dir.listNames[slot].empty();
}

// Moves the bar by rows and columns when the directory has a name there.
void move(Module& m, int rows, int columns) {
  // Slots run down columns of 19 rows, ten screen columns apart, so the three fields must change
  // together: entry = (row - 1) + 19 * (column - 1) / 10. Row 5, column 21 is entry 4 + 38 = 42.
  // The old bar is wiped first, while the fields still point at it.
  PickerState& p = m.picker;
  unhighlight(m);
  p.pickerRow += rows;
  p.pickerColumn += 10 * columns;
  p.pickerEntry += rows + 19 * columns;
  highlight(m);
}

}  // namespace

void pickPromptStart(Module& m) {
  Console& c = m.con;
  c.moveCursor(22, 9);
  c.setColor(m.colors.promptText);
  c.writeText("Use arrow keys to highlight list to ");
  c.setColor(m.colors.promptKey, 0);
}

void pickPromptEnd(Module& m) {
  Console& c = m.con;
  c.setColor(m.colors.promptText);
  c.writeText("and then press ");
  c.setColor(m.colors.promptKey, 0);
  c.writeLine("ENTER,");
  c.setColor(m.colors.promptText);
}

// Returns 0 on Enter, with the entry in chosenListIndex, and 1 on ESC, which leaves
// chosenListIndex as it was.
int pickList(Module& m) {
  Console& c = m.con;
  const ColorScheme& k = m.colors;
  c.setColor(k.promptText);
  c.moveCursor(23, 29);
  c.writeText("or press");
  c.setColor(k.promptKey, 0);
  c.writeText(" ESC ");
  c.setColor(k.promptText);
  c.writeText("to");
  c.setColor(k.promptKey, 0);
  c.writeText(" EXIT.");
  m.errorCount = 0;
  highlight(m);
  PickerState& p = m.picker;
  for (;;) {
    const Key key = c.waitKey();
    const bool empty = m.dir.listNames[1].empty();
    if (key == key::kUp || key == "8") {
      // Up and left need no check of the target slot: names fill the slots from 1 without gaps, so
      // the slots before a filled one are filled too.
      if (p.pickerRow != 2 && !empty) move(m, -1, 0);
    } else if (key == key::kDown || key == "2") {
      if (p.pickerRow != 20 && filled(m, p.pickerEntry + 1) && !empty) move(m, 1, 0);
    } else if (key == key::kLeft || key == "4") {
      if (p.pickerColumn != 1 && !empty) move(m, 0, -1);
    } else if (key == key::kRight || key == "6") {
      if (p.pickerColumn != 71 && filled(m, p.pickerEntry + 19) && !empty) move(m, 0, 1);
    } else if (key == key::kEsc) {
      return 1;
    } else if (key == key::kEnter || key == key::kLineFeed) {
      m.run.chosenListIndex = p.pickerEntry;
      return 0;
    }
  }
}

}  // namespace vonk
