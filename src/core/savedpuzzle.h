// A saved puzzle ("*.PUZ", any name): the puzzle screen as text. Line 1 is
// the heading, lines 2 and 3 are blank, lines 4 to 25 are screen rows 1 to
// 22 (columns 1 to 79, a character a column), and the sentences about the
// word directions follow. A shaped grid is read back from the grid rows.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "core/layout.h"

namespace vonk::savedpuzzle {

inline constexpr const char* kHeading = "                            *** WORD SEARCH PUZZLE ***";
inline constexpr int kFirstScreenLine = 4;  // the file line of screen row 1
inline constexpr int kRowLength = kColumns - 1;
// A grid file must hold the lines up to the last screen row.
inline constexpr int kGridLines = kFirstScreenLine + layout::kPuzzleBottom - 1;

// The lines of the file for the puzzle screen on the active page of screen,
// with the sentences of the direction choice (1 to 3) and, when the list
// was shown scrambled, the note about it.
std::vector<std::string> lines(const TextScreen& screen, int directionChoice, bool scrambled);
// The same file of the puzzle screen's rows 1 to 22 (80 columns each; the
// file keeps 79).
std::vector<std::string> lines(const std::vector<std::string>& screenRows, int directionChoice, bool scrambled);

// The grid part of a screen line of the file: grid columns 1 to 46, as many
// as the line holds.
std::string_view gridPart(std::string_view line);

// A character of the grid area that marks a cell of a shape: anything
// visible, that is anything above the blank.
inline bool marksCell(int ch) { return ch > 32; }

}  // namespace vonk::savedpuzzle
