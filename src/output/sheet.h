// The worksheet of a puzzle, as every face prints it (vonk make's PDF and
// the puzzle maker's sheet printer): the title, its number in the set, what
// to do, the grid, the hidden words in the list form, where each word lies
// for the key, and a footer with the seed and the directions.
#pragma once
#include <string>

#include "engine/puzzle.h"
#include "paper/worksheet.h"

namespace vonk {

// How a sheet is laid out beyond what the puzzle holds.
struct SheetLayout {
  std::string title;               // UTF-8; "" the list's name
  std::string listName;            // code page 437, as the directory spells it
  bool instructions = true;        // a line says what pupils are to do
  std::string instructionsText;    // UTF-8; "" the line that names the directions
  bool nameLine = false;
  bool sortAlpha = false;          // the words alphabetical; false: list order
  double listSize = paper::Worksheet::kListSize;
  bool lowerCase = false;          // the letters in small letters
};

// A seed in seconds as every face names it: to the hundredth, in the
// shortest form that reads back the same ("45296", "45296.5", "45296.37").
std::string seedText(double seconds);
// The same of a number of hundredths (0 and up).
std::string hundredthsText(long long hundredths);

// The instructions line for 2, 4 or 8 directions.
std::string instructionsFor(int directionCount);

// The puzzle's worksheet, its text in UTF-8. A word that did not fit is not
// listed (pupils would look for it in vain); the key names it. seedText is
// the seed as the footer and the key's heading name it; number is the
// sheet's place in its set (0 none).
paper::Worksheet worksheetOf(const Puzzle& puzzle, const SheetLayout& layout, const std::string& seedText,
                             int number);

}  // namespace vonk
