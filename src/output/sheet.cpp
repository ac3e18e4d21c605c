/*
 * Turns a puzzle and its layout into a paper::Worksheet. worksheetOf gathers rows, words, message
 * and footer as character codes, sorts the words while they are still codes, and converts them to
 * UTF-8 in one pass at its end. The title and instructions skip that pass, since they are UTF-8
 * when set. Both tables of direction texts are read through directionIndex.
 */
#include "output/sheet.h"

#include <algorithm>
#include <vector>

#include "console/cp437.h"
#include "lists/order.h"
#include "output/views.h"

namespace vonk {

namespace {

constexpr const char* kDirections[9] = {"", "", "across and down", "", "across and down, forwards and backwards",
                                        "", "", "", "in all eight directions"};
constexpr const char* kInstructions[9] = {
    "", "", "Find the words. They run across and down.", "",
    "Find the words. They run across and down, forwards and backwards.", "", "", "",
    "Find the words. They run across, down and diagonally, forwards and backwards."};

// Any count but 2 or 4 becomes 8, so the tables are never read at an empty entry or past their
// end: 3 gives 8.
int directionIndex(int directionCount) { return directionCount == 2 || directionCount == 4 ? directionCount : 8; }

}  // namespace

// The tens digit is written even when it is 0, a last 0 is not: 4529607 gives "45296.07", 4529650
// gives "45296.5".
std::string hundredthsText(long long hundredths) {
  std::string s = std::to_string(hundredths / 100);
  const int frac = static_cast<int>(hundredths % 100);
  if (frac == 0) return s;
  s += '.';
  s += static_cast<char>('0' + frac / 10);
  if (frac % 10 != 0) s += static_cast<char>('0' + frac % 10);
  return s;
}

std::string seedText(double seconds) {
  // The added half makes the cast, which cuts off, round to the nearest hundredth: 1.239 becomes
  // 124.4, then 124. A negative result counts as 0.
  const double h = seconds * 100.0 + 0.5;
  return hundredthsText(h < 0 ? 0 : static_cast<long long>(h));
}

std::string instructionsFor(int directionCount) { return kInstructions[directionIndex(directionCount)]; }

paper::Worksheet worksheetOf(const Puzzle& puzzle, const SheetLayout& layout, const std::string& seedText,
                             int number) {
  const int directions = directionIndex(puzzle.options.directionCount);
  paper::Worksheet w;
  w.title = layout.title.empty() ? cp437ToUtf8(layout.listName) : layout.title;
  w.number = number;
  w.seed = seedText;
  if (layout.instructions)
    w.instructions = layout.instructionsText.empty() ? kInstructions[directions] : layout.instructionsText;
  w.nameLine = layout.nameLine;
  w.scrambled = puzzle.options.form == ListForm::Scrambled;
  if (puzzle.options.form == ListForm::Blanks || puzzle.options.form == ListForm::FirstLetters)
    w.mark = puzzle.options.blankMark;
  w.listSize = layout.listSize;
  w.rows = layerRows(puzzle.grid, puzzle.grid.letterGrid);
  // Pointers into puzzle.entries, so sorting moves no entry and leaves the puzzle's own order
  // alone.
  std::vector<const PuzzleEntry*> listed;
  for (const PuzzleEntry& e : puzzle.entries) {
    if (e.listed.empty()) continue;
    if (e.outcome == PuzzleEntry::Outcome::LeftOut) w.notInGrid.push_back(e.listed);
    else listed.push_back(&e);
  }
  // Alphabetical by the words themselves, whatever form the list shows.
  // The letters of any alphabet sort by their characters, not their codes.
  if (layout.sortAlpha && puzzle.options.letters)
    std::stable_sort(listed.begin(), listed.end(), [&](const PuzzleEntry* a, const PuzzleEntry* b) {
      return puzzle.options.letters->utf8(a->listed) < puzzle.options.letters->utf8(b->listed);
    });
  else if (layout.sortAlpha)
    std::stable_sort(listed.begin(), listed.end(),
                     [](const PuzzleEntry* a, const PuzzleEntry* b) { return a->listed < b->listed; });
  for (const PuzzleEntry* e : listed) w.words.push_back(e->shown);
  for (const HiddenWord& h : puzzle.hidden) {
    const WordPlace at = placeOf(h.at, static_cast<int>(h.letters.size()));
    if (directionOf(at) == 0) continue;
    // Row and column go from counting from 1 to counting from 0: grid row 1 is w.rows[0].
    w.placements.push_back({at.row - 1, at.column - 1, at.rowStep, at.columnStep, at.length});
  }
  w.message = puzzle.options.message;
  // The letters of a puzzle of any alphabet are their own glyphs, in small
  // letters by the rules of their language; the others are code page 437.
  const Letters* letters = puzzle.options.letters.get();
  // asWord matters only with letters; without them the codes are made small before conversion, as
  // lowerCase is given codes.
  auto text = [&](const std::string& codes, bool asWord) {
    if (letters) return letters->utf8(codes, layout.lowerCase, asWord);
    return cp437ToUtf8(layout.lowerCase ? lowerCase(codes) : codes);
  };
  // \xFA is code page 437's middle dot, so the footer is converted apart from text(), which could
  // read it in the puzzle's alphabet.
  w.footer = "seed " + seedText + "  \xFA  words run " + kDirections[directions];
  // From here a row's bytes may outnumber its cells.
  for (std::string& row : w.rows) row = text(row, false);
  for (std::string& word : w.words) word = text(word, true);
  for (std::string& word : w.notInGrid) word = text(word, true);
  w.message = text(w.message, false);
  w.footer = cp437ToUtf8(w.footer);
  return w;
}

}  // namespace vonk
