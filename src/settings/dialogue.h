#pragma once
#include "core/module.h"

namespace vonk {

// F2: path, grid size, word listing and word directions.
void settingsDialogue(Module& m);

// The values the answers set, each with the values that go with it: the
// grid size (full or reduced) with the grid's geometry and the shifts of the
// word list and its title; the listing option (1 to 4) with its label; the
// direction choice (1 to 3) with the number of directions (2, 4 or 8).
void useGridSize(Module& m, bool reduced);
void useListing(PuzzleSettings& s, int option);
void useDirections(PuzzleSettings& s, int choice);

}  // namespace vonk
