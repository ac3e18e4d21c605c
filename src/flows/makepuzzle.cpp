#include "flows/makepuzzle.h"

#include <string_view>
#include <vector>

#include "core/layout.h"
#include "core/screenkit.h"
#include "core/status.h"
#include "grids/grids.h"
#include "lists/lists.h"
#include "output/output.h"
#include "puzzle/puzzle.h"

namespace vonk {

namespace {

constexpr int kLastPreviewRow = 21;
// The preview shows two columns of items, rows 5 to 19 and then 5 to 21.
constexpr int kPreviewItems = 15 + kLastPreviewRow - 4;

bool reducedSize(const Module& m) { return m.settings.gridSize == "Reduced"; }

// Ordinary text in one colour, a key name in another, on the background in
// force: the pieces alternate, text first.
void prompt(Module& m, int textColor, int keyColor, std::initializer_list<std::string_view> pieces) {
  writePrompt(m, {textColor, keyColor}, pieces);
}

enum class Step { ChooseList, Preview, GridType, Hide, Leave };

Step chooseList(Module& m) {
  showDirectory(m);
  pickPromptStart(m);
  m.con.writeText("HIDE ");
  pickPromptEnd(m);
  if (pickList(m) == 1 || m.dir.listNames[m.run.chosenListIndex].empty()) return Step::Leave;
  return Step::Preview;
}

Step preview(Module& m) {
  Console& c = m.con;
  const std::string& name = m.dir.listNames[m.run.chosenListIndex];
  m.run.listFileName = listFileName(m.settings.dataPath, name);
  const std::vector<std::string> items = readListItems(m, m.run.listFileName, kPreviewItems);
  c.clearScreen();
  c.setColor(m.colors.listHeading);
  c.moveCursor(1, 31);
  c.writeText("WORD LIST - ");
  c.setColor(15, 0);
  c.writeText(name);
  c.writeLine(":");
  c.setColor(7, 0);
  // A hand-edited file may hold longer items, or more of them, than the list
  // editor writes. Each item is cut where its column ends (at the second
  // column, or at the screen's edge), and the preview ends at row 21, above
  // the grid-type question: so no item wraps onto the others or into the
  // question, and the screen never scrolls. The items cut off there are
  // past the 30th, which no puzzle hides.
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int k = static_cast<int>(i) + 1;
    const bool firstColumn = k <= 15;
    const int row = firstColumn ? 4 + k : k - 11;
    c.moveCursor(row, firstColumn ? 23 : 45);
    c.writeLine(std::string_view(items[i]).substr(0, firstColumn ? 22 : 36));
  }
  if (m.run.gridFileState == 1) {
    loadGridFile(m);
    askColumn(m);
    if (m.run.columnChoice == key::kEsc) {
      m.grid.clearLetterGrid();
      return Step::ChooseList;
    }
    return Step::Hide;
  }
  return Step::GridType;
}

Step gridType(Module& m) {
  Console& c = m.con;
  const int text = m.colors.dialogText, keyColor = m.colors.dialogKey;
  c.moveCursor(22, 1);
  prompt(m, text, keyColor, {"Type ", "1", " for standard box shaped grid."});
  c.moveCursor(23, 1);
  prompt(m, text, keyColor, {"Type ", "2", " for an existing shaped grid."});
  c.setColor(7, 0);
  c.writeText(std::string(41, ' '));
  c.moveCursor(24, 1);
  prompt(m, text, keyColor, {"Type ", "3", " to create a shaped grid."});
  c.moveCursor(25, 1);
  prompt(m, text, keyColor, {"Press ", "ESC", " to abort."});

  m.run.gridTypeChoice = c.waitKey();
  const Key& k = m.run.gridTypeChoice;
  if (k == "1") {
    if (reducedSize(m)) m.grid.useReducedGeometry();
    else m.grid.useFullGeometry();
    askColumn(m);
    return Step::Hide;
  }
  if (k == "2") {
    m.grid.useFullGeometry();
    loadGridFile(m);
    if (m.gridFiles.gridFileName.empty()) return Step::GridType;
    askColumn(m);
    m.run.gridFileState = 1;
    return Step::Hide;
  }
  if (k == "3") {
    m.grid.useFullGeometry();
    askColumn(m);
    c.setColor(7, 0);
    c.clearScreen();
    gridEditor(m);
    m.grid.clearGrid();
    return Step::ChooseList;
  }
  if (k == key::kEsc) return Step::ChooseList;
  return Step::GridType;
}

}  // namespace

void askColumn(Module& m) {
  Console& c = m.con;
  const ColorScheme& s = m.colors;
  if (reducedSize(m)) {
    m.run.columnChoice.clear();
    c.setColor(kKeep, 0);
    wipeRows(m, 22, 25);
    c.moveCursor(23, 1);
    prompt(m, s.promptText, s.promptKey,
           {"Type", " 1 ", "to hide the first column or", " 2 ", "to hide the second column."});
    if (m.run.gridFileState == 1) {
      c.moveCursor(23, 63);
      prompt(m, s.promptText, s.promptKey, {" or", " ESC ", "to abort."});
    }
    c.setColor(7);
    m.run.columnChoice = c.waitKey();
  } else if (m.run.gridFileState == 1) {
    c.setColor(s.promptText, 0);
    c.moveCursor(25, 1);
    c.writeText(m.block.blankLine);
    c.moveCursor(23, 1);
    prompt(m, s.promptText, s.promptKey, {"Press", " ENTER ", "to continue or", " ESC ", "to abort."});
    c.setColor(7);
    m.run.columnChoice = c.waitKey();
    // A full grid takes the whole list: only ESC means something here, and a
    // stray "2" must not make the hiding pass drop the first 15 words.
    if (m.run.columnChoice != key::kEsc) m.run.columnChoice.clear();
  }
}

void hidePuzzle(Module& m) {
  Console& c = m.con;
  HidingRun& run = m.run;
  c.setColor(7, 0);
  c.clearScreen();
  run.skippedWords.fill(0);
  clearGridArea(m);
  drawMessageBracket(m);
  run.scrambledListShown = m.settings.listingOption == kListScrambled ? 4 : 0;
  hidingPass(m, PassScreen::Puzzle);
}

void makePuzzle(Module& m) {
  Step step = Step::ChooseList;
  for (;;) {
    switch (step) {
      case Step::ChooseList: step = chooseList(m); break;
      case Step::Preview: step = preview(m); break;
      case Step::GridType: step = gridType(m); break;
      case Step::Hide:
        hidePuzzle(m);
        actionMenu(m);
        step = Step::ChooseList;
        break;
      case Step::Leave:
        showStatusScreen(m);
        showKeyLegend(m);
        return;
    }
  }
}

void actionMenu(Module& m) {
  Console& c = m.con;
  const ColorScheme& s = m.colors;
  for (;;) {
    c.moveCursor(23, 1);
    c.setCursor(false, 6, 7);
    static constexpr std::string_view kBar[] = {"P",      "=PRINT",     "     A",   "=ASCII",
                                                "     S", "=SOLUTION",  "     C",   "=CUSTOMIZE",
                                                "     H", "=HIDE AGAIN", "     ESC", "=EXIT"};
    for (std::size_t i = 0; i < std::size(kBar); ++i) {
      c.setColor(i % 2 == 0 ? s.messageText : 0, s.promptText);
      c.writeText(kBar[i]);
    }
    c.setColor(7, 0);

    Key k = toUpper(c.waitKey());
    if (k == "P") {
      printPuzzle(m);
    } else if (k == "A") {
      saveAsText(m);
    } else if (k == "S") {
      showSolution(m);
    } else if (k == "C") {
      gridEditor(m);
      m.files.closeAll();
      m.grid.clearGrid();
      return;
    } else if (k == "H") {
      if (m.run.gridFileState == 1) loadGridFile(m);
      else m.grid.clearGrid();
      hidePuzzle(m);
    } else if (k == key::kEsc) {
      m.files.closeAll();
      m.grid.clearGrid();
      return;
    }
  }
}

void showSolution(Module& m) {
  m.run.placementDifficulty = 0;
  m.run.scrambledListShown = 0;
  if (m.settings.listingOption > 1) {
    m.con.setColor(7);
    listingPass(m, kListPlain, LeftOut::Omitted);
  }
  drawSolution(m);
  m.run.solutionShown = true;
}

}  // namespace vonk
