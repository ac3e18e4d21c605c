#include "puzzle/flow.h"

#include <string_view>

#include "grids/grids.h"
#include "lists/lists.h"
#include "output/output.h"
#include "puzzle/engine.h"
#include "startup/status.h"

namespace vonk {

namespace {

constexpr std::string_view kBlanks15 = "               ";
constexpr int kLastPreviewRow = 21;

bool reducedSize(const Module& m) { return m.settings.gridSize == "Reduced"; }

// Ordinary text in one colour, a key name in another, on the background in
// force: the pieces alternate, text first.
void prompt(Module& m, int textColor, int keyColor, std::initializer_list<std::string_view> pieces) {
  bool isKey = false;
  for (std::string_view piece : pieces) {
    m.con.setColor(isKey ? keyColor : textColor);
    m.con.writeText(piece);
    isKey = !isKey;
  }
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
  m.run.listFileName = m.settings.dataPath + name + ".WHL";
  m.files.openRead(m.run.listFileName);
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
  for (int k = 1; !m.files.atEnd(); ++k) {
    const bool firstColumn = k <= 15;
    const int row = firstColumn ? 4 + k : k - 11;
    if (row > kLastPreviewRow) break;
    std::string item = m.files.readItem();
    c.moveCursor(row, firstColumn ? 23 : 45);
    c.writeLine(std::string_view(item).substr(0, firstColumn ? 22 : 36));
  }
  m.files.closeAll();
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

// The word failed to fit: K, N or Q. Returns the key.
Key difficultyPrompt(Module& m) {
  Console& c = m.con;
  HidingRun& run = m.run;
  const ColorScheme& s = m.colors;
  run.placementDifficulty = 201;
  if (run.linesShown == 15 && run.listWrapped == 1) {
    // The failed word was the 15th: the list has already moved on to its
    // second column, but the prompt belongs on the word's own line.
    run.listTopRow = 5;
    run.listColumn = 2;
  }
  const int r = run.listTopRow + run.linesShown - 1;
  const int k = run.listColumn + m.settings.listShift;
  // Only a key typed once the question is there answers it: one typed
  // while the words were being hidden was meant for something else.
  c.discardTypeahead();
  for (;;) {
    c.setColor(s.messageText + 16, s.alert);
    c.moveCursor(25, 37);
    c.writeText("HAVING DIFFICULTY PLACING ");
    c.setColor(s.messageText);
    // A list word has at most 15 letters; a longer one from a hand-edited
    // file is cut where the message's wipe ends, so that it neither runs
    // past column 80 (which would scroll the whole screen) nor stays behind.
    c.writeText(std::string_view(run.shownWord).substr(0, 16));
    c.setColor(0, s.alert);
    c.moveCursor(r, k);
    c.writeText("K = KEEP TRYING");
    c.moveCursor(r + 1, k);
    c.writeText("N = NEXT WORD  ");
    c.moveCursor(r + 2, k);
    c.writeText("Q = QUIT       ");

    Key answer = toUpper(c.waitKey());

    c.setColor(kKeep, s.alert);
    c.moveCursor(25, 37);
    c.writeText(std::string(42, ' '));
    c.setColor(s.messageText + 16, s.alert);
    c.moveCursor(25, 52);
    c.writeText("HIDING LIST");
    c.setColor(7, 0);
    for (int i = 0; i < 3; ++i) {
      c.moveCursor(r + i, k);
      c.writeText(kBlanks15);
    }
    if (answer == "K" || answer == "N" || answer == "Q") return answer;
  }
}

void skipFirstColumn(Module& m) {
  if (m.run.columnChoice == "2")
    for (int i = 0; i < 15; ++i) m.files.readItem();
}

}  // namespace

void askColumn(Module& m) {
  Console& c = m.con;
  const ColorScheme& s = m.colors;
  if (reducedSize(m)) {
    m.run.columnChoice.clear();
    c.setColor(kKeep, 0);
    for (int row = 22; row <= 25; ++row) {
      c.moveCursor(row, 1);
      c.writeText(m.block.blankLine);
    }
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

void hidingPass(Module& m) {
  Console& c = m.con;
  HidingRun& run = m.run;
  const ColorScheme& s = m.colors;
  c.setColor(7, 0);
  c.clearScreen();
  run.skippedWords.fill(0);
  clearGridArea(m);
  c.setColor(m.block.screenForeground, s.alert);
  c.moveCursor(25, 35);
  c.writeText("[" + std::string(44, ' ') + "]");
  run.wordLimit = 30;
  run.scrambledListShown = m.settings.listingOption == 4 ? 4 : 0;
  if (reducedSize(m)) run.wordLimit = 15;
  m.p.rng.seedRandom(m.p.clock.secondsSinceMidnight());
  run.listWrapped = 0;
  run.placementDifficulty = 0;
  m.files.openRead(run.listFileName);
  skipFirstColumn(m);
  run.listTopRow = 5;
  run.linesShown = 0;
  run.wordsRead = 0;
  run.listColumn = 2;
  c.moveCursor(2, 13 + m.settings.titleShift);
  c.setColor(15, 0);
  c.writeLine(m.dir.listNames[run.chosenListIndex]);
  c.setColor(7);
  c.setColor(s.messageText + 16, s.alert);
  c.moveCursor(25, 52);
  c.writeText("HIDING LIST");
  c.setColor(7, 0);

  bool quit = false;
  while (!quit) {
    if (run.wordsRead == run.wordLimit || run.placementDifficulty > 200 || m.files.atEnd()) break;
    run.wordsRead += 1;
    run.currentWord = m.files.readItem();
    run.wordLength = static_cast<int>(run.currentWord.size());
    run.shownWord = run.currentWord;
    for (;;) {  // once per try of this word; again after K
      run.placementDifficulty = 0;
      showListEntry(m);
      removeSpaces(m);
      if (!run.currentWord.empty()) {
        run.wordLength = static_cast<int>(run.currentWord.size());
        hideWord(m);
      }
      c.refresh();
      if (run.placementDifficulty <= 200) break;

      Key answer = difficultyPrompt(m);
      if (answer == "K") {
        run.linesShown -= 1;
        continue;
      }
      if (answer == "N") {
        run.skippedWords[run.wordsRead - 1] = 1;
        run.linesShown -= 1;
        run.placementDifficulty = 0;
      } else {  // Q: this word and every later item stay out of the puzzle
        run.wordsRead -= 1;
        for (int i = run.wordsRead; i <= 30; ++i) run.skippedWords[i] = 1;
        quit = true;
      }
      break;
    }
  }

  m.files.closeAll();
  c.setColor(7, 0);
  c.moveCursor(25, 35);
  c.writeText(std::string(46, ' '));
  fillGrid(m);
}

void makePuzzle(Module& m) {
  Step step = Step::ChooseList;
  for (;;) {
    switch (step) {
      case Step::ChooseList: step = chooseList(m); break;
      case Step::Preview: step = preview(m); break;
      case Step::GridType: step = gridType(m); break;
      case Step::Hide:
        hidingPass(m);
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
      hidingPass(m);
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
  if (m.settings.listingOption > 1) listHiddenWords(m);
  drawSolution(m);
}

void listHiddenWords(Module& m) {
  HidingRun& run = m.run;
  m.files.openRead(run.listFileName);
  const int limit = reducedSize(m) ? 15 : 30;
  run.listTopRow = 5;
  run.linesShown = 0;
  int shown = 0;
  run.listColumn = 2;
  m.con.setColor(7);
  skipFirstColumn(m);
  // A hand-edited list may hold fewer items than the puzzle has lines: the
  // list ends there rather than reading past the end of the file.
  while (run.linesShown != limit && !m.files.atEnd()) {
    run.currentWord = m.files.readItem();
    if (run.skippedWords[run.linesShown] == 0) {
      m.con.moveCursor(run.listTopRow + shown, run.listColumn + m.settings.listShift);
      m.con.writeLine(run.currentWord);
      shown += 1;
    }
    run.linesShown += 1;
    if (shown == 15) {
      run.listTopRow = -10;
      run.listColumn = 18;
      run.listWrapped = 1;
    }
  }
  run.placementDifficulty = 0;
  m.files.closeAll();
}

}  // namespace vonk
