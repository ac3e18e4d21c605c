#pragma once
#include "startup/module.h"

namespace vonk {

// F3: from choosing a list to a finished puzzle and the action menu.
void makePuzzle(Module& m);

}  // namespace vonk
