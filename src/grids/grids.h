// Shaped grids: the editor, hiding and listing again in it, and grid files.
#pragma once
#include "core/module.h"

namespace vonk {

void gridEditor(Module& m);
void rehideWords(Module& m);
void relistWords(Module& m);
void loadGridFile(Module& m);
void showPuzDirectory(Module& m);

}  // namespace vonk
