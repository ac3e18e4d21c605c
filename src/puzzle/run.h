// The state of one make-puzzle run, also used by the action menu, the
// editor's re-hide, printing and text export; and the values the placement
// engine works on.
#pragma once
#include <array>
#include <string>

namespace vonk {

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
};

}  // namespace vonk
