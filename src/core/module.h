// The puzzle maker's context: every record of the program in one object that
// each operation receives, so that tests can run many programs side by side.
#pragma once
#include <string_view>
#include <string>

#include "console/platform.h"
#include "core/colors.h"
#include "core/handover.h"
#include "core/records.h"
#include "engine/grid.h"

namespace vonk {

// Thrown by the error handler when it gives up: the running command is
// abandoned and the main menu takes over again.
struct GiveUp {
  int number;
};

struct Module {
  explicit Module(Platform& platform)
      : p(platform), con(platform.console), files(platform.files), printer(platform.printer) {}

  Platform& p;
  Console& con;
  DosFiles& files;
  Printer& printer;

  HandoverBlock block;
  ColorScheme colors;
  PuzzleSettings settings;
  PuzzleGrid grid;
  HidingRun run;
  WordList list;
  ListDirectory dir;
  PickerState picker;
  GridFiles gridFiles;
  int alterMode = 0;
  int errorCount = 0;
};

// The error handler: shows the number on page 2 and returns, so that the
// failing operation is performed again, or throws GiveUp. A device's own
// words about the failure (UTF-8, the first line a printer command wrote
// to its error output) are shown as well, on row 16, which the screen
// leaves empty otherwise.
void handleError(Module& m, int number, std::string_view deviceSays = {});

// Screen helpers shared by every screen: move, colour, write.
inline void at(Module& m, int row, int column) { m.con.moveCursor(row, column); }
inline void color(Module& m, int fg, int bg = kKeep) { m.con.setColor(fg, bg); }

}  // namespace vonk
