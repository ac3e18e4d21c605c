// The puzzle screen: the grid and the word list beside it as the engine
// leaves them, the hiding pass that fills the grid from the run's list, and
// the listing pass that shows the list again. Making a puzzle, hiding again
// (from the action menu and in the shaped-grid editor) and the solution view
// all use these.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/module.h"
#include "engine/engine.h"

namespace vonk {

// Rows 1 to 22 of the grid area (columns 35 to 80) blanked in the puzzle's
// colours.
void clearGridArea(Module& m);
// "[" + 44 blanks + "]" on row 25 from column 35: where the messages about
// hiding go.
void drawMessageBracket(Module& m);
// The letter grid in use at its place, a blank after each letter.
void drawGrid(Module& m);
// Fills the grid (the engine's fillGrid) and draws it.
void fillAndDrawGrid(Module& m);
// The solution layer at the grid's place: hidden letters, dots for fillers.
void drawSolution(Module& m);
// The letters of a word the engine has just placed, at their places.
void showPlacedWord(Module& m, const Placement& placed, std::string_view word);

// One word of a hiding pass: hides the first run.wordLength characters of
// run.currentWord (no blanks) with the run's effort counter, and shows its
// letters while the run says so.
void hideRunWord(Module& m);

// Scrambles a list entry with the generator seeded from the clock, as the
// scrambled list form shows it.
std::string scrambleEntry(Module& m, std::string_view entry);
// An entry in a list form (kListPlain .. kListScrambled).
std::string entryInForm(Module& m, int form, std::string_view entry);
// run.shownWord in the listing option of the settings at the run's next
// line, which then counts as shown; the 15th line moves the list on to its
// second column.
void showListEntry(Module& m);
void showListEntry(Module& m, int form);
// With the 15th line shown the list goes on in its second column.
void wrapListAfter(HidingRun& run, int linesShown);

// The hiding pass over the run's list: reads the list (the second column's
// items alone when the run says so), shows each item at the next line of the
// list and hides it, asks what to do with a word that does not fit, and
// fills and draws the grid. The caller has prepared the screen: the puzzle
// screen of a new puzzle, or the shaped-grid editor's.
enum class PassScreen { Puzzle, Editor };
void hidingPass(Module& m, PassScreen screen);

// The listing pass: the run's list again in a list form from the list's top
// line. The solution view leaves out the words that are not in the grid;
// the editor shows them all, those left out in white.
enum class LeftOut { Omitted, Marked };
void listingPass(Module& m, int form, LeftOut leftOut);

// The words kept out of the filler: the shipped list, BLOCKED.TXT of the
// data path (read again at every call: the data path may change; one that
// cannot be read adds nothing) and the words of more; none with
// VONK_BLOCKED=none. Throws std::runtime_error when the shipped list is
// there but cannot be read.
std::shared_ptr<const std::vector<std::string>> blockedWords(Module& m, std::string_view more = {});

// The list's name above the list.
void showListTitle(Module& m);

}  // namespace vonk
