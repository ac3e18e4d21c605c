// Shaped grids: the editor, hiding and listing again in it, grid files.
#pragma once
#include "startup/module.h"

namespace vonk {

void gridEditor(Module& m);
void loadGridFile(Module& m);

}  // namespace vonk
