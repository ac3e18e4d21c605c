#pragma once
#include "core/module.h"

namespace vonk {

// Rows 1 to 17: the current puzzle settings. Also ends the re-use of a
// loaded shaped grid (gridFileState 0).
void showStatusScreen(Module& m);
// Rows 22 and 23: the function keys of the main menu.
void showKeyLegend(Module& m);

}  // namespace vonk
