// Printing the puzzle screen and saving it as a text file.
#pragma once
#include "core/module.h"

namespace vonk {

void printPuzzle(Module& m);
void saveAsText(Module& m);

}  // namespace vonk
