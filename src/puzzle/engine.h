// Hiding words in the grid, filling it, and showing the word list beside it.
// The engine works on m.run (currentWord, wordLength, placementDifficulty,
// showWhileHiding), m.settings.directionCount and m.grid.
#pragma once
#include <string>
#include <string_view>

#include "startup/module.h"

namespace vonk {

void hideWord(Module& m);
void removeSpaces(Module& m);
int randomRow(Module& m);
int randomColumn(Module& m);

int randomLetter(Module& m);
void clearGridArea(Module& m);
void fillGrid(Module& m);
void drawSolution(Module& m);
void showListEntry(Module& m);
std::string scrambleEntry(Module& m, std::string_view entry);

}  // namespace vonk
