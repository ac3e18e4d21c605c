// The shaped-grid editor: a full-screen character editor on the puzzle
// screen. What the user draws lives only on the screen; CTRL+W reads it back
// into letterGrid when the words are hidden again.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "grids/grids.h"
#include "grids/gridscreen.h"
#include "output/output.h"
#include "puzzle/puzzle.h"

namespace vonk {

namespace {

using grids::kWorkBottom;
using grids::kWorkLeft;
using grids::kWorkRight;
using grids::kWorkTop;
using grids::useColumnColors;

// Glyph codes for the TYPING field, which stepCursor also takes as the direction itself. 27 equals
// the ESC code in gridEditor's switch, but that one is a key, so they do not clash.
constexpr char kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;

// The LIST field's texts for the list forms kListPlain .. kListScrambled.
constexpr const char* kListFormNames[] = {"", "   NORMAL    ", "FIRST LETTERS", "   SPACES    ", "  SCRAMBLED  "};

// What the editor remembers between keys. The texts keep their padding, so a new one covers the
// old one in the legend, and nextOf finds them only when they match to the last blank. brushMark
// is either one character to draw or the tag LET, which stands for a random letter.
struct EditorState {
  int cursorRow = layout::kPuzzleTop;
  int cursorColumn = layout::kGridLettersFirst;
  std::string drawState = " OFF ";
  std::string brush = " DOTS  ";
  std::string brushMark = ".";
  char typingDirection = kArrowRight;
  int columnStep = 2;
  int eraseCount = 0;
};

bool insideWorkArea(int row, int column) {
  return row >= kWorkTop && row <= kWorkBottom && column >= kWorkLeft && column <= kWorkRight;
}

// The mark that a whole-grid step draws: the LETTERS brush draws dots there.
std::string markOrDot(const EditorState& e) { return e.brushMark == "LET" ? "." : e.brushMark; }

void putChar(Module& m, int row, int column, int code) {
  m.con.moveCursor(row, column);
  m.con.writeText(std::string(1, static_cast<char>(code)));
}

// The fields go into the gaps between the brackets of drawLegend's rows, so a changed legend text
// needs new columns here: "CTRL + B=BRUSH [" fills columns 1 to 16, which puts the brush at 17.
void drawFields(Module& m, const EditorState& e) {
  const int c = m.colors.alert;
  writeAt(m, 23, 17, e.brush, c, 0);
  writeAt(m, 24, 18, std::string(1, e.typingDirection), c, 0);
  writeAt(m, 24, 31, e.columnStep == 2 ? "2" : "1", c, 0);
  writeAt(m, 24, 43, e.drawState, c, 0);
  const int form = m.gridFiles.listForm;
  writeAt(m, 24, 59, kListFormNames[form >= kListPlain && form <= kListScrambled ? form : kListPlain], c, 0);
}

// One legend row: "CTRL " and the key names in white, the texts in grey, on
// black; parts alternate text, key, text, ... after "CTRL ".
void legendRow(Module& m, int row, std::initializer_list<std::string_view> parts) {
  writeAt(m, row, 1, "CTRL ", 15, 0);
  writePrompt(m, {7, 15, 0, 0}, parts);
}

void drawLegend(Module& m, const EditorState& e) {
  legendRow(m, 23, {"+ ", "B", "=BRUSH [       ],  ", "C", "=CLEAR GRID,", "  F", "=FILL,", "  P", "=PRINT,",
                    "  A", "=ASCII, ", "  ESC", "=EXIT"});
  legendRow(m, 24, {"+ ", "T", "=TYPING [ ],", " S", "=SPACE [ ],", " D", "=DRAW [     ],", " L",
                    "=LIST [             ] & ", "ENTER"});
  legendRow(m, 25, {"+ ", "E", "=ERASE GRID,", " W", "=HIDE WORDS "});
  drawMessageBracket(m);
  drawFields(m, e);
}

// Shows the cursor at a cell during a sweep over the screen.
void showSweepCursor(Module& m, int row, int column) {
  m.con.setCursor(true, 0, 13);
  m.con.moveCursor(row, column);
  m.con.refresh();
}

// After an arrow key has moved the cursor: the first rule that matches acts.
void brushEffect(Module& m, const EditorState& e) {
  const int row = e.cursorRow, column = e.cursorColumn;
  const int ch = m.con.charAt(row, column);
  useColumnColors(m, column);
  // The letter brush writes over codes below 47, so blanks, dots and stars give way and letters
  // stay. A blank is 32, so this rule catches it before the last one, which would draw the L of
  // LET.
  if (e.drawState == " ON  " && e.brushMark == "LET" && ch < 47) {
    putChar(m, row, column, randomLetter(m.p.rng));
  } else if (e.drawState == "ERASE" && (ch == '.' || ch == '*')) {
    putChar(m, row, column, ' ');
  } else if (e.drawState == " ON  " && ch == ' ') {
    putChar(m, row, column, e.brushMark[0]);
  }
}

// With sign +1, typing right at a step of 2 leads from column 40 to 42, and -1 returns to 40; rows
// change by one whatever columnStep is. A step that would leave the work area is dropped, so
// typing at the edge writes over the same cell.
void stepCursor(EditorState& e, int sign) {
  int row = e.cursorRow, column = e.cursorColumn;
  switch (e.typingDirection) {
    case kArrowRight: column += sign * e.columnStep; break;
    case kArrowLeft: column -= sign * e.columnStep; break;
    case kArrowDown: row += sign; break;
    default: row -= sign; break;  // up
  }
  if (insideWorkArea(row, column)) {
    e.cursorRow = row;
    e.cursorColumn = column;
  }
}

void typeCharacter(Module& m, EditorState& e, char ch) {
  useColumnColors(m, e.cursorColumn);
  putChar(m, e.cursorRow, e.cursorColumn, static_cast<unsigned char>(ch));
  stepCursor(e, +1);
}

void stepBack(Module& m, EditorState& e) {
  // The cursor stands past the last typed character, so it moves first and blanks afterwards; the
  // colours are chosen after the move because the new column may belong to the other side of the
  // screen.
  stepCursor(e, -1);
  useColumnColors(m, e.cursorColumn);
  putChar(m, e.cursorRow, e.cursorColumn, ' ');
}

// Redraws the grid from solutionGrid: filler letters turn back into marks
// while the hidden words stay.
void clearGridFromSolution(Module& m, const EditorState& e) {
  PuzzleGrid& g = m.grid;
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  for (int r = 1; r <= g.gridRows; ++r) {
    // Letters are taken from the even grid columns, and the blank written after each one wipes
    // whatever was typed into the column between.
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      int code = g.solution(r, c);
      if (code == kOpenCell && e.brushMark == "*") code = '*';
      m.con.moveCursor(r + g.screenRowOffset, c + g.screenColumnOffset);
      m.con.writeText(std::string(1, static_cast<char>(code)));
      m.con.writeText(" ");
    }
  }
}

void fillSweep(Module& m, const EditorState& e) {
  for (int row = kWorkTop; row <= kWorkBottom; ++row) {
    // The sweep covers the whole row, list side included, so a dot or star among the listed words
    // changes too.
    for (int column = 1; column <= 80; ++column) {
      showSweepCursor(m, row, column);
      const int ch = m.con.charAt(row, column);
      int to = ch;
      if ((ch == '.' || ch == '*') && e.brushMark == "LET") to = randomLetter(m.p.rng);
      else if (ch == '*' && e.brushMark == ".") to = '.';
      else if (ch == '.' && e.brushMark == "*") to = '*';
      if (to != ch) {
        useColumnColors(m, column);
        putChar(m, row, column, to);
      }
    }
  }
}

// Level 3 of the erase step: a full rectangle of marks in every cell column.
void drawFullBox(Module& m, EditorState& e) {
  m.con.setColor(m.block.screenForeground, m.block.screenBackground);
  const std::string mark = markOrDot(e);
  for (int row = kWorkTop; row <= kWorkBottom; ++row)
    for (int column = layout::kGridLettersFirst; column <= kWorkRight; column += 2) {
      m.con.moveCursor(row, column);
      m.con.writeText(mark);
    }
  e.eraseCount = 0;
}

// Repeated CTRL+E works in stages counted by gridEditor. The first press comes with eraseCount 1
// and turns visible characters into marks, the second blanks them, and the third draws the full
// box, which sets the count to 0 so that a fourth press starts over at 1.
void eraseGrid(Module& m, EditorState& e) {
  m.grid.clearGrid();
  if (e.eraseCount >= 3) {
    drawFullBox(m, e);
    return;
  }
  const std::string to = e.eraseCount == 1 ? markOrDot(e) : " ";
  for (int row = kWorkTop; row <= kWorkBottom; ++row) {
    // Goes column by column, not by two, to catch characters typed between the letter columns with
    // a step of 1.
    for (int column = layout::kGridLettersFirst; column <= kWorkRight; ++column) {
      showSweepCursor(m, row, column);
      const int ch = m.con.charAt(row, column);
      if (ch != ' ' && ch != 0) {
        m.con.setColor(m.block.screenForeground, m.block.screenBackground);
        m.con.moveCursor(row, column);
        m.con.writeText(to);
      }
    }
  }
}

// Moves value on to the next entry of cycle, and to the first after the last or when value is not
// found. Callers with text name T themselves, since a string and the literals would deduce
// different types.
template <class T>
void nextOf(T& value, std::initializer_list<T> cycle) {
  auto it = std::find(cycle.begin(), cycle.end(), value);
  value = (it == cycle.end() || it + 1 == cycle.end()) ? *cycle.begin() : *(it + 1);
}

}  // namespace

void gridEditor(Module& m) {
  EditorState e;
  if (m.settings.gridSize == "Reduced") {
    e.cursorRow = kReducedGrid.rowOffset + 1;
    e.cursorColumn = kReducedGrid.columnOffset + 2;
  }
  m.gridFiles.listForm = kListPlain;
  drawLegend(m, e);
  if (m.run.gridTypeChoice == "3") {
    // A new shaped grid: list the words, then a full box of dots to cut the
    // shape out of.
    e.eraseCount = 3;
    // rehideWords calls clearGridArea for a new shape, so the box is drawn after it. It also
    // empties gridTypeChoice, and so a later CTRL+W reads the drawn shape and hides the words.
    rehideWords(m);
    drawFullBox(m, e);
  }

  for (;;) {
    m.con.setCursor(true, 0, 13);
    // Commands and sweeps move the screen's cursor, so it is set from e before each key.
    m.con.moveCursor(e.cursorRow, e.cursorColumn);
    useColumnColors(m, e.cursorColumn);
    const Key k = m.con.waitKey();
    m.con.setCursor(false, 0, 13);
    const Key ctrlE = key::ctrl('E');
    // A different key in between starts the erase count again.
    e.eraseCount = k == ctrlE ? e.eraseCount + 1 : 0;

    if (k == key::kUp || k == key::kDown || k == key::kLeft || k == key::kRight) {
      int row = e.cursorRow, column = e.cursorColumn;
      if (k == key::kUp) --row;
      else if (k == key::kDown) ++row;
      else if (k == key::kLeft) column -= e.columnStep;
      else column += e.columnStep;
      // Only arrow moves reach brushEffect, which acts on the cell entered; Home, End, PgUp and
      // PgDn jump without drawing.
      if (insideWorkArea(row, column)) {
        e.cursorRow = row;
        e.cursorColumn = column;
        brushEffect(m, e);
      }
    } else if (k == key::kHome) {
      // The first column of the grid, or from there the list's.
      e.cursorColumn = e.cursorColumn > layout::kGridLettersFirst ? layout::kGridLettersFirst : layout::kListFirstColumn;
    } else if (k == key::kEnd) {
      e.cursorColumn = e.cursorColumn < layout::kListAreaLast ? layout::kListAreaLast : layout::kGridAreaLast;
    } else if (k == key::kPgUp) {
      e.cursorRow = kWorkTop;
    } else if (k == key::kPgDn) {
      e.cursorRow = kWorkBottom;
    } else if (k.size() != 1) {
      // another function key: nothing
    } else {
      const char ch = k[0];
      switch (ch) {
        case 2:  // CTRL+B
          nextOf<std::string>(e.brush, {" DOTS  ", " STARS ", "LETTERS"});
          e.brushMark = e.brush == " DOTS  " ? "." : e.brush == " STARS " ? "*" : "LET";
          drawFields(m, e);
          break;
        case 4:  // CTRL+D
          nextOf<std::string>(e.drawState, {" OFF ", "ERASE", " ON  "});
          drawFields(m, e);
          break;
        case 20:  // CTRL+T
          nextOf<char>(e.typingDirection, {kArrowRight, kArrowDown, kArrowLeft, kArrowUp});
          drawFields(m, e);
          break;
        case 19:  // CTRL+S
          e.columnStep = e.columnStep == 2 ? 1 : 2;
          drawFields(m, e);
          break;
        case 12:  // CTRL+L
          nextOf<int>(m.gridFiles.listForm, {kListPlain, kListFirstLetters, kListSpaces, kListScrambled});
          drawFields(m, e);
          break;
        case 13:
        case 10:
          relistWords(m);
          break;
        case 23:  // CTRL+W
          m.run.skippedWords.fill(0);
          // rehideWords reads the screen with the full grid's offsets, so full geometry has to be
          // in force first, even after a reduced puzzle.
          m.grid.useFullGeometry();
          rehideWords(m);
          break;
        case 3:  // CTRL+C
          clearGridFromSolution(m, e);
          break;
        case 6:  // CTRL+F
          fillSweep(m, e);
          break;
        case 5:  // CTRL+E
          eraseGrid(m, e);
          break;
        case 16:  // CTRL+P
          printPuzzle(m);
          drawLegend(m, e);
          break;
        case 1:  // CTRL+A
          saveAsText(m);
          drawLegend(m, e);
          break;
        case 8:
          stepBack(m, e);
          break;
        case 27:
          // rehideWords leaves showWhileHiding at 1, so it goes back to 0 here, at the loop's one
          // return.
          m.run.showWhileHiding = 0;
          m.con.setColor(7, 0);
          return;
        default:
          // Printable ASCII only; where char is signed, codes above 127 are negative and drop out
          // here too.
          if (ch >= 32 && ch <= 126) typeCharacter(m, e, ch);
          break;
      }
    }
  }
}

}  // namespace vonk
