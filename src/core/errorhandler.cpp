#include "core/module.h"

#include "console/cp437.h"

namespace vonk {

void handleError(Module& m, int number, std::string_view deviceSays) {
  Console& c = m.con;
  c.setPages(2, 2);
  // The error screen is the whole page: a text window left by the failing
  // step (the grid-file listing limits it to rows 2 to 20) would keep rows
  // of an earlier error screen, its retry hint among them.
  const int windowTop = c.windowTop(), windowBottom = c.windowBottom();
  const bool limited = windowTop != 1 || windowBottom != kRows;
  if (limited) c.setTextWindow(1, kRows);
  c.clearScreen();
  c.setColor(m.colors.alert, 0);
  c.moveCursor(2, 21);
  c.writeText("See documentation on ERROR messages.");
  c.moveCursor(12, 34);
  c.writeText("ERROR ->");
  c.writeNumber(number);
  c.writeLine();
  if (!deviceSays.empty()) {
    // In the screen's characters, with no control character that the
    // screen would act on, centred and cut to the width of the screen.
    std::string says = utf8ToCp437(deviceSays);
    for (char& ch : says)
      if (static_cast<unsigned char>(ch) < 32) ch = ' ';
    if (says.size() > kColumns - 2) says.resize(kColumns - 2);
    c.setColor(7, 0);
    c.moveCursor(16, 1 + static_cast<int>(kColumns - says.size()) / 2);
    c.writeText(says);
    c.setColor(m.colors.alert, 0);
  }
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
  c.setPages(0, 0);
  m.errorCount += 1;
  if (m.errorCount >= 2) {
    m.grid.clearGrid();
    throw GiveUp{number};
  }
  if (limited) c.setTextWindow(windowTop, windowBottom);
}

}  // namespace vonk
