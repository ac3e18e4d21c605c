/*
 * Asks four questions in turn, each drawn over a redrawn status screen, and stores the answers in
 * the module's settings. An answer that is not one of the offered keys leaves its setting as it
 * was, except for the blank mark, which always gets a value. The setters at the end know nothing
 * of the screen: they change a setting together with the values derived from it, so these cannot
 * drift apart.
 */
#include "settings/dialogue.h"

#include <initializer_list>
#include <string_view>

#include "core/layout.h"
#include "core/screenkit.h"
#include "core/status.h"
#include "lists/lists.h"

namespace vonk {

namespace {

// Every question stands over a fresh status screen, so the values chosen so
// far are in view; the dialogue's title covers the status screen's own.
void frame(Module& m, int headingColumn, std::string_view heading) {
  showStatusScreen(m);
  m.con.setColor(m.colors.dialogText);
  m.con.moveCursor(1, 30);
  m.con.writeLine("  PUZZLE SETTINGS  ");
  m.con.moveCursor(19, headingColumn);
  m.con.writeLine(heading);
}

// Text and key pieces alternate, text first. Keys stand on black.
void line(Module& m, int row, std::initializer_list<std::string_view> pieces) {
  m.con.moveCursor(row, 1);
  writePrompt(m, {m.colors.dialogText, m.colors.dialogKey, kKeep, 0}, pieces);
}

void askPath(Module& m) {
  PuzzleSettings& s = m.settings;
  frame(m, 32, "TO SELECT PATH:");
  line(m, 21, {"Enter new path or just press ", "ENTER ", "for no change. "});
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  m.con.writeText(std::string(30, ' '));
  // The prompt pieces take 29 + 6 + 15 = 50 columns, so the 30 blanks just written fill columns 51
  // to 80; the cursor goes back to the first of them for typing.
  m.con.moveCursor(21, 51);
  std::string answer = m.con.readField("");
  m.con.setColor(kKeep, 0);
  if (!answer.empty()) {
    s.dataPath = toUpper(answer);
    s.defaultPathInUse = 0;
  }
  // Runs after an empty answer too, so the path kept is normalized as well.
  s.dataPath = normalizePath(s.dataPath);
}

void askGridSize(Module& m) {
  frame(m, 30, "TO SELECT GRID SIZE:");
  line(m, 21, {"Type", " F ", "for full grid,", " R ", "for reduced grid, or just press", " ENTER ",
               "for no change."});
  Key k = toUpper(m.con.waitKey());
  if (k == "F") useGridSize(m, false);
  else if (k == "R") useGridSize(m, true);
}

void askListing(Module& m) {
  PuzzleSettings& s = m.settings;
  frame(m, 25, "TO SELECT WORD LISTING OPTION:");
  line(m, 21, {"Type", " 1 ", "to have words listed."});
  line(m, 22, {"Type", " 2 ", "to have the first letters, and spaces listed."});
  line(m, 23, {"Type", " 3 ", "to have spaces only, listed."});
  line(m, 24, {"Type", " 4 ", "to scramble the letters of each word in the list."});
  Key k = m.con.waitKey();
  // The length test comes first, so an empty key is never indexed and a longer key code is not
  // taken for its first character.
  if (k.size() != 1 || k[0] < '1' || k[0] > '4') return;
  useListing(s, k[0] - '0');
  // Only these two forms put marks in place of letters; for 1 and 4 the earlier mark stays.
  if (s.listingOption == 2 || s.listingOption == 3) {
    // Rows 21, 23 and 24 are blanked, while row 22 is overwritten: its new text, padded to 53
    // characters, covers the old 52.
    m.con.moveCursor(21, 1);
    m.con.writeText(m.block.blankLine);
    // " spaces or" is ordinary text as a whole; only 1, LINE, 2 and DOT are keys.
    line(m, 22, {"Type", " 1 ", "for ", "LINE", " spaces or", " 2 ", "for ", "DOT", " spaces.          "});
    m.con.moveCursor(23, 1);
    m.con.writeText(m.block.blankLine);
    m.con.moveCursor(24, 1);
    m.con.writeText(m.block.blankLine);
    s.blankMark = m.con.waitKey() == "2" ? "." : "_";
  }
}

void askDirections(Module& m) {
  PuzzleSettings& s = m.settings;
  frame(m, 27, "TO SELECT WORD DIRECTIONS:");
  line(m, 21, {"Type", " 1 ", "for horizontal-left to right and vertical-top to bottom only."});
  line(m, 22, {"Type", " 2 ", "for horizontal-right to left and vertical-bottom to top also."});
  line(m, 23, {"Type", " 3 ", "for words to read in all directions, including diagonal."});
  Key k = m.con.waitKey();
  if (k.size() != 1 || k[0] < '1' || k[0] > '3') return;
  useDirections(s, k[0] - '0');
}

}  // namespace

void useGridSize(Module& m, bool reduced) {
  PuzzleSettings& s = m.settings;
  if (!reduced) {
    s.gridSize = "Full";
    m.grid.useFullGeometry();
    s.listShift = 0;
    s.titleShift = 0;
  } else {
    s.gridSize = "Reduced";
    m.grid.useReducedGeometry();
    s.listShift = layout::kReducedListShift;
    s.titleShift = layout::kReducedTitleShift;
  }
}

// The option must be 1 to 4, since it indexes the labels: 3 takes kLabels[2].
void useListing(PuzzleSettings& s, int option) {
  static constexpr const char* kLabels[] = {"Listed", "First Letters, and Spaces Listed", "Spaces Only, Listed",
                                            "Scrambled"};
  s.listingOption = option;
  s.listingLabel = kLabels[option - 1];
}

// The choice must be 1 to 3; 3 gives kCounts[2], 8 directions.
void useDirections(PuzzleSettings& s, int choice) {
  static constexpr int kCounts[] = {2, 4, 8};
  s.directionChoice = choice;
  s.directionCount = kCounts[choice - 1];
}

void settingsDialogue(Module& m) {
  askPath(m);
  askGridSize(m);
  askListing(m);
  askDirections(m);
  // Drawn once more to clear the last question and show its answer.
  showStatusScreen(m);
  showKeyLegend(m);
}

}  // namespace vonk
