#include "output/output.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "console/errors.h"
#include "core/layout.h"
#include "core/savedpuzzle.h"
#include "core/screenkit.h"
#include "output/sheet.h"
#include "paper/lazy.h"

namespace vonk {

namespace {

using savedpuzzle::kHeading;

// The printed page carries the direction sentences one column further right
// than the saved file.
constexpr const char* kPrintedMayRun = "                      THE WORDS HIDDEN IN THIS GRID MAY RUN:";
constexpr const char* kPrintedForward =
    "         HORIZONTALLY FROM LEFT TO RIGHT AND VERTICALLY FROM TOP TO BOTTOM";
constexpr const char* kPrintedBackward =
    "         HORIZONTALLY FROM RIGHT TO LEFT AND VERTICALLY FROM BOTTOM TO TOP";
constexpr const char* kPrintedDiagonal = "         DIAGONALLY IN ALL DIRECTIONS.";
constexpr const char* kPrintedScrambled =
    "          [ONLY IN THE WORD LIST ARE SOME OR ALL OF THE WORDS SCRAMBLED.]";

constexpr int kNameRow = 23;
constexpr int kNameFirst = 17;  // right behind "Enter filename: "
constexpr int kNameLast = 56;   // 40 columns in all

// Rows 23 to 25 in colour 7 on 0, cursor hidden.
void blankWorkRows(Module& m) {
  Console& c = m.con;
  c.setCursor(false, c.cursorStartLine(), c.cursorStopLine());
  color(m, 7, 0);
  wipeRows(m, 23, kRows);
}

// Row 23 as the input line: blanks in black on the legend background.
void paintInputRow(Module& m) {
  color(m, 0, m.colors.legendBack);
  at(m, 23, 1);
  m.con.writeText(m.block.blankLine);
  at(m, 23, 1);
}

struct PrintRun {
  Module& m;
  double copies;
  double copy = 1;

  void part(int fg, const char* text) {
    color(m, fg, 0);
    m.con.writeText(text);
  }

  void showStatusLine() {
    Console& c = m.con;
    const ColorScheme& k = m.colors;
    at(m, 23, 1);
    part(k.promptText, "Press ");
    part(k.promptKey, "SPACE BAR ");
    part(k.promptText, "to ");
    part(k.promptKey, "PAUSE ");
    part(k.promptText, "printing.      ");
    color(m, 0, 7);
    at(m, 23, 56);
    c.writeText("                   ");
    at(m, 23, 40);
    c.writeText("Printing number");
    c.writeNumber(copy);
    c.writeText("of");
    c.writeNumber(copies);
    color(m, 7, 0);
    at(m, 23, 74);
    c.writeText("       ");
  }

  void showPausePrompt() {
    const ColorScheme& k = m.colors;
    at(m, 23, 1);
    part(k.promptText, "Press ");
    part(k.promptKey + 16, "ENTER ");
    part(k.promptText, "to ");
    part(k.promptKey, "RESUME");
    part(k.promptText, " printing, or press ");
    part(k.promptKey + 16, "ESC ");
    part(k.promptText, "to ");
    part(k.promptKey, "STOP ");
    part(k.promptText, "printing.                 ");
  }

  // The keyboard check between printed lines; true when the user stopped.
  bool stopRequested() {
    if (m.con.pollKey() != " ") return false;
    showPausePrompt();
    for (;;) {
      Key k = m.con.waitKey();
      if (k == key::kEnter || k == key::kLineFeed) {
        showStatusLine();
        return false;
      }
      if (k == key::kEsc) return true;
    }
  }

  void emptyLines(int n) {
    for (int i = 0; i < n; ++i) m.printer.printerWriteLine();
  }

  // One copy; false when the user stopped in the middle of it.
  bool printCopy() {
    const std::vector<PrintedLine> page =
        printedPage(m.con, m.block.printerType, m.settings.directionChoice, m.run.scrambledListShown == 4);
    for (const PrintedLine& line : page) {
      m.printer.printerWriteLine(line.text);
      for (int i = 0; i < line.checks; ++i)
        if (stopRequested()) return false;
    }
    return true;
  }
};

// Whether the grid area shows this layer of the grid, cell by cell (an
// empty cell a blank).
bool gridShows(const Console& c, const PuzzleGrid& g, const PuzzleGrid::Layer& layer) {
  for (int r = 1; r <= g.gridRows; ++r)
    for (int col = 2; col <= g.gridLastColumn; col += 2) {
      const int want = layer[r][col] == 0 ? ' ' : layer[r][col];
      const int shown = c.charAt(r + g.screenRowOffset, col + g.screenColumnOffset);
      if ((shown == 0 ? ' ' : shown) != want) return false;
    }
  return true;
}

enum class Side { Sheet, Key };

// What the sheet printer prints of the screen: the worksheet of the puzzle
// the last hiding pass made while its grid is shown, its answer key while
// its solution is; nothing when the grid shows neither (edited by hand, or
// of no hiding pass). A grid whose words fill every cell looks the same
// both ways: then the solution view prints the key.
std::optional<Side> sideOnScreen(Module& m) {
  if (!m.run.puzzle) return std::nullopt;
  const PuzzleGrid& g = m.run.puzzle->grid;
  const bool letters = gridShows(m.con, g, g.letterGrid);
  const bool solution = gridShows(m.con, g, g.solutionGrid);
  if (solution && (m.run.solutionShown || !letters)) return Side::Key;
  if (letters) return Side::Sheet;
  return std::nullopt;
}

// The copies on a sheet printer: each copy a page of the one worksheet
// (or of its key) in one PDF job. The status line and the pause key are
// the text printer's; a copy stopped is not printed.
void printSheets(Module& m, PrintRun& run) {
  const std::optional<Side> side = sideOnScreen(m);
  if (!side) {
    handleError(m, err::kDeviceUnavailable,
                "the sheet printer prints a puzzle as its words were hidden, not an edited grid");
    return;
  }
  int copies = 0;
  for (; run.copy <= run.copies; ++run.copy) {
    run.showStatusLine();
    if (run.stopRequested()) break;
    ++copies;
  }
  if (copies > 0) {
    SheetLayout layout;
    layout.listName = m.dir.listNames[m.run.chosenListIndex];
    const Puzzle& puzzle = *m.run.puzzle;
    const std::vector<paper::Worksheet> sheets(static_cast<std::size_t>(copies),
                                               worksheetOf(puzzle, layout, seedText(puzzle.seed), 0));
    const bool key = *side == Side::Key;
    m.printer.printDocument([sheets, key] {
      return paper::lazy::worksheetsPdf(sheets, paper::systemPaper(), key,
                                        paper::SheetsPerPage{key ? 0 : 1, 1});
    });
  }
  m.printer.endJob();
}

// The overwrite question: true for Enter or line feed, false for ESC;
// any other key asks again, bell included.
bool confirmOverwrite(Module& m) {
  Console& c = m.con;
  for (;;) {
    color(m, 7, 0);
    at(m, 23, 1);
    c.writeText(m.block.blankLine);
    c.writeText("\a");
    at(m, 23, 6);
    color(m, m.colors.alert, 0);
    c.writeText("FILE ALREADY EXISTS!");
    color(m, 15, 0);
    c.writeText("  Press ENTER to continue.");
    c.writeText("  Press ESC to abort.");
    Key k = c.waitKey();
    if (k == key::kEsc) return false;
    if (k == key::kEnter || k == key::kLineFeed) return true;
  }
}

}  // namespace

std::vector<PrintedLine> printedPage(const TextScreen& screen, int printerType, int directionChoice,
                                     bool scrambled) {
  std::vector<std::string> rows;
  for (int row = layout::kPuzzleTop; row <= layout::kPuzzleBottom; ++row) rows.push_back(screen.rowText(row, 1, kColumns));
  return printedPage(rows, printerType, directionChoice, scrambled);
}

std::vector<PrintedLine> printedPage(const std::vector<std::string>& screenRows, int printerType, int directionChoice,
                                     bool scrambled) {
  std::vector<PrintedLine> page;
  auto add = [&](std::string text, int n = 1) {
    for (int i = 0; i < n; ++i) page.push_back({text, 0});
  };
  // The keyboard is checked after the line sent last.
  auto check = [&] { page.back().checks += 1; };
  add("", 4);
  check();
  // Any switch but the single sheet is the continuous-feed page: a
  // printer switch of 0 or a damaged one still fills one page.
  if (printerType != 2) add("", 2);
  add(kHeading);
  add("", 5);
  check();
  for (const std::string& row : screenRows) {
    add(row);
    check();
  }
  add("", 5);
  check();
  add(kPrintedMayRun);
  add("", 3);
  check();
  add(kPrintedForward);
  int trailingBlankLines = 20;
  add("", 2);
  check();
  if (directionChoice == 2 || directionChoice == 3) {
    add(kPrintedBackward);
    add("", 2);
    trailingBlankLines = 17;
  }
  check();
  if (directionChoice == 3) {
    add(kPrintedDiagonal);
    trailingBlankLines = 16;
  }
  check();
  if (scrambled) {
    add("", 4);
    add(kPrintedScrambled);
    trailingBlankLines -= 5;
  }
  check();
  if (printerType == 2) trailingBlankLines -= 4;
  for (int i = 0; i < trailingBlankLines; ++i) {
    add("");
    check();
  }
  return page;
}

void printPuzzle(Module& m) {
  blankWorkRows(m);
  paintInputRow(m);
  const double copies = leadingNumber(m.con.readField("How many copies? "));
  color(m, 7, 0);
  if (!(copies > 0)) return;
  PrintRun run{m, copies};
  if (m.printer.printsSheets()) {
    printSheets(m, run);
    m.con.discardTypeahead();
    return;
  }
  for (; run.copy <= copies; ++run.copy) {
    run.showStatusLine();
    if (!run.printCopy()) break;
    m.printer.endPage();
  }
  // One job per print run, also when it was stopped: a command printer
  // prints what it was sent.
  m.printer.endJob();
  // Keys typed while the job was printing are thrown away, also those that
  // came before a short job was over and were never polled.
  m.con.discardTypeahead();
}

void saveAsText(Module& m) {
  Console& c = m.con;
  m.errorCount = 0;
  blankWorkRows(m);
  paintInputRow(m);
  c.setCursor(true, c.cursorStartLine(), c.cursorStopLine());
  c.writeText("Enter filename: ");
  // The name is read back from the field, which must hold nothing but what
  // is typed. A puzzle maker started on its own has no blank line to paint
  // the row with, and the action bar would still stand there.
  c.writeText(std::string(kNameLast - kNameFirst + 1, ' '));
  at(m, kNameRow, kNameFirst);
  c.writeText(m.settings.dataPath);
  int entry = kNameFirst + static_cast<int>(m.settings.dataPath.size());
  for (;;) {
    at(m, kNameRow, entry);
    Key k = c.waitKey();
    if (k == key::kEnter) break;
    if (k == key::kBackspace) {
      if (entry > kNameFirst) {
        --entry;
        at(m, kNameRow, entry);
        c.writeText(" ");
      }
      continue;
    }
    if (k.size() != 1) continue;  // cursor and function keys
    auto ch = static_cast<unsigned char>(k[0]);
    if (ch < 32 || ch > 125) continue;
    at(m, kNameRow, entry);
    c.writeText(k);
    entry = std::min(entry + 1, kNameLast);
  }
  c.setCursor(false, c.cursorStartLine(), c.cursorStopLine());

  std::string name;
  for (int col = kNameFirst; col <= kNameLast; ++col) name.push_back(static_cast<char>(c.charAt(kNameRow, col)));
  name.erase(name.find_last_not_of(' ') + 1);
  if (name.size() <= 2 || name == m.settings.dataPath) return;

  const bool existed = m.files.fileExists(name);
  if (existed && !confirmOverwrite(m)) return;

  blankWorkRows(m);
  DosFiles& f = m.files;
  f.openWrite(name);
  // A drive that was not ready hid the old file from the question above;
  // the open went through once the user put the disk back. Ask now, before
  // anything is written over it.
  if (!existed && f.fileExists(name)) {
    if (!confirmOverwrite(m)) {
      f.discardAll();
      return;
    }
    blankWorkRows(m);
  }
  for (const std::string& line : savedpuzzle::lines(m.con, m.settings.directionChoice, m.run.scrambledListShown == 4))
    f.writeFileLine(line);
  f.closeAll();
}

}  // namespace vonk
