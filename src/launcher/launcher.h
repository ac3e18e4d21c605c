// The launcher: monitor question, splash, option screen and printer switch.
#pragma once
#include "console/platform.h"
#include "core/handover.h"

namespace vonk {

struct Launcher {
  explicit Launcher(Platform& platform) : p(platform), con(platform.console), files(platform.files) {}
  Platform& p;
  Console& con;
  DosFiles& files;
  HandoverBlock block;
};

// The six colour fields from the monitor type, blankLine, and the printer
// type from PSWITCH.DAT (1 when the file is missing or unreadable).
void setBlockDefaults(Launcher& l);
void showSplash(Launcher& l);
// Draws the option screen and returns "1", "X" or "P".
Key optionScreen(Launcher& l);
void printerSwitch(Launcher& l);
// The whole launcher; leaves only by a hand-over or the exit to the system.
[[noreturn]] void runLauncher(Platform platform);

}  // namespace vonk
