#pragma once
#include "core/module.h"

namespace vonk {

// F2: path, grid size, word listing and word directions.
void settingsDialogue(Module& m);

}  // namespace vonk
