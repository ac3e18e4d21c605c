#pragma once
#include "core/module.h"

namespace vonk {

// The puzzle maker: start-up, then the main menu until ESC hands control
// back to the launcher (through the platform's runner, which does not
// return).
[[noreturn]] void runModule(Platform platform);

// Start-up steps 1 to 10 on a fresh context.
void startModule(Module& m);
// dataPath = the current drive and ":".
void setDefaultPath(Module& m);
// The main menu's loop from step 11 of the start-up on; returns only by the
// runner's hand-over.
[[noreturn]] void runMainMenu(Module& m);

}  // namespace vonk
