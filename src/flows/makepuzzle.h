// The make-puzzle flow (F3) and the action menu of a finished puzzle.
#pragma once
#include "core/module.h"

namespace vonk {

void makePuzzle(Module& m);
void askColumn(Module& m);
// A new puzzle screen, and the hiding pass on it.
void hidePuzzle(Module& m);
void actionMenu(Module& m);
void showSolution(Module& m);

}  // namespace vonk
