// The make-puzzle flow and the action menu on the headless machine: the real
// main menu, list directory and picker in front of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/engine_fixture.h"
#include "flows/makepuzzle.h"
#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using test::listFile;

// A list file as the list editor writes it: 30 quoted items.

std::vector<std::string> numbered(const char* stem, int n) {
  static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                                  "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC", "AD"};
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(std::string(stem) + letters[i]);
  return v;
}

// A saved grid whose shape is a box in the top left corner: rows 1 to rows
// and grid columns 2 to lastColumn open, the rest blocked.
std::string boxShapeFile(int rows, int lastColumn) {
  std::string f = "\r\n\r\n\r\n";
  for (int r = 1; r <= 22; ++r) {
    std::string line(79, ' ');
    if (r <= rows)
      for (int c = 2; c <= lastColumn; c += 2) line[c + 32] = '.';
    f += line + "\r\n";
  }
  return f;
}

// A shape of 14 by 14 cells, which no word of 15 letters fits in any
// direction.
const char* const kSmallShape = "SMALL.PUZ";
const int kSmallRows = 14, kSmallLastColumn = 28;

// The puzzle maker after start-up, with its context in reach of the test.
struct Flow : Context {
  Flow() { startModule(m); }

  void list(const std::string& name, const std::string& contents) {
    t.dir.write("DIRECTRI.TXT", name + "\r\n");
    t.dir.write(name + ".WHL", contents);
  }
  ScriptedTerminal& keys() { return t.keys(); }
  // The main menu until the script runs out.
  void run() { runUntilIdle([&] { runMainMenu(m); }); }
  // Back into the action menu of the finished puzzle, with the keys pressed since.
  void resumeActionMenu() { runUntilIdle([&] { actionMenu(m); }); }
  // F2 with a path answer and keys for the three other questions.
  void settings(const std::string& grid, const std::string& listing, const std::string& directions) {
    keys().press(key::kF2);
    keys().press(key::kEnter);
    keys().type(grid + listing + directions);
  }
  std::string text(int row, int column, int length) const { return t.text(row, column, length); }
  // Grid type 2 at the grid-type question: the small shape, saved beforehand.
  void useSmallShape() {
    t.dir.write(kSmallShape, boxShapeFile(kSmallRows, kSmallLastColumn));
    keys().press("2");
    keys().type(kSmallShape);
    keys().press(key::kEnter);
  }

  // The puzzle as the screen shows it, cell for cell of the geometry in use.
  PuzzleGrid screenGrid() const {
    PuzzleGrid g = m.grid;
    for (int r = 1; r <= g.gridRows; ++r)
      for (int c = 2; c <= g.gridLastColumn; c += 2)
        g.letterGrid[r][c] = t.cell(r + g.screenRowOffset, c + g.screenColumnOffset).ch;
    return g;
  }
};

const char* const kBar =
    "P=PRINT     A=ASCII     S=SOLUTION     C=CUSTOMIZE     H=HIDE AGAIN     ESC=EXIT";

TEST(MakePuzzle, PreviewShowsTheListAndAsksForTheGridType) {
  Flow f;
  auto words = numbered("WORD", 30);
  words[2] = "";
  f.list("ZOO", listFile(words));
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.run();
  EXPECT_EQ(f.text(1, 31, 16), "WORD LIST - ZOO:");
  EXPECT_TRUE(f.t.colorsAre(1, 31, 42, 13, 0));
  EXPECT_TRUE(f.t.colorsAre(1, 43, 46, 15, 0));
  EXPECT_EQ(f.text(5, 23, 6), "WORDA ");
  EXPECT_EQ(f.text(7, 23, 6), "      ");  // the empty slot
  EXPECT_EQ(f.text(19, 23, 6), "WORDO ");
  EXPECT_EQ(f.text(5, 45, 6), "WORDP ");
  EXPECT_EQ(f.text(19, 45, 7), "WORDAD ");
  EXPECT_EQ(f.text(22, 1, 36), "Type 1 for standard box shaped grid.");
  EXPECT_EQ(f.text(23, 1, 36), "Type 2 for an existing shaped grid. ");
  EXPECT_EQ(f.text(24, 1, 31), "Type 3 to create a shaped grid.");
  EXPECT_EQ(f.text(25, 1, 23), "Press ESC to abort.    ");
  EXPECT_TRUE(f.t.colorsAre(22, 1, 5, 9, 0));
  EXPECT_TRUE(f.t.colorsAre(22, 6, 6, 3, 0));
  EXPECT_TRUE(f.t.colorsAre(25, 7, 9, 3, 0));
  EXPECT_TRUE(f.t.colorsAre(23, 36, 76, 7, 0));
}

TEST(MakePuzzle, ThreeWordListOnAFullGrid) {
  Flow f;
  f.list("PETS", listFile({"CAT", "DOG", "GOLD FISH"}));
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.keys().press("x");  // not a grid type: the question again
  f.keys().press("1");
  f.run();
  EXPECT_EQ(f.text(2, 13, 5), "PETS ");
  EXPECT_TRUE(f.t.colorsAre(2, 13, 16, 15, 0));
  EXPECT_EQ(f.text(5, 2, 10), "CAT       ");
  EXPECT_EQ(f.text(6, 2, 10), "DOG       ");
  EXPECT_EQ(f.text(7, 2, 10), "GOLD FISH ");
  EXPECT_EQ(f.m.run.linesShown, 30);  // 27 empty lines too
  EXPECT_EQ(f.m.run.listWrapped, 1);
  PuzzleGrid g = f.screenGrid();
  for (const char* w : {"CAT", "DOG", "GOLDFISH"}) EXPECT_FALSE(findWord(g, w).empty()) << w;
  EXPECT_EQ(g.letterGrid, f.m.grid.letterGrid);
  EXPECT_EQ(f.text(23, 1, 80), kBar);
  EXPECT_TRUE(f.t.colorsAre(23, 1, 1, 15, 2));
  EXPECT_TRUE(f.t.colorsAre(23, 2, 7, 0, 2));
  EXPECT_TRUE(f.t.colorsAre(23, 68, 75, 15, 2));
  EXPECT_TRUE(f.t.colorsAre(23, 76, 80, 0, 2));
  EXPECT_FALSE(f.t.screen().cursorVisible());
  EXPECT_EQ(f.text(25, 35, 46), std::string(46, ' '));  // the bracket went
  EXPECT_TRUE(f.t.colorsAre(25, 35, 80, 7, 0));
  EXPECT_TRUE(f.t.colorsAre(22, 35, 80, 7, 1));
  EXPECT_EQ(f.text(24, 1, 80), std::string(80, ' '));  // nothing scrolled
}

TEST(MakePuzzle, ReducedGridHidesTheChosenColumn) {
  for (const char* answer : {"2", "1", "x"}) {
    Flow f;
    f.list("BIG", listFile(numbered("W", 30)));
    f.settings("R", "x", "x");
    f.keys().press(key::kF3);
    f.keys().press(key::kEnter);
    f.keys().press("1");
    f.keys().press(answer);
    f.run();
    const bool second = std::string(answer) == "2";
    EXPECT_EQ(f.m.run.columnChoice, answer);
    EXPECT_EQ(f.text(2, 21, 4), "BIG ");
    EXPECT_EQ(f.text(5, 14, 3), second ? "WP " : "WA ");
    EXPECT_EQ(f.text(19, 14, 3), second ? "WAD" : "WO ");
    EXPECT_EQ(f.text(20, 14, 3), "   ");
    EXPECT_EQ(f.m.run.wordsRead, 15);
    PuzzleGrid g = f.screenGrid();
    EXPECT_EQ(g.letterGrid, f.m.grid.letterGrid);
    EXPECT_FALSE(findWord(g, second ? "WP" : "WA").empty());
    EXPECT_TRUE(f.t.colorsAre(5, 43, 72, 7, 1));
    EXPECT_EQ(f.t.cell(4, 43).ch, ' ');
  }
}

TEST(MakePuzzle, ColumnQuestionWording) {
  Flow f;
  f.list("BIG", listFile(numbered("W", 30)));
  f.settings("R", "x", "x");
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.keys().press("1");
  f.run();
  EXPECT_EQ(f.text(23, 1, 64), "Type 1 to hide the first column or 2 to hide the second column. ");
  EXPECT_TRUE(f.t.colorsAre(23, 1, 4, 2, 0));
  EXPECT_TRUE(f.t.colorsAre(23, 5, 7, 10, 0));
  EXPECT_EQ(f.text(22, 1, 80), std::string(80, ' '));
  EXPECT_EQ(f.text(25, 1, 80), std::string(80, ' '));
}

// Reduced size, directions 1 only, in the small shape: a word of 15 letters
// can never fit. The size keeps the reduced list column and the column
// question; the shape has the full grid's geometry.
struct Difficulty : Flow {
  explicit Difficulty(std::vector<std::string> words, const std::string& listing = "x") {
    list("HARD", listFile(words));
    settings("R", listing, "1");
    keys().press(key::kF3);
    keys().press(key::kEnter);
    useSmallShape();
    keys().press("1");
  }
  bool inShape(int r, int c) const { return r <= kSmallRows && c <= kSmallLastColumn; }
};

const std::string kLong = "ABCDEFGHIJKLMNO";

TEST(DifficultyPrompt, StandsOnTheFailedWordsLine) {
  Difficulty f({"OWL", kLong, "EMU"});
  f.run();
  EXPECT_EQ(f.text(25, 37, 42), "HAVING DIFFICULTY PLACING " + kLong + " ");
  EXPECT_TRUE(f.t.colorsAre(25, 37, 62, 15 + 16, 12));
  EXPECT_TRUE(f.t.colorsAre(25, 63, 77, 15, 12));
  EXPECT_EQ(f.text(6, 14, 15), "K = KEEP TRYING");
  EXPECT_EQ(f.text(7, 14, 15), "N = NEXT WORD  ");
  EXPECT_EQ(f.text(8, 14, 15), "Q = QUIT       ");
  EXPECT_TRUE(f.t.colorsAre(6, 14, 28, 0, 12));
  EXPECT_EQ(f.m.run.placementDifficulty, 201);
}

// A key typed while the words were being hidden, before the question was
// there, does not answer it.
TEST(DifficultyPrompt, AKeyTypedBeforeTheQuestionDoesNotAnswerIt) {
  Flow f;
  f.list("HARD", listFile({"OWL", kLong, "EMU"}));
  f.settings("R", "x", "1");
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.useSmallShape();
  f.keys().typeAhead({"1", "q"});  // column 1, and a Q typed on its heels
  f.run();
  EXPECT_EQ(f.text(6, 14, 15), "K = KEEP TRYING");
  EXPECT_EQ(f.m.run.placementDifficulty, 201);
  EXPECT_EQ(f.keys().discarded(), 1u);
}

TEST(DifficultyPrompt, NextWordTakesTheSkippedLine) {
  Difficulty f({"OWL", kLong, "EMU"}, "21");  // first letters, blank mark line
  f.keys().press("z");     // not an answer: the prompt stays
  f.keys().press("n");
  f.run();
  EXPECT_EQ(f.text(25, 35, 46), std::string(46, ' '));
  EXPECT_EQ(f.text(6, 14, 15), "E__            ");
  EXPECT_EQ(f.text(7, 14, 15), std::string(15, ' '));
  EXPECT_EQ(f.m.run.skippedWords[1], 1);
  EXPECT_EQ(f.m.run.skippedWords[0] + f.m.run.skippedWords[2], 0);
  EXPECT_EQ(f.text(23, 1, 80), kBar);

  // The solution lists the hidden words in plain form, without the skipped one.
  f.keys().press("s");
  f.resumeActionMenu();
  EXPECT_EQ(f.text(5, 14, 4), "OWL ");
  EXPECT_EQ(f.text(6, 14, 4), "EMU ");
  PuzzleGrid g = f.screenGrid();
  EXPECT_FALSE(findWord(g, "EMU").empty());
  int dots = 0;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 2; c <= kGridColumns; c += 2) dots += g.letterGrid[r][c] == '.';
  EXPECT_EQ(dots, kSmallRows * kSmallLastColumn / 2 - 6);
}

TEST(DifficultyPrompt, KeepTryingShowsTheWordAgain) {
  Difficulty f({"OWL", kLong, "EMU", "YAK"});
  f.keys().press("K");
  f.run();
  EXPECT_EQ(f.text(6, 14, 15), "K = KEEP TRYING");  // failed again, same line
  EXPECT_EQ(f.m.run.placementDifficulty, 201);
  EXPECT_EQ(f.m.run.linesShown, 2);
  EXPECT_EQ(f.m.run.wordsRead, 2);
}

TEST(DifficultyPrompt, QuitFillsTheGridWithoutTheLaterWords) {
  Difficulty f({"OWL", kLong, "EMU", "YAK"});
  f.keys().press("K");
  f.keys().press("q");
  f.run();
  EXPECT_EQ(f.m.run.wordsRead, 1);
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(f.m.run.skippedWords[i], i >= 1 ? 1 : 0) << i;
  EXPECT_EQ(f.text(6, 14, 15), std::string(15, ' '));
  EXPECT_EQ(f.text(7, 14, 3), "   ");
  EXPECT_EQ(f.text(23, 1, 80), kBar);
  PuzzleGrid g = f.screenGrid();
  EXPECT_FALSE(findWord(g, "OWL").empty());
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 2; c <= kGridColumns; c += 2) {
      const int ch = g.letterGrid[r][c];
      if (f.inShape(r, c)) {
        EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << r << "," << c;
      } else {
        EXPECT_EQ(ch, ' ') << r << "," << c;
      }
    }
}

TEST(DifficultyPrompt, FifteenthWordFailingStandsInTheFirstColumn) {
  auto words = numbered("Q", 15);
  words[14] = kLong;
  Difficulty f(words);
  f.run();
  EXPECT_EQ(f.text(19, 14, 15), "K = KEEP TRYING");
  EXPECT_EQ(f.text(20, 14, 15), "N = NEXT WORD  ");
  EXPECT_EQ(f.text(21, 14, 15), "Q = QUIT       ");

  Difficulty g(words);
  g.keys().press("N");
  g.run();
  EXPECT_EQ(g.text(19, 14, 15), std::string(15, ' '));
  EXPECT_EQ(g.m.run.skippedWords[14], 1);
  EXPECT_EQ(g.text(23, 1, 80), kBar);
}

// A hand-edited item of 26 letters is hidden as the list shows it, its first
// 15: the prompt names those, and the message stays on its row.
TEST(DifficultyPrompt, LongHandEditedWordDoesNotScrollTheScreen) {
  Difficulty f({"OWL", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
  f.run();
  EXPECT_EQ(f.text(25, 37, 44), "HAVING DIFFICULTY PLACING ABCDEFGHIJKLMNO  ]");
  EXPECT_EQ(f.text(2, 21, 5), "HARD ");  // the screen stayed where it was
  EXPECT_EQ(f.text(6, 14, 15), "K = KEEP TRYING");
}

// The letters in a layer that a word put there: neither free nor blocked.
int wordLetters(const PuzzleGrid::Layer& layer) {
  int n = 0;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 2; c <= kGridColumns; c += 2) {
      const int ch = layer[r][c];
      n += ch != kEmptyCell && ch != kOpenCell && ch != kBlockedCell;
    }
  return n;
}

// A hand-edited item of 22 letters, which the full grid could hold whole:
// on either size it is listed and hidden as its first 15 letters, and the
// solution holds no letter more.
TEST(MakePuzzle, ALongHandEditedItemIsHiddenAsTheListShowsIt) {
  for (bool reduced : {false, true}) {
    Flow f;
    f.list("LONG", listFile({"VERYLONGWORDTHATGOESON", "CAT"}));
    if (reduced) f.settings("R", "x", "x");
    f.keys().press(key::kF3);
    f.keys().press(key::kEnter);
    f.keys().press("1");
    if (reduced) f.keys().press("1");
    f.run();
    const int column = reduced ? 14 : 2;
    ASSERT_EQ(f.text(23, 1, 80), kBar) << reduced;
    EXPECT_EQ(f.text(5, column, 16), "VERYLONGWORDTHA ") << reduced;
    EXPECT_EQ(f.text(2, reduced ? 21 : 13, 5), "LONG ") << reduced;  // nothing scrolled
    PuzzleGrid solution = f.m.grid;
    solution.letterGrid = f.m.grid.solutionGrid;
    EXPECT_EQ(findWord(solution, "VERYLONGWORDTHA").size(), 1u) << reduced;
    EXPECT_FALSE(findWord(solution, "CAT").empty()) << reduced;
    EXPECT_EQ(wordLetters(f.m.grid.solutionGrid), 15 + 3) << reduced;
    EXPECT_EQ(f.screenGrid().letterGrid, f.m.grid.letterGrid) << reduced;
  }
}

TEST(ShowSolution, ListedWordsStayAndScrambledOnesArePlainAgain) {
  for (const char* listing : {"1", "4"}) {
    Flow f;
    f.list("PETS", listFile({"CAT", "DOG", "GOLD FISH"}));
    f.settings("x", listing, "x");
    f.keys().press(key::kF3);
    f.keys().press(key::kEnter);
    f.keys().press("1");
    f.run();
    EXPECT_EQ(f.m.run.scrambledListShown, std::string(listing) == "4" ? 4 : 0);
    std::string before = f.text(7, 2, 9);
    auto letters = f.m.grid.letterGrid;
    f.keys().press("S");
    f.resumeActionMenu();
    EXPECT_EQ(f.m.run.scrambledListShown, 0);
    EXPECT_EQ(f.text(7, 2, 9), "GOLD FISH");
    if (std::string(listing) == "1") {
      EXPECT_EQ(before, "GOLD FISH");
    }
    PuzzleGrid g = f.screenGrid();
    EXPECT_EQ(g.letterGrid, f.m.grid.solutionGrid);
    EXPECT_EQ(f.m.grid.letterGrid, letters);
    EXPECT_FALSE(findWord(g, "GOLDFISH").empty());
    EXPECT_EQ(f.text(23, 1, 80), kBar);
  }
}

TEST(ShowSolution, ShortHandEditedListEndsTheListing) {
  Flow f;
  f.list("PETS", listFile({"CAT", "DOG"}, 2));
  f.settings("x", "3x", "x");
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.keys().press("1");
  f.keys().press("S");
  f.run();
  EXPECT_EQ(f.t.screen().visiblePage(), 0);  // no error screen
  EXPECT_EQ(f.text(5, 2, 4), "CAT ");
  EXPECT_EQ(f.text(6, 2, 4), "DOG ");
  EXPECT_EQ(f.text(23, 1, 80), kBar);
}

TEST(ActionMenu, HideAgainReseedsAndRearranges) {
  Flow f;
  f.list("PETS", listFile({"CAT", "DOG", "GOLD FISH", "HAMSTER", "PARROT"}));
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.keys().press("1");
  f.run();
  auto first = f.m.grid.letterGrid;
  f.t.m.clock.set(40000.25);
  f.keys().press("h");
  f.resumeActionMenu();
  EXPECT_NE(f.m.grid.letterGrid, first);
  PuzzleGrid g = f.screenGrid();
  for (const char* w : {"CAT", "DOG", "GOLDFISH", "HAMSTER", "PARROT"}) EXPECT_FALSE(findWord(g, w).empty()) << w;
  EXPECT_EQ(f.text(5, 2, 4), "CAT ");
  EXPECT_EQ(f.text(23, 1, 80), kBar);

  // The same clock reading gives the same puzzle again.
  f.t.m.clock.set(36000.0);
  f.keys().press("H");
  f.resumeActionMenu();
  EXPECT_EQ(f.m.grid.letterGrid, first);
}

// P, the number of copies, Enter and ESC typed in one burst: the page is
// printed, and the ESC, typed before the print was over, is thrown away
// instead of leaving the puzzle.
TEST(ActionMenu, KeysTypedWhileAShortPrintRunsAreThrownAway) {
  Flow f;
  f.list("PETS", listFile({"CAT", "DOG"}));
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.keys().press("1");
  f.run();
  const auto puzzle = f.m.grid.letterGrid;
  f.keys().typeAhead({"p", "1", key::kEnter, key::kEsc, key::kUp});
  f.resumeActionMenu();
  EXPECT_EQ(f.keys().discarded(), 2u);
  const std::string page = f.t.dir.read("PRINTER.TXT");
  std::size_t lines = 0;
  for (std::size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 66u) << "one copy was printed";
  EXPECT_EQ(f.m.grid.letterGrid, puzzle);
  EXPECT_EQ(f.text(23, 1, 80), kBar) << "the action menu waits for the next key";
}

TEST(ActionMenu, EscapeGoesToTheListChoiceAndAgainToTheMainMenu) {
  for (int escapes : {1, 2}) {
    Flow f;
    f.list("PETS", listFile({"CAT"}));
    f.keys().press(key::kF3);
    f.keys().press(key::kEnter);
    f.keys().press("1");
    f.keys().press("?");  // not a menu key
    for (int i = 0; i < escapes; ++i) f.keys().press(key::kEsc);
    f.run();
    EXPECT_EQ(usedCells(f.m.grid.letterGrid) + usedCells(f.m.grid.solutionGrid), 0);
    if (escapes == 1) {
      EXPECT_EQ(f.text(1, 30, 19), "WORD LIST DIRECTORY");
    } else {
      EXPECT_EQ(f.text(1, 31, 18), "VONK STATUS SCREEN");
      EXPECT_EQ(f.text(22, 3, 14), "<F1=DIRECTORY>");
    }
  }
}

TEST(MakePuzzle, EscapeAtTheGridTypeGoesBackToTheList) {
  Flow f;
  f.list("PETS", listFile({"CAT"}));
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.keys().press(key::kEsc);
  f.run();
  EXPECT_EQ(f.text(1, 30, 19), "WORD LIST DIRECTORY");
}

TEST(MakePuzzle, DeletedListFileGoesToTheErrorHandler) {
  // One key more at each stage: the first error screen, the second one, the
  // main screen with both grid layers cleared.
  for (int stage = 0; stage < 3; ++stage) {
    Flow f;
    f.list("GONE", listFile({"CAT"}));
    std::filesystem::remove(f.t.dir.path() / "GONE.WHL");
    f.m.grid.letterGrid[1][2] = 'X';
    f.m.grid.solutionGrid[1][2] = 'X';
    f.keys().press(key::kF3);
    f.keys().press(key::kEnter);
    for (int i = 0; i < stage; ++i) f.keys().press(key::kEnter);
    f.run();
    if (stage < 2) {
      EXPECT_EQ(f.t.screen().visiblePage(), 2);
      EXPECT_EQ(f.text(12, 34, 8), "ERROR ->");
      EXPECT_EQ(f.text(21, 23, 35), stage == 0 ? "Correct error if possible and then:" : std::string(35, ' '));
    } else {
      EXPECT_EQ(f.t.screen().visiblePage(), 0);
      EXPECT_EQ(f.text(1, 31, 18), "VONK STATUS SCREEN");
      EXPECT_EQ(usedCells(f.m.grid.letterGrid) + usedCells(f.m.grid.solutionGrid), 0);
    }
  }
}

// A hand-edited list file: 40 items, two of 255 letters, one with a NUL byte
// and bytes above 127. Each item stays in its own column, nothing passes row
// 21, and the screen never scrolls; the puzzle is made from the first 30.
TEST(MakePuzzle, PreviewOfAnOddListFileStaysInItsColumns) {
  std::vector<std::string> items = numbered("W", 30);
  items[0] = std::string(255, 'L');
  items[1] = std::string("N\0\xE9\xFFX", 5);
  items[15] = std::string(255, 'R');
  for (int k = 31; k <= 40; ++k) items.push_back("X" + std::to_string(k));
  for (bool hide : {false, true}) {
    Flow f;
    f.list("ODD", listFile(items, items.size()));
    f.keys().press(key::kF3);
    f.keys().press(key::kEnter);
    if (hide) {
      f.useSmallShape();  // where the two long items' first 15 letters never fit
      f.keys().type("NN");
    }
    f.run();
    if (!hide) {
      EXPECT_EQ(f.text(1, 31, 16), "WORD LIST - ODD:");  // not scrolled away
      EXPECT_EQ(f.text(5, 1, 80), std::string(22, ' ') + std::string(22, 'L') + std::string(36, 'R'));
      EXPECT_EQ(f.text(6, 1, 22), std::string(22, ' '));  // nothing wrapped
      const int odd[] = {'N', 0, 0xE9, 0xFF, 'X', ' '};
      for (int i = 0; i < 6; ++i) EXPECT_EQ(f.t.cell(6, 23 + i).ch, odd[i]) << i;
      EXPECT_EQ(f.text(6, 45, 4), "WQ  ");
      EXPECT_EQ(f.text(19, 23, 3), "WO ");
      EXPECT_EQ(f.text(19, 45, 4), "WAD ");
      EXPECT_EQ(f.text(20, 45, 4), "X31 ");
      EXPECT_EQ(f.text(21, 45, 4), "X32 ");
      EXPECT_EQ(f.text(22, 37, 44), std::string(44, ' '));
      EXPECT_EQ(f.text(24, 32, 49), std::string(49, ' '));
      EXPECT_EQ(f.text(25, 20, 61), std::string(61, ' '));
      EXPECT_EQ(f.text(22, 1, 36), "Type 1 for standard box shaped grid.");
    } else {
      EXPECT_EQ(f.m.run.wordsRead, 30);
      EXPECT_EQ(f.m.run.skippedWords[0] + f.m.run.skippedWords[15], 2);
      EXPECT_EQ(f.text(2, 13, 4), "ODD ");
      EXPECT_EQ(f.text(23, 1, 80), kBar);
      EXPECT_FALSE(findWord(f.screenGrid(), "WAD").empty());
    }
  }
}

// Two items of 255 characters, hidden in a shape too small for even their
// first 15: while hiding, at the question about each and in the finished
// puzzle, each shows only in its own list column (15 characters), nowhere
// else on the screen but in the question itself on row 25.
TEST(MakePuzzle, HidingShowsALongHandEditedItemCutToItsColumn) {
  std::vector<std::string> items = numbered("W", 30);
  items[0] = std::string(255, '7');
  items[15] = std::string(255, '8');
  Flow f;
  f.list("ODD", listFile(items));
  std::vector<std::string> stray;
  auto look = [&](const char* when) {
    for (int row = 1; row < kRows; ++row)  // row 25: the question, which names the word
      for (int col = 1; col <= kColumns; ++col) {
        const int ch = f.t.cell(row, col).ch;
        const bool inFirst = col >= 2 && col <= 16, inSecond = col >= 18 && col <= 32;
        if ((ch == '7' && !inFirst) || (ch == '8' && !inSecond) || ((ch == '7' || ch == '8') && (row < 5 || row > 19)))
          stray.push_back(std::string(when) + " row " + std::to_string(row) + " column " + std::to_string(col));
      }
  };
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.useSmallShape();  // where no item of 15 characters fits
  f.keys().then([&] { look("first question"); });
  f.keys().press("N");
  f.keys().then([&] { look("second question"); });
  f.keys().press("N");
  f.run();
  ASSERT_EQ(f.text(23, 1, 80), kBar);
  look("finished");
  EXPECT_EQ(stray, std::vector<std::string>{});
}

// Fewer than 15 items and the second column of a reduced grid: the items to
// be skipped run out, which the error handler reports (62, input past end);
// the retry fails again and the handler gives up to the main screen with the
// grid cleared. Nothing is hidden from a half that the file does not hold.
TEST(MakePuzzle, SecondColumnOfAShortFileIsAReportedError) {
  for (int stage = 0; stage < 3; ++stage) {
    Flow f;
    f.list("SHORT", listFile(numbered("W", 10), 10));
    f.settings("R", "x", "x");
    f.keys().press(key::kF3);
    f.keys().press(key::kEnter);
    f.keys().press("1");
    f.keys().press("2");
    for (int i = 0; i < stage; ++i) f.keys().press(key::kEnter);
    f.run();
    if (stage < 2) {
      EXPECT_EQ(f.t.screen().visiblePage(), 2);
      EXPECT_EQ(f.text(12, 34, 9), "ERROR -> ");
      if (stage == 0) {
        EXPECT_EQ(f.text(12, 43, 3), "62 ");
      }
    } else {
      EXPECT_EQ(f.t.screen().visiblePage(), 0);
      EXPECT_EQ(f.text(1, 31, 18), "VONK STATUS SCREEN");
      EXPECT_EQ(usedCells(f.m.grid.letterGrid) + usedCells(f.m.grid.solutionGrid), 0);
    }
  }
}

// A saved grid whose shape is the left half of every row: grid columns 2 to
// 24 open, the rest blocked.
std::string halfShapeFile() { return boxShapeFile(22, 24); }

// Once a shape was loaded, the next list chosen in the same run is hidden in
// the same shape, reloaded from its file, after the continue question (full
// size) or the column question with its ESC (reduced size). ESC there gives
// up the reloaded shape and goes back to the list choice.
TEST(MakePuzzle, AnyKeyButEscAtTheContinueQuestionHidesTheWholeList) {
  Flow f;
  f.t.dir.write("HALF.PUZ", halfShapeFile());
  f.list("PETS", listFile({"CAT", "DOG", "EMU"}));
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.keys().press("2");
  f.keys().type("HALF.PUZ");
  f.keys().press(key::kEnter);
  f.keys().press(key::kEsc);    // leave the puzzle: the list choice
  f.keys().press(key::kEnter);  // the same list, in the same shape
  f.keys().press("2");          // at "Press ENTER to continue or ESC to abort."
  f.run();
  EXPECT_EQ(f.text(23, 1, 80), kBar);
  EXPECT_EQ(f.text(5, 2, 3), "CAT") << "the list starts with its first item";
  PuzzleGrid g = f.screenGrid();
  for (const char* w : {"CAT", "DOG", "EMU"}) EXPECT_FALSE(findWord(g, w).empty()) << w;
}

TEST(MakePuzzle, LoadedShapeIsReusedForTheNextList) {
  for (bool reduced : {false, true}) {
    for (bool abort : {false, true}) {
      Flow f;
      f.t.dir.write("HALF.PUZ", halfShapeFile());
      f.list("PETS", listFile({"CAT", "DOG", "EMU"}));
      if (reduced) f.settings("R", "x", "x");
      f.keys().press(key::kF3);
      f.keys().press(key::kEnter);
      f.keys().press("2");
      f.keys().type("HALF.PUZ");
      f.keys().press(key::kEnter);
      if (reduced) f.keys().press("1");  // the column question of the first puzzle
      f.keys().press("H");               // hidden again in the shape, reloaded
      bool hiddenAgainInShape = true;
      f.keys().then([&] {
        PuzzleGrid g = f.screenGrid();
        for (int r = 1; r <= 22; ++r)
          for (int c = 2; c <= 46; c += 2) hiddenAgainInShape &= (g.letterGrid[r][c] == ' ') == (c > 24);
        hiddenAgainInShape &= f.text(23, 1, 80) == kBar;
      });
      f.keys().press(key::kEsc);  // leave the puzzle: the list choice
      f.keys().press(key::kEnter);       // the same list again
      std::string question, row25;
      bool shapeReloaded = false;
      f.keys().then([&] {
        question = f.text(23, 1, 80);
        row25 = f.text(25, 1, 80);
        if (reduced) {
          EXPECT_TRUE(f.t.colorsAre(23, 63, 65, 2, 0));
          EXPECT_TRUE(f.t.colorsAre(23, 66, 70, 10, 0));
          EXPECT_TRUE(f.t.colorsAre(23, 71, 79, 2, 0));
        } else {
          EXPECT_TRUE(f.t.colorsAre(25, 1, 80, 2, 0));
          EXPECT_TRUE(f.t.colorsAre(23, 1, 5, 2, 0));
          EXPECT_TRUE(f.t.colorsAre(23, 6, 12, 10, 0));
          EXPECT_TRUE(f.t.colorsAre(23, 13, 26, 2, 0));
          EXPECT_TRUE(f.t.colorsAre(23, 27, 31, 10, 0));
          EXPECT_TRUE(f.t.colorsAre(23, 32, 40, 2, 0));
        }
        shapeReloaded = f.m.grid.letterGrid[1][24] == kOpenCell && f.m.grid.letterGrid[1][26] == kBlockedCell;
      });
      f.keys().press(abort ? key::kEsc : key::kEnter);
      f.run();
      EXPECT_EQ(question, reduced ? "Type 1 to hide the first column or 2 to hide the second column or ESC to abort. "
                                  : "Press ENTER to continue or ESC to abort." + std::string(40, ' '));
      EXPECT_EQ(row25, std::string(80, ' '));
      EXPECT_TRUE(hiddenAgainInShape);
      EXPECT_TRUE(shapeReloaded);
      EXPECT_EQ(f.m.run.gridFileState, 1);
      EXPECT_EQ(f.m.grid.gridRows, 22);  // a shape has the full geometry, whatever the size setting
      if (abort) {
        EXPECT_EQ(f.text(1, 30, 19), "WORD LIST DIRECTORY");
        EXPECT_EQ(usedCells(f.m.grid.letterGrid), 0);
      } else {
        EXPECT_EQ(f.text(23, 1, 80), kBar);
        PuzzleGrid g = f.screenGrid();
        for (const char* w : {"CAT", "DOG", "EMU"}) {
          auto seen = findWord(g, w);
          ASSERT_FALSE(seen.empty()) << w;
        }
        for (int r = 1; r <= 22; ++r)
          for (int c = 26; c <= 46; c += 2) EXPECT_EQ(g.letterGrid[r][c], ' ') << r << "," << c;
      }
    }
  }
}

TEST(MakePuzzle, EmptyDirectoryReturnsToTheMainMenu) {
  Flow f;
  f.t.dir.write("DIRECTRI.TXT", "");
  f.keys().press(key::kF3);
  f.keys().press(key::kEnter);
  f.run();
  EXPECT_EQ(f.text(1, 31, 18), "VONK STATUS SCREEN");
}

}  // namespace
}  // namespace vonk::test
