// Printing the puzzle screen and saving it as a text file.
#pragma once
#include <string>
#include <vector>

#include "core/module.h"

namespace vonk {

// One printed copy of the puzzle screen on the active page: each line of
// the page, with the number of keyboard checks printing makes after it.
// 60 lines on a single-sheet printer (type 2), else 66 for continuous feed
// (type 1, and any other value a damaged printer switch may hold).
struct PrintedLine {
  std::string text;
  int checks = 0;
};
std::vector<PrintedLine> printedPage(const TextScreen& screen, int printerType, int directionChoice,
                                     bool scrambled);
// The same page of the puzzle screen's rows 1 to 22 (80 columns each).
std::vector<PrintedLine> printedPage(const std::vector<std::string>& screenRows, int printerType, int directionChoice,
                                     bool scrambled);

// P: asks for the number of copies and prints them as one job, the page
// above each copy; on a sheet printer the worksheet of the puzzle on the
// screen instead (its answer key while the screen shows its solution), a
// page each copy, and error 68 on a grid that no hiding pass made as shown.
void printPuzzle(Module& m);
void saveAsText(Module& m);

}  // namespace vonk
