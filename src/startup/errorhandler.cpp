/*
 * Shows an error number on page 2 and waits for a key. It then returns so that the failed step can
 * run again or, once two errors are counted, clears the grid and throws GiveUp.
 */
#include "startup/module.h"

namespace vonk {

void handleError(Module& m, int number) {
  Console& c = m.con;
  c.setPages(2, 2);
  c.clearScreen();
  c.setColor(m.colors.alert, 0);
  c.moveCursor(2, 21);
  c.writeText("See documentation on ERROR messages.");
  c.moveCursor(12, 34);
  c.writeText("ERROR ->");
  c.writeNumber(number);
  c.writeLine();
  if (m.errorCount == 0) {
    c.setColor(m.colors.alert + 16);
    c.moveCursor(21, 23);
    c.writeText("Correct error if possible and then:");
  }
  c.setColor(m.colors.alert);
  c.moveCursor(23, 34);
  c.writeText("Press ENTER.");
  c.setColor(7);
  c.writeLine("\a");
  c.waitKey();
  m.files.closeForRetry();
  // Done before the throw, so both ways out show page 0.
  c.setPages(0, 0);
  m.errorCount += 1;
  if (m.errorCount >= 2) {
    m.grid.clearGrid();
    throw GiveUp{number};
  }
}

}  // namespace vonk
