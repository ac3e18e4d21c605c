// The puzzle maker's colour scheme and puzzle settings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vonk {

struct ColorScheme {
  int alert = 0;
  int messageText = 0;
  int promptText = 0;
  int promptKey = 0;
  int dialogText = 0;
  int dialogKey = 0;
  int editorText = 0;
  int editorKey = 0;
  int listHeading = 0;
  int titleBarText = 0;
  int titleBarBack = 0;
  int legendBack = 0;
  int busyBlink = 0;
  int alertBlink = 0;
};

// Every slot from the monitor type: 1 colour, 0 monochrome; any other value
// leaves every slot 0.
ColorScheme colorSchemeFor(int monitorType);

struct PuzzleSettings {
  std::string dataPath;
  int defaultPathInUse = 1;
  std::string gridSize = "Full";
  int listShift = 0;
  int titleShift = 0;
  int listingOption = 1;
  std::string listingLabel = "Listed";
  std::string blankMark = "_";
  int directionChoice = 3;
  int directionCount = 8;
  // After filling, the filler letters of a listed word that reads a second
  // time are drawn again (see engine/repeats.h). Not a question of the
  // settings dialogue: VONK_NO_REPEATS=1 turns it on in the puzzle maker,
  // and vonk make has it on unless --allow-repeats.
  bool noRepeats = false;
  // Not questions of the settings dialogue either: VONK_SEED=N makes the
  // next hiding use the seed N (in hundredths of a second, as a clock
  // reading) instead of the clock, and every one after it the next seed,
  // N+1, N+2, ...; VONK_ORDER=longest hides the longest words first, as
  // vonk make does by default.
  std::optional<std::int64_t> nextSeed;
  bool longestFirst = false;
};

}  // namespace vonk
