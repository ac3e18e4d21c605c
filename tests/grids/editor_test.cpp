// The shaped-grid editor: legend, cursor, brush, typing and the whole-grid
// keys, on the screen model.
#include <gtest/gtest.h>

#include "gridsfixture.h"

namespace vonk {
namespace {

// Base state for the editor tests. Key presses are only queued until editor() runs, while put()
// changes the screen at once, so a put() written after a press() still comes before that key takes
// effect.
struct EditorWorld : test::GridsWorld {
  EditorWorld() {
    chooseList("ANIMALS", {"CAT", "DOG"});
    m.run.gridTypeChoice = "1";  // a finished puzzle is being customised
  }
  // The grid area of a row, columns 35 to 79.
  std::string gridRow(int row) const { return t.text(row, 35, 45); }
};
using Editor = test::Fixture<EditorWorld>;

TEST_F(Editor, LegendShowsEveryKeyAndTheFiveFields) {
  editor();
  EXPECT_EQ(t.text(23), "CTRL + B=BRUSH [ DOTS  ],  C=CLEAR GRID,  F=FILL,  P=PRINT,  A=ASCII,   ESC=EXIT");
  // char(26) is the right arrow of the PC character set, the starting typing direction. The field
  // shows one arrow character for the current direction.
  EXPECT_EQ(t.text(24), std::string("CTRL + T=TYPING [") + char(26) +
                            "], S=SPACE [2], D=DRAW [ OFF ], L=LIST [   NORMAL    ] & ENTER");
  EXPECT_EQ(t.text(25), "CTRL + E=ERASE GRID, W=HIDE WORDS [                                            ]");
  EXPECT_TRUE(t.colorsAre(23, 1, 5, 15, 0));
  EXPECT_TRUE(t.colorsAre(23, 6, 7, 7, 0)) << "\"+ \" is text";
  EXPECT_TRUE(t.colorsAre(23, 8, 8, 15, 0)) << "key letter B";
  EXPECT_TRUE(t.colorsAre(23, 17, 23, 12, 0)) << "the brush field in alert";
  EXPECT_TRUE(t.colorsAre(24, 18, 18, 12, 0));
  EXPECT_TRUE(t.colorsAre(24, 31, 31, 12, 0));
  EXPECT_TRUE(t.colorsAre(24, 43, 47, 12, 0));
  EXPECT_TRUE(t.colorsAre(24, 59, 71, 12, 0));
  EXPECT_TRUE(t.colorsAre(25, 35, 80, 7, 12)) << "the status bracket";
  EXPECT_EQ(t.screen().cursorRow(), 1);
  EXPECT_EQ(t.screen().cursorColumn(), 35);
  EXPECT_TRUE(t.screen().cursorVisible());
  EXPECT_EQ(t.screen().cursorStartLine(), 0);
  EXPECT_EQ(t.screen().cursorStopLine(), 13);
}

// The press counts leave each field on a value other than its starting one. The second half
// presses each key exactly once per value, so the cycle lengths are fixed at 3 for the brush and
// for drawing, 4 for typing and for the list, and 2 for the step.
TEST_F(Editor, StateKeysCycleAndRewriteTheFields) {
  press(key::ctrl('B'));
  press(key::ctrl('D'));
  // Typing turns right, down, left, up, so two presses end on the left arrow, char(27).
  press(key::ctrl('T'), 2);
  press(key::ctrl('S'));
  press(key::ctrl('L'), 3);
  editor();
  EXPECT_EQ(t.text(23, 17, 7), " STARS ");
  EXPECT_EQ(t.text(24, 18, 1), std::string(1, char(27)));
  EXPECT_EQ(t.text(24, 31, 1), "1");
  EXPECT_EQ(t.text(24, 43, 5), "ERASE");
  EXPECT_EQ(t.text(24, 59, 13), "  SCRAMBLED  ");

  // Each cycle comes back to its start.
  EditorWorld again;
  again.press(key::ctrl('B'), 3);
  again.press(key::ctrl('D'), 3);
  again.press(key::ctrl('T'), 4);
  again.press(key::ctrl('S'), 2);
  again.press(key::ctrl('L'), 4);
  again.editor();
  EXPECT_EQ(again.t.text(23, 17, 7), " DOTS  ");
  EXPECT_EQ(again.t.text(24, 18, 1), std::string(1, char(26)));
  EXPECT_EQ(again.t.text(24, 31, 1), "2");
  EXPECT_EQ(again.t.text(24, 43, 5), " OFF ");
  EXPECT_EQ(again.t.text(24, 59, 13), "   NORMAL    ");
}

// The row and column are where the cursor must stand after all keys, starting from row 1, column
// 35.
struct CursorCase {
  const char* name;
  std::vector<Key> keys;
  int row, column;
};

TEST_F(Editor, CursorKeysStayInTheWorkArea) {
  const Key L = key::kLeft, R = key::kRight, U = key::kUp, D = key::kDown;
  // CTRL+S switches the step from 2 to 1, so keys after it in a case move by one column.
  const Key S = key::ctrl('S');
  // Columns 2, 32, 35 and 79 are the stops for Home and End, with the list on the left and the
  // grid on the right. A move that would leave the area is dropped, not shortened: Left from
  // column 2 with step 2 would give 0, so the cursor stays, while step 1 still reaches column 1.
  const std::vector<CursorCase> cases = {
      {"Left from 35 goes to 33", {L}, 1, 33},
      {"Home from 33 goes to 2", {L, key::kHome}, 1, 2},
      {"Home right of 35 goes to 35", {R, key::kHome}, 1, 35},
      {"End from 2 goes to 32", {L, key::kHome, key::kEnd}, 1, 32},
      {"End from 33 goes to 79", {L, key::kEnd}, 1, 79},
      {"End from 32 goes to 79", {L, key::kHome, key::kEnd, key::kEnd}, 1, 79},
      {"Right at 79 stays", {L, key::kEnd, R}, 1, 79},
      {"Right with step 1 stops at 79", {L, key::kEnd, S, R}, 1, 79},
      {"Left with step 2 at 2 stays", {L, key::kHome, L}, 1, 2},
      {"Left with step 1 reaches 1", {L, key::kHome, S, L}, 1, 1},
      {"Up at row 1 stays", {U}, 1, 35},
      {"PgDn then Down stays at 22", {key::kPgDn, D}, 22, 35},
      {"PgUp goes to row 1", {D, D, key::kPgUp}, 1, 35},
      {"unlisted keys do nothing", {key::kF1, key::ctrl('G'), Key(1, '\x7f')}, 1, 35},
  };
  for (const CursorCase& c : cases) {
    EditorWorld e;
    for (const Key& k : c.keys) e.press(k);
    e.editor();
    EXPECT_EQ(e.t.screen().cursorRow(), c.row) << c.name;
    EXPECT_EQ(e.t.screen().cursorColumn(), c.column) << c.name;
    // Only the last case begins with F1. Its keys must not move the cursor, and they must not be
    // typed into the grid either, hence the check for a blank row.
    if (c.keys.front() == key::kF1) {
      EXPECT_EQ(e.gridRow(1), std::string(45, ' ')) << c.name;
    }
  }
}

// The full grid starts at row 1, column 35. The reduced one is inset, so its first cell is four
// rows lower and eight columns further right.
TEST_F(Editor, ReducedGridStartsAtItsFirstCell) {
  m.settings.gridSize = "Reduced";
  editor();
  EXPECT_EQ(t.screen().cursorRow(), 5);
  EXPECT_EQ(t.screen().cursorColumn(), 43);
}

struct BrushCase {
  int drawPresses;   // CTRL+D: 0 OFF, 1 ERASE, 2 ON
  int brushPresses;  // CTRL+B: 0 DOTS, 1 STARS, 2 LETTERS
  char before;
  char after;  // '?' for any capital letter
};

TEST_F(Editor, BrushActsOnlyWhereItsRuleMatches) {
  // Dots and stars go only onto blanks. The letters brush also replaces dots and stars, but leaves
  // '/' and existing letters. ERASE removes only the mark of the current brush, and OFF changes
  // nothing.
  const std::vector<BrushCase> cases = {
      {2, 0, ' ', '.'}, {2, 1, ' ', '*'}, {2, 0, 'A', 'A'}, {2, 0, '*', '*'}, {2, 1, '.', '.'},
      {2, 2, ' ', '?'}, {2, 2, '.', '?'}, {2, 2, '*', '?'}, {2, 2, '/', '/'}, {2, 2, 'Q', 'Q'},
      {1, 0, '.', ' '}, {1, 1, '*', ' '}, {1, 0, 'A', 'A'}, {1, 0, '/', '/'},
      {0, 0, ' ', ' '}, {0, 2, '.', '.'},
  };
  for (const BrushCase& c : cases) {
    EditorWorld e;
    e.put(1, 37, c.before);
    e.press(key::ctrl('D'), c.drawPresses);
    e.press(key::ctrl('B'), c.brushPresses);
    // One step right from column 35 lands on column 37, the prepared cell; the brush acts on the
    // cell the cursor arrives at.
    e.press(key::kRight);
    e.editor();
    const char got = e.at(1, 37);
    const std::string what = std::to_string(c.drawPresses) + "/" + std::to_string(c.brushPresses) + " on '" +
                             c.before + "'";
    // The letters brush may give any capital, so only the range can be checked.
    if (c.after == '?') {
      EXPECT_TRUE(got >= 'A' && got <= 'Z') << what << " gave '" << got << "'";
    } else {
      EXPECT_EQ(got, c.after) << what;
    }
    // Colour is checked only after a change, since a cell the brush leaves alone is not repainted.
    if (got != c.before) {
      EXPECT_TRUE(e.t.colorsAre(1, 37, 37, 7, 1)) << what;
    }
  }
}

TEST_F(Editor, BrushOnTheListSideUsesGreyOnBlackAndNeverActsOffTheArea) {
  // Two presses go past ERASE to ON, with the dots brush still selected.
  press(key::ctrl('D'), 2);
  press(key::kLeft);  // to column 33: a dot on the list side
  press(key::kUp);    // would leave the work area: no brush either
  put(1, 33, ' ');
  editor();
  EXPECT_EQ(at(1, 33), '.');
  EXPECT_TRUE(t.colorsAre(1, 33, 33, 7, 0));
  EXPECT_EQ(at(1, 35), ' ') << "the start cell is only drawn by a move onto it";
}

// The cursor goes 35, 37, 39 with step 2, then 40 after the 'c' typed with step 1. Backspace steps
// back by 1 to column 39 and blanks it, which is why that cell is empty yet carries the grid
// colours.
TEST_F(Editor, TypingWritesAsTypedAndBackspaceStepsBack) {
  t.keys().type("aB");
  press(key::ctrl('S'));
  t.keys().type("c");
  press(key::kBackspace);
  editor();
  EXPECT_EQ(t.text(1, 35, 5), "a B  ") << "step 2 then step 1; c was blanked";
  EXPECT_EQ(t.screen().cursorColumn(), 39);
  for (int c : {35, 37, 39}) EXPECT_TRUE(t.colorsAre(1, c, c, 7, 1));
}

// From row 21, 'x' moves the cursor to row 22. 'y' is written there but cannot advance, so 'z'
// replaces it. Vertical typing moves one row at a time even though the column step is 2.
TEST_F(Editor, TypingDownAtRow22KeepsOverwritingTheLastRow) {
  press(key::kPgDn);
  press(key::kUp);
  press(key::ctrl('T'));  // down
  t.keys().type("xyz");
  editor();
  EXPECT_EQ(at(21, 35), 'x');
  EXPECT_EQ(at(22, 35), 'z');
  EXPECT_EQ(t.screen().cursorRow(), 22);
}

TEST_F(Editor, BackspaceAtTheEdgeBlanksTheCellUnderTheCursor) {
  put(1, 35, 'Q');
  put(2, 35, 'R');
  // Three presses select up, so backspace goes the opposite way, from row 1 to row 2, and Q in row
  // 1 survives.
  press(key::ctrl('T'), 3);  // up: backspace steps down
  press(key::kBackspace);    // to row 2, blanks R
  press(key::kPgUp);
  press(key::ctrl('T'));  // right again
  press(key::kHome);
  press(key::kHome);  // column 2
  // Stepping back 2 from column 2 would leave the area, so the cursor stays and the cell under it
  // is blanked. The S put there beforehand proves that the blank was really written.
  press(key::kBackspace);
  put(1, 2, 'S');
  editor();
  EXPECT_EQ(at(1, 35), 'Q');
  EXPECT_EQ(at(2, 35), ' ');
  EXPECT_EQ(at(1, 2), ' ') << "left edge for step 2: blanked in place";
  EXPECT_TRUE(t.colorsAre(1, 2, 2, 7, 0));
}

// A customised puzzle: a few letters in the grid area and a word in the list.
struct WholeGridWorld : EditorWorld {
  // Screen column 35 is grid column 2, and each further cell adds 2 to both. Only the K at column
  // 35 is also stored in the arrays; those at columns 37 and 39 exist on the screen alone. The dot
  // at row 5, column 5 lies on the list side and shows which keys reach beyond the grid.
  WholeGridWorld() {
    for (int c : {35, 37, 39}) put(3, c, 'K');
    put(4, 41, '.');
    put(5, 5, '.');
    m.grid.letter(3, 2) = 'K';
    m.grid.solution(3, 2) = 'K';
  }
};
using WholeGrid = test::Fixture<WholeGridWorld>;

// The first press turns letters into dots, the second blanks the dots, and the third fills all 22
// rows with dots. The array entries are emptied as well.
TEST_F(WholeGrid, ThreeErasesInARowTakeLettersThenShapeThenDrawABox) {
  std::vector<std::string> row3, row4;
  auto snapshot = [&] {
    row3.push_back(gridRow(3));
    row4.push_back(gridRow(4));
  };
  for (int i = 0; i < 3; ++i) {
    press(key::ctrl('E'));
    // The callback sits in the key queue behind its press, so it sees the screen after that erase
    // and before the next.
    t.keys().then(snapshot);
  }
  editor();
  ASSERT_EQ(row3.size(), 3u);
  EXPECT_EQ(row3[0], ". . ." + std::string(40, ' '));
  EXPECT_EQ(row4[0], "      ." + std::string(38, ' '));
  EXPECT_EQ(row3[1], std::string(45, ' '));
  EXPECT_EQ(row4[1], std::string(45, ' '));
  std::string box;
  // Cells lie on the odd columns 35 to 79, which makes 23 marks a row with blanks between them.
  for (int c = 35; c <= 79; ++c) box += (c % 2 == 1) ? '.' : ' ';
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(gridRow(r), box) << "row " << r;
  EXPECT_EQ(m.grid.letter(3, 2), 0);
  EXPECT_EQ(m.grid.solution(3, 2), 0);
  EXPECT_EQ(at(5, 5), '.') << "the list side is not erased";
  for (int c = 35; c <= 79; c += 2) EXPECT_TRUE(t.colorsAre(10, c, c, 7, 1));
}

// If the arrow did not reset the count, the erase after it would be the third and would draw the
// box. As a first erase it finds neither letters nor marks, so the grid stays blank. The later
// brush change must not draw anything either.
TEST_F(WholeGrid, AnArrowBetweenErasesStartsTheCountAgain) {
  press(key::ctrl('E'), 2);
  press(key::kRight);
  press(key::ctrl('E'));
  press(key::kLeft);
  press(key::ctrl('B'));  // stars
  editor();
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(gridRow(r), std::string(45, ' ')) << "row " << r;
}

// The letters brush has no single mark of its own to leave behind, so the shape is kept in dots.
TEST_F(WholeGrid, FirstEraseWithLettersBrushLeavesDots) {
  press(key::ctrl('B'), 2);
  press(key::ctrl('E'));
  editor();
  EXPECT_EQ(gridRow(3).substr(0, 5), ". . .");
}

// Cells 2, 4 and 6 of row 1 map to columns 35, 37 and 39. A letter shows as itself, an open cell
// as the current brush mark and a blocked cell as a blank, which gives "A .   " with dots and "A *
// " with stars.
TEST_F(WholeGrid, ClearGridRedrawsFromTheSolution) {
  m.grid.solution(1, 2) = 'A';
  m.grid.solution(1, 4) = kOpenCell;
  m.grid.solution(1, 6) = kBlockedCell;
  put(1, 36, 'Z');  // a gap column gets its blank back
  press(key::ctrl('C'));
  std::string withDots;
  t.keys().then([&] { withDots = t.text(1, 35, 6); });
  press(key::ctrl('B'));  // stars: open cells show as stars
  press(key::ctrl('C'));
  editor();
  EXPECT_EQ(withDots, "A .   ");
  EXPECT_EQ(t.text(1, 35, 6), "A *   ");
  EXPECT_EQ(t.text(3, 35, 2), "K ");
  // The K seen here before was only on the screen. Its solution cell was never set, so the redraw
  // replaces it with character 0.
  EXPECT_EQ(at(3, 37), 0) << "a cell holding 0 shows code 0";
}

// The first erase already empties the solution, so the redraw cannot bring the K back. Gap columns
// become blanks and cells holding 0 show code 0, so both count as empty.
TEST_F(WholeGrid, ClearGridRightAfterEraseShowsAnEmptyArea) {
  press(key::ctrl('E'));
  press(key::ctrl('C'));
  editor();
  for (int r = 1; r <= 22; ++r)
    for (int c = 35; c <= 79; ++c) {
      const int ch = t.cell(r, c).ch;
      EXPECT_TRUE(ch == ' ' || ch == 0) << r << "," << c;
    }
}

// Fill works on the screen and covers the list side too. Each mark keeps the colours of its side,
// letters stay, and the cursor returns to where it was.
TEST_F(WholeGrid, FillWithStarsTurnsEveryDotIntoAStarAlsoInTheList) {
  press(key::ctrl('B'));
  press(key::ctrl('F'));
  editor();
  EXPECT_EQ(at(4, 41), '*');
  EXPECT_EQ(at(5, 5), '*');
  EXPECT_EQ(gridRow(3).substr(0, 5), "K K K");
  EXPECT_TRUE(t.colorsAre(5, 5, 5, 7, 0));
  EXPECT_TRUE(t.colorsAre(4, 41, 41, 7, 1));
  EXPECT_EQ(t.screen().cursorRow(), 1);
  EXPECT_EQ(t.screen().cursorColumn(), 35);
}

// Letters replace both dots and stars. The second world shows that a dots fill also converts
// stars.
TEST_F(WholeGrid, FillWithLettersAndBackWithDots) {
  put(6, 41, '*');
  press(key::ctrl('B'), 2);
  press(key::ctrl('F'));
  t.keys().then([&] {
    EXPECT_TRUE(at(4, 41) >= 'A' && at(4, 41) <= 'Z');
    EXPECT_TRUE(at(6, 41) >= 'A' && at(6, 41) <= 'Z');
  });
  editor();

  EditorWorld dots;
  dots.put(6, 41, '*');
  dots.press(key::ctrl('F'));
  dots.editor();
  EXPECT_EQ(dots.at(6, 41), '.');
}

TEST_F(Editor, EscapeEndsTheEditorInGreyOnBlack) {
  // Set beforehand so that the 0 expected below must come from leaving the editor.
  m.run.showWhileHiding = 1;
  press(key::kRight);
  press(key::kEsc);
  editor();
  EXPECT_TRUE(returned);
  EXPECT_EQ(m.run.showWhileHiding, 0);
  EXPECT_EQ(t.screen().foreground(), 7);
  EXPECT_EQ(t.screen().background(), 0);
}

TEST_F(Editor, SavingRedrawsTheLegend) {
  press(key::ctrl('A'));
  // The empty answer ends the save prompt, so the Esc that follows reaches the editor and ends it.
  // The legend must be back on its rows by then.
  press(key::kEnter);  // no name: nothing is saved
  press(key::kEsc);
  editor();
  EXPECT_TRUE(returned);
  EXPECT_EQ(t.text(23, 1, 16), "CTRL + B=BRUSH [");
  EXPECT_EQ(t.text(25, 1, 20), "CTRL + E=ERASE GRID,");
}

}  // namespace
}  // namespace vonk
