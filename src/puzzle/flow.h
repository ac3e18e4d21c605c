// The make-puzzle flow (F3) and the action menu of a finished puzzle.
#pragma once
#include "startup/module.h"

namespace vonk {

void makePuzzle(Module& m);
void askColumn(Module& m);
void hidingPass(Module& m);
void actionMenu(Module& m);
void showSolution(Module& m);
void listHiddenWords(Module& m);

}  // namespace vonk
