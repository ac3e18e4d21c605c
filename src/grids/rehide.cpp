// Hiding the words of the current list again into the shape drawn in the
// editor, and showing the list beside it again in the editor's LIST form.
#include <string>

#include "grids/grids.h"
#include "grids/gridscreen.h"
#include "puzzle/engine.h"

namespace vonk {

namespace {

using grids::writeAt;

constexpr int kFirstColumnLines = 15;

// Where the next word-list line goes, and how far the list has come.
struct ListPlace {
  int linesShown = 0;
  bool wrapped = false;
};

int itemLimit(const Module& m) { return m.settings.gridSize == "Reduced" ? 15 : 30; }

int listLineRow(const Module& m, const ListPlace& p) { return m.run.listTopRow + p.linesShown; }
int listLineColumn(const Module& m) { return m.run.listColumn + m.settings.listShift; }

// Counts a shown line; after the 15th the list goes on in its second column,
// rows 5 to 19 again.
void advanceLine(Module& m, ListPlace& p) {
  ++p.linesShown;
  if (p.linesShown == kFirstColumnLines) {
    m.run.listTopRow = -10;
    m.run.listColumn = 18;
    p.wrapped = true;
  }
}

// Rows 5 to 20, columns 2 to 32, where the word list stands.
void blankListArea(Module& m) {
  const std::string blanks(31, ' ');
  for (int row = 5; row <= 20; ++row) writeAt(m, row, 2, blanks, 7, 0);
}

// Opens the list file of the run, skips the first column's items when the
// second was chosen, and writes the list's name above the list.
void startListing(Module& m) {
  m.files.openRead(m.run.listFileName);
  if (m.run.columnChoice == "2")
    for (int i = 0; i < 15; ++i) m.files.readItem();
  m.run.listTopRow = 5;
  m.run.listColumn = 2;
  writeAt(m, 2, 13 + m.settings.titleShift, m.dir.listNames[m.run.chosenListIndex], 15, 0);
  m.con.setColor(7);
}

void writeMessage(Module& m, int column, std::string_view text) {
  writeAt(m, 25, column, text, m.colors.messageText + 16, m.colors.alert);
}

void showHidingList(Module& m) {
  writeMessage(m, 52, "HIDING LIST");
  m.con.setColor(7, 0);
}

// One `blankMark` per character of the item, a blank where it has a blank.
void writeBlankPattern(Module& m, const std::string& item, int row, int base) {
  for (std::size_t i = 0; i < item.size(); ++i) {
    m.con.moveCursor(row, base + static_cast<int>(i));
    m.con.writeText(item[i] == ' ' ? std::string(" ") : m.settings.blankMark);
  }
}

void showInForm(Module& m, const std::string& item, const ListPlace& p) {
  const std::string& form = m.gridFiles.listForm;
  const int row = listLineRow(m, p), base = listLineColumn(m);
  m.con.moveCursor(row, base);
  if (form == "   SPACES    ") {
    writeBlankPattern(m, item, row, base);
  } else if (form == "FIRST LETTERS") {
    writeBlankPattern(m, item, row, base);
    m.con.moveCursor(row, base);
    m.con.writeText(item.substr(0, 1));
    // The first letter of every following word: position i (from 1) holds
    // a blank, so position i + 1 starts a word.
    for (std::size_t i = 2; i < item.size(); ++i) {
      if (item[i - 1] != ' ') continue;
      m.con.moveCursor(row, base + static_cast<int>(i));
      m.con.writeText(item.substr(i, 1));
    }
  } else if (form == "  SCRAMBLED  ") {
    m.run.scrambledListShown = 4;
    m.con.writeText(scrambleEntry(m, item));
  } else {
    // Words left out of the grid stand out in white.
    const bool skipped = p.linesShown <= 30 && m.run.skippedWords[p.linesShown] == 1;
    m.con.setColor(skipped ? 15 : 7, 0);
    m.con.writeText(item);
  }
  m.con.setColor(7, 0);
}

// Asks what to do with the word that did not fit. Returns its upper-cased
// answer: "K", "N" or "Q".
std::string difficultyPrompt(Module& m, const ListPlace& p) {
  const int row = m.run.listTopRow + p.linesShown - 1, column = listLineColumn(m);
  // Only a key typed once the question is there answers it.
  m.con.discardTypeahead();
  for (;;) {
    writeMessage(m, 37, "HAVING DIFFICULTY PLACING ");
    m.con.setColor(m.colors.messageText, m.colors.alert);
    // A list word has at most 15 letters; a longer one from a hand-edited
    // file is cut where the wipe below ends, so that it never runs past
    // column 80, which would scroll the whole screen.
    m.con.writeText(std::string_view(m.run.shownWord).substr(0, 16));
    writeAt(m, row, column, "K = KEEP TRYING", 0, m.colors.alert);
    writeAt(m, row + 1, column, "N = NEXT WORD  ", 0, m.colors.alert);
    writeAt(m, row + 2, column, "Q = QUIT       ", 0, m.colors.alert);
    const std::string answer = toUpper(m.con.waitKey());
    writeAt(m, 25, 37, std::string(42, ' '), m.colors.messageText, m.colors.alert);
    for (int r = row; r <= row + 2; ++r) writeAt(m, r, column, std::string(15, ' '), 7, 0);
    if (answer == "K" || answer == "N" || answer == "Q") return answer;
  }
}

// Reads the shape shown in the grid area into letterGrid: every visible
// character is an open cell, shown as a dot from now on.
void readShapeFromScreen(Module& m) {
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int r = 1; r <= kGridRows; ++r) {
    for (int c = 2; c <= kGridColumns; ++c) {
      const bool open = m.con.charAt(r, c + 33) > 32;
      m.grid.letter(r, c) = open ? kOpenCell : kBlockedCell;
      m.con.moveCursor(r, c + 33);
      m.con.writeText(open ? "." : " ");
    }
  }
}

// The editor's start on a new shaped grid: the words are listed, not hidden.
void listWithoutHiding(Module& m, int limit) {
  ListPlace p;
  m.con.setColor(7, 0);
  while (p.linesShown < limit && !m.files.atEnd()) {
    m.run.currentWord = m.files.readItem();
    m.con.moveCursor(listLineRow(m, p), listLineColumn(m));
    m.con.writeLine(m.run.currentWord);
    advanceLine(m, p);
  }
  // Later calls hide the words; an empty list file must not keep the editor
  // in this listing for good.
  m.run.gridTypeChoice.clear();
  m.files.closeAll();
}

}  // namespace

void rehideWords(Module& m) {
  HidingRun& run = m.run;
  // The list is shown plain from here on, so a print or export must not
  // add the scrambled-words note; a new shaped grid has left out no words.
  run.scrambledListShown = 0;
  if (run.gridTypeChoice == "3") run.skippedWords.fill(0);
  writeMessage(m, 49, "ONE MOMENT PLEASE");
  m.grid.clearLetterGrid();
  blankListArea(m);
  run.showWhileHiding = 1;
  if (run.gridTypeChoice == "3") clearGridArea(m);
  else readShapeFromScreen(m);
  writeAt(m, 25, 49, std::string(17, ' '), m.colors.messageText, m.colors.alert);

  const int limit = itemLimit(m);
  m.p.rng.seedRandom(m.p.clock.secondsSinceMidnight());
  run.placementDifficulty = 0;
  startListing(m);
  if (run.gridTypeChoice == "3") {
    listWithoutHiding(m, limit);
    return;
  }

  showHidingList(m);
  ListPlace p;
  int itemsRead = 0;
  bool quit = false;
  while (!quit && itemsRead < limit && run.placementDifficulty <= 200 && !m.files.atEnd()) {
    ++itemsRead;
    run.currentWord = m.files.readItem();
    run.wordLength = static_cast<int>(run.currentWord.size());
    run.shownWord = run.currentWord;
    for (;;) {
      run.placementDifficulty = 0;
      m.con.moveCursor(listLineRow(m, p), listLineColumn(m));
      m.con.writeLine(run.shownWord);
      advanceLine(m, p);
      removeSpaces(m);
      if (!run.currentWord.empty()) {
        run.wordLength = static_cast<int>(run.currentWord.size());
        hideWord(m);
      }
      if (run.placementDifficulty <= 200) break;

      run.placementDifficulty = 201;
      if (p.linesShown == kFirstColumnLines && p.wrapped) {
        // The failed word ended the first column: the prompt goes to its line.
        run.listTopRow = 5;
        run.listColumn = 2;
      }
      const std::string answer = difficultyPrompt(m, p);
      --p.linesShown;
      if (answer == "K") {
        showHidingList(m);
        continue;  // the same word again, from a difficulty of 0
      }
      if (answer == "N") {
        run.skippedWords[itemsRead - 1] = 1;
        run.placementDifficulty = 0;
        showHidingList(m);
      } else {  // Q: this word and every later one stay out
        for (int i = itemsRead - 1; i <= 30; ++i) run.skippedWords[i] = 1;
        quit = true;
      }
      break;
    }
  }

  m.con.setColor(7, m.colors.alert);
  m.files.closeAll();
  m.con.moveCursor(25, 52);
  m.con.writeText(std::string(12, ' '));
  fillGrid(m);
}

void relistWords(Module& m) {
  blankListArea(m);
  m.con.setColor(7, 0);
  const int limit = itemLimit(m);
  m.run.scrambledListShown = 0;
  startListing(m);
  ListPlace p;
  // A list file holds 30 items, but the second column with the full item
  // limit, or a shortened file, runs out before the limit.
  while (p.linesShown < limit && !m.files.atEnd()) {
    m.run.currentWord = m.files.readItem();
    m.run.wordLength = static_cast<int>(m.run.currentWord.size());
    showInForm(m, m.run.currentWord, p);
    advanceLine(m, p);
  }
  m.files.closeAll();
}

}  // namespace vonk
