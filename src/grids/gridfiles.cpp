// Shaped grids from saved puzzle files: every visible character of the saved
// grid area (lines 4 to 25, positions 34 to 79) marks an open cell.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/savedpuzzle.h"
#include "grids/grids.h"
#include "grids/gridscreen.h"
#include "puzzle/puzzle.h"

namespace vonk {

namespace {

void blankPromptRows(Module& m) {
  m.con.setColor(7, 0);
  wipeRows(m, 22, 25);
}

// The folder part of a listing pattern: all but its closing "*.PUZ".
std::string directoryPart(const std::string& pattern) {
  return pattern.size() > 5 ? pattern.substr(0, pattern.size() - 5) : std::string();
}

std::string askForFile(Module& m) {
  const ColorScheme& c = m.colors;
  blankPromptRows(m);
  writeAt(m, 22, 3, "Enter ", c.promptText, 0);
  writeAt(m, 22, 9, "PATH\\FILE ", c.promptKey, 0);
  m.con.setColor(c.promptText);
  m.con.writeText("containing grid or ");
  m.con.setColor(c.promptKey);
  m.con.writeText("DIR \\PATH NAME\\");
  m.con.setColor(c.promptText);
  m.con.writeText(" to see a .PUZ directory.");
  writeAt(m, 23, 20, std::string(40, ' '), m.block.screenForeground, m.block.screenBackground);
  m.con.moveCursor(23, 20);
  std::string answer = m.con.readField();
  m.con.setColor(kKeep, 0);
  return answer;
}

// DIR, DIR B: or DIR \FOLDER: the pattern of the listing it asks for.
std::string patternOfRequest(const std::string& answer) {
  const std::string part = answer.size() > 4 ? answer.substr(4) : std::string();
  const char last = toUpper(answer.substr(answer.size() - 1))[0];
  if (answer.size() == 3 || last == '\\' || last == ':') return part + "*.PUZ";
  return part + "\\*.PUZ";
}

std::string completedName(const Module& m, const std::string& answer) {
  if (answer.size() >= 2 && answer[1] == ':') return answer;
  const std::string folder = directoryPart(m.gridFiles.puzDirPattern);
  if (!folder.empty()) return folder + answer;
  return m.settings.dataPath + answer;
}

void showBusyMessage(Module& m) {
  m.con.moveCursor(23, 1);
  m.con.writeText(m.block.blankLine);
  drawMessageBracket(m);
  writeAt(m, layout::kMessageRow, layout::kOneMomentColumn, "ONE MOMENT PLEASE", m.colors.messageText + 16, m.colors.alert);
}

// Reads the shape: only the grid part of the screen lines counts, so a long
// line or stray control bytes elsewhere change nothing.
void readShape(Module& m) {
  using namespace savedpuzzle;
  m.files.openRead(m.gridFiles.gridFileName);
  std::string rows[kGridRows + 1];
  for (int line = 1; line <= kGridLines; ++line) {
    const std::string text = m.files.readFileLine();
    if (line >= kFirstScreenLine) rows[line - kFirstScreenLine + 1] = std::string(gridPart(text));
  }
  m.files.closeAll();
  for (int r = 1; r <= kGridRows; ++r) {
    const std::string& text = rows[r];
    for (int c = 1; c <= kGridColumns; ++c) {
      const bool open = static_cast<std::size_t>(c) <= text.size() && marksCell(static_cast<unsigned char>(text[c - 1]));
      m.grid.letter(r, c) = open ? kOpenCell : kBlockedCell;
    }
  }
}

// The title column of the listing's bar: about the middle, at column 1 when
// the pattern is too long for the bar to centre it.
int titleColumn(std::size_t patternLength) {
  const double centre = std::nearbyint((52.0 - static_cast<double>(patternLength)) / 2.0);
  return centre < 1.0 ? 1 : static_cast<int>(centre);
}

}  // namespace

void showPuzDirectory(Module& m) {
  Console& con = m.con;
  con.setPages(1, 1);
  con.setColor(7, 0);
  con.clearScreen();
  writeAt(m, 1, 1, m.block.blankLine, 0, 7);
  writeAt(m, 21, 1, m.block.blankLine, 0, 7);

  const std::string& pattern = m.gridFiles.puzDirPattern;
  const std::string full =
      pattern.size() >= 2 && pattern[1] == ':' ? pattern : m.settings.dataPath + pattern;
  const int column = titleColumn(full.size());
  // The title stays in its bar: a long one is cut at the end of the row.
  std::string title = "DIRECTORY OF PUZZLES ON PATH " + full;
  title.resize(std::min<std::size_t>(title.size(), static_cast<std::size_t>(kColumns - column + 1)));
  writeAt(m, 1, column, title, 0, 7);

  con.setColor(m.colors.promptText, 0);
  con.setTextWindow(2, 20);
  con.clearScreen();
  showFileList(con, m.files, full);
  con.setTextWindow(1, kRows);
  m.gridFiles.puzDirPattern = full;
}

void loadGridFile(Module& m) {
  // A failure while a grid is loaded is reported once and gives the
  // operation up: no retry.
  m.errorCount = 1;
  if (m.run.gridFileState != 1) {
    std::string answer;
    for (;;) {
      answer = askForFile(m);
      if (toUpper(answer.substr(0, 3)) != "DIR") break;
      m.gridFiles.puzDirPattern = patternOfRequest(answer);
      showPuzDirectory(m);
    }
    m.con.setPages(0, 0);
    blankPromptRows(m);
    if (answer.empty()) {
      m.gridFiles.gridFileName.clear();
      m.run.gridFileState = 2;
      m.errorCount = 0;
      return;
    }
    m.gridFiles.gridFileName = completedName(m, answer);
  }
  showBusyMessage(m);
  readShape(m);
  m.errorCount = 0;
}

}  // namespace vonk
