// The records of the puzzle maker besides its settings and colours: the word
// list being edited, the directory of saved lists, the list picker's
// highlight, the state of one make-puzzle run and the grid file in use.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/puzzle.h"
#include "engine/repeats.h"

namespace vonk {

inline constexpr int kListSlots = 30;
inline constexpr int kDirectoryCapacity = 152;

struct WordList {
  std::string listName;
  std::array<std::string, 32> wordSlots;  // 1..30 the words, 31 a spare, 0 unused
};

struct ListDirectory {
  std::array<std::string, 154> listNames;  // 1..152 the names, 153 a spare, 0 unused
  std::string otherPath;
  // What the directory file held beyond the names read (more than 152 in a
  // hand-edited file, text after CTRL+Z), byte for byte, and which file:
  // written back after the names whenever that file is written.
  std::string unread;
  std::string unreadFile;
};

struct PickerState {
  int pickerEntry = 1;
  int pickerRow = 2;
  int pickerColumn = 1;
};

// The state of one make-puzzle run, also used by the action menu, the
// editor's re-hide, printing and text export.
struct HidingRun {
  int chosenListIndex = 0;
  std::string listFileName;
  std::string gridTypeChoice;
  std::string columnChoice;
  int gridFileState = 0;
  int wordLimit = 30;
  int wordsRead = 0;
  int linesShown = 0;
  int listTopRow = 5;
  int listColumn = 2;
  int listWrapped = 0;
  std::string shownWord;
  std::string currentWord;
  int wordLength = 0;
  int placementDifficulty = 0;
  int showWhileHiding = 0;
  std::array<int, 31> skippedWords{};
  int scrambledListShown = 0;
  // The words of the pass that the engine placed, and where: item is the
  // entry's number in the pass (from 0).
  std::vector<HiddenWord> hiddenWords;
  // After filling with repeats taken out: the readings that stay.
  std::vector<Repeat> repeatsLeft;
  // The puzzle the last hiding pass made, as the sheet printer prints it
  // while the screen shows its grid; solutionShown: the action menu has
  // shown its solution since.
  std::optional<Puzzle> puzzle;
  bool solutionShown = false;
};

// How a word list stands beside the grid: the listing option of the
// settings and the LIST field of the shaped-grid editor both count 1 the
// words, 2 their first letters and blanks, 3 blanks only, 4 scrambled.
inline constexpr int kListPlain = 1;
inline constexpr int kListFirstLetters = 2;
inline constexpr int kListSpaces = 3;
inline constexpr int kListScrambled = 4;

// The grid file of the current shaped grid, the last grid-file listing, and
// the word-list form chosen in the shaped-grid editor.
struct GridFiles {
  std::string gridFileName;
  std::string puzDirPattern;
  // The editor's LIST field: how Enter in the editor shows the word list.
  int listForm = kListPlain;
};

}  // namespace vonk
