// Hiding the words again into a drawn shape, the difficulty prompt, and the
// four list forms of Enter.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "gridsfixture.h"

namespace vonk {
namespace {

// Scripted keys drive the shaped-grid editor on a headless machine, and the tests then compare the
// screen, the two letter grids and the run's state with what was drawn and listed. A test chooses
// its list, draws its shape and queues its keys before it calls editor(), because the editor runs
// only until it asks for a key the script does not hold. What shows only midway, such as a prompt,
// is copied by a callback queued between two keys and checked after the run. Most tests hide words
// with CTRL+W; the last ones press Enter to list them.
struct RehideWorld : test::GridsWorld {
  RehideWorld() { m.run.gridTypeChoice = "1"; }

  // Draws dots in the grid area: rows top..bottom, grid columns left..right
  // (even columns only, as the editor's step 2 draws them).
  void drawShape(int top, int bottom, int left, int right) {
    // Grid column c stands at screen column c + 33, so grid column 2 is screen column 35. The step
    // of two starts from left, which must be even or the dots land in the gap columns.
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; c += 2) {
        put(r, c + 33, '.');
        shape.insert({r, c});
      }
  }

  // True when the word stands in solutionGrid (hidden letters among dots)
  // along one of the eight directions.
  bool hidden(const std::string& word) {
    // Tries every letter cell as the word's start and walks from it in each direction. A column
    // step is 2 because letters stand in even columns: with dr 1 and dc -2, a word starting at
    // 3,10 goes on at 4,8. An empty word matches at once.
    for (int r = 1; r <= kGridRows; ++r)
      for (int c = 2; c <= kGridColumns; c += 2)
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -2; dc <= 2; dc += 2) {
            // Without a step the same cell would be read again and again, and a word of one
            // repeated letter would be found in a single cell.
            if (dr == 0 && dc == 0) continue;
            bool ok = true;
            for (std::size_t i = 0; ok && i < word.size(); ++i) {
              const int rr = r + dr * static_cast<int>(i), cc = c + dc * static_cast<int>(i);
              // The bounds come first, so that a word running off the edge ends the walk before
              // solution() is asked for a cell outside the grid.
              ok = rr >= 1 && rr <= kGridRows && cc >= 1 && cc <= kGridColumns &&
                   m.grid.solution(rr, cc) == word[i];
            }
            if (ok) return true;
          }
    return false;
  }

  // The letter cells drawn open, as row and grid column. A test that puts a mark by hand adds it
  // here too when the mark opens a letter cell.
  std::set<std::pair<int, int>> shape;
};
using Rehide = test::Fixture<RehideWorld>;

TEST_F(Rehide, StartOnANewShapedGridListsTheWordsInAFullBox) {
  chooseList("ANIMALS", {"CAT", "GREAT DANE"});
  m.run.gridTypeChoice = "3";
  // A letter from an earlier puzzle, so that the check for 0 below shows the start really clears
  // the grid.
  m.grid.letter(2, 2) = 'X';
  m.run.scrambledListShown = 4;  // left over from a scrambled puzzle before
  m.run.skippedWords[1] = 1;
  editor();
  EXPECT_EQ(m.run.scrambledListShown, 0) << "the list is shown plain";
  EXPECT_EQ(m.run.skippedWords[1], 0) << "a new grid has left out no words";
  EXPECT_EQ(t.text(2, 13, 7), "ANIMALS");
  EXPECT_TRUE(t.colorsAre(2, 13, 19, 15, 0));
  EXPECT_EQ(t.text(5, 2, 3), "CAT");
  EXPECT_EQ(t.text(6, 2, 10), "GREAT DANE");
  std::string box;
  // Odd screen columns are the even grid columns, so the full box has a dot at 35, 37 and so on to
  // 79, with blank gaps between.
  for (int c = 35; c <= 79; ++c) box += (c % 2 == 1) ? '.' : ' ';
  for (int r = 1; r <= 22; ++r) EXPECT_EQ(t.text(r, 35, 45), box) << "row " << r;
  EXPECT_TRUE(t.colorsAre(1, 35, 80, 7, 1));
  EXPECT_EQ(m.run.gridTypeChoice, "");
  EXPECT_EQ(m.grid.letter(2, 2), 0) << "nothing is hidden at the start";
  EXPECT_EQ(t.text(25, 35, 46), "[" + std::string(44, ' ') + "]");
}

TEST_F(Rehide, HideWordsPutsEveryWordInsideTheDrawnShape) {
  // The empty fourth slot keeps its line: WREN, the fifth, is listed on row 9. BLUE JAY is listed
  // with its blank but hidden without it.
  chooseList("BIRDS", {"OWL", "EMU", "BLUE JAY", "", "WREN"});
  drawShape(3, 10, 10, 30);
  put(12, 20 + 33, 'x');  // a typed letter is an open cell too
  shape.insert({12, 20});
  put(3, 11 + 33, '.');  // a mark in a gap column: an open cell no word uses
  // Every slot starts as left out, so the zeros checked at the end must come from the hiding.
  m.run.skippedWords.fill(1);
  m.run.scrambledListShown = 4;
  press(key::ctrl('W'));
  editor();
  EXPECT_EQ(m.run.scrambledListShown, 0) << "the words are listed plain after hiding";
  for (const char* w : {"OWL", "EMU", "BLUEJAY", "WREN"}) EXPECT_TRUE(hidden(w)) << w;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 2; c <= kGridColumns; c += 2) {
      const bool inShape = shape.count({r, c}) > 0;
      const int ch = t.cell(r, c + 33).ch;
      if (inShape) {
        EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << r << "," << c;
        EXPECT_EQ(m.grid.letter(r, c), ch);
      } else {
        EXPECT_EQ(ch, ' ') << r << "," << c;
        EXPECT_EQ(m.grid.solution(r, c), kBlockedCell) << r << "," << c;
      }
    }
  for (int r = 1; r <= 22; ++r)
    for (int c = 36; c <= 80; c += 2) EXPECT_EQ(t.cell(r, c).ch, ' ') << "gap " << r << "," << c;
  EXPECT_EQ(m.grid.letter(3, 11), kOpenCell);
  EXPECT_EQ(t.text(5, 2, 3), "OWL");
  EXPECT_EQ(t.text(7, 2, 8), "BLUE JAY");
  EXPECT_EQ(t.text(9, 2, 4), "WREN");
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(m.run.skippedWords[i], 0) << i;
  EXPECT_EQ(t.text(25, 49, 17), std::string(17, ' ')) << "the busy message is gone";
}

// A hand-edited item of 22 letters, which the whole box could hold: hiding
// again lists and hides its first 15 letters, and the solution holds no
// letter more.
TEST_F(Rehide, HideWordsHidesALongHandEditedItemAsTheListShowsIt) {
  chooseList("LONG", {"VERYLONGWORDTHATGOESON"});
  drawShape(1, kGridRows, 2, kGridColumns);
  press(key::ctrl('W'));
  editor();
  EXPECT_EQ(t.text(5, 2, 16), "VERYLONGWORDTHA ");
  EXPECT_TRUE(hidden("VERYLONGWORDTHA"));
  int letters = 0;
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 2; c <= kGridColumns; c += 2) letters += m.grid.solution(r, c) >= 'A' && m.grid.solution(r, c) <= 'Z';
  // hidden() would also find the 15 letters as the start of a longer word; only the count shows
  // that no 16th was hidden.
  EXPECT_EQ(letters, 15);
}

// Down or diagonally at most 5 letters fit, and across at most 10, so TOOLONGWORD with its 11
// brings the prompt however the random places fall, while two-letter words fit.
struct DifficultyWorld : RehideWorld {
  DifficultyWorld() {
    drawShape(18, 22, 2, 20);  // 5 rows of 10 cells: no room for 11 letters
  }
  std::string promptLine(int row) const { return t.text(row, 2, 15); }
};
using Difficulty = test::Fixture<DifficultyWorld>;

TEST_F(Difficulty, NextWordSkipsItAndTheNextTakesItsLine) {
  chooseList("SHORT", {"AB", "TOOLONGWORD", "CD"});
  std::string message, prompt[3], again;
  press(key::ctrl('W'));
  // Runs while the prompt waits for its answer; after the run the message and the prompt are gone
  // from the screen.
  t.keys().then([&] {
    message = t.text(25, 37, 37);
    for (int i = 0; i < 3; ++i) prompt[i] = promptLine(6 + i);
  });
  press("x");  // not an answer: the prompt comes back
  t.keys().then([&] { again = promptLine(6); });
  press("n");
  editor();
  EXPECT_EQ(message, "HAVING DIFFICULTY PLACING TOOLONGWORD");
  EXPECT_EQ(prompt[0], "K = KEEP TRYING");
  EXPECT_EQ(prompt[1], "N = NEXT WORD  ");
  EXPECT_EQ(prompt[2], "Q = QUIT       ");
  EXPECT_EQ(again, "K = KEEP TRYING");
  EXPECT_EQ(t.text(5, 2, 3), "AB ");
  EXPECT_EQ(t.text(6, 2, 15), "CD" + std::string(13, ' '));
  EXPECT_EQ(t.text(7, 2, 15), std::string(15, ' '));
  // The marks go by list slot, not by screen line: CD has moved up to row 6, but its slot 2 stays
  // unmarked.
  EXPECT_EQ(m.run.skippedWords[1], 1);
  EXPECT_EQ(m.run.skippedWords[2], 0);
  EXPECT_TRUE(hidden("AB"));
  EXPECT_TRUE(hidden("CD"));
  EXPECT_EQ(t.text(25, 37, 42), std::string(42, ' '));
}

TEST_F(Difficulty, QuitLeavesOutTheWordAndEveryLaterOne) {
  chooseList("SHORT", {"AB", "TOOLONGWORD", "CD"});
  press(key::ctrl('W'));
  press("Q");
  editor();
  EXPECT_EQ(t.text(6, 2, 15), std::string(15, ' '));
  EXPECT_EQ(m.run.skippedWords[0], 0);
  // Quitting marks all slots after the word as well, the empty ones included.
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(m.run.skippedWords[i], 1) << i;
  EXPECT_TRUE(hidden("AB"));
  for (int c = 2; c <= 12; c += 2) {
    const int ch = t.cell(20, c + 33).ch;
    EXPECT_TRUE(ch >= 'A' && ch <= 'Z') << "filled at once, column " << c;
  }
}

TEST_F(Difficulty, KeepTryingShowsTheWordAgainOnItsLine) {
  chooseList("SHORT", {"AB", "TOOLONGWORD"});
  std::string secondTry;
  press(key::ctrl('W'));
  press("k");
  t.keys().then([&] { secondTry = t.text(25, 37, 37); });
  // The word can never fit, so a second try ends at the same prompt, and N is needed to get past
  // it.
  press("n");
  editor();
  EXPECT_EQ(secondTry, "HAVING DIFFICULTY PLACING TOOLONGWORD");
  EXPECT_EQ(t.text(6, 2, 15), std::string(15, ' '));
}

TEST_F(Difficulty, NextOnThe15thWordPromptsInTheFirstColumn) {
  // Empty slots use up lines, so these 14 take rows 5 to 18 and the long word comes to row 19, the
  // last of the first column. Once it is skipped, AB takes that row and CD opens the second column
  // at row 5.
  std::vector<std::string> words(14, "");
  words.push_back("TOOLONGWORD");
  words.push_back("AB");
  words.push_back("CD");
  chooseList("LATE", words);
  std::string prompt;
  press(key::ctrl('W'));
  t.keys().then([&] { prompt = promptLine(19) + promptLine(21); });
  press("N");
  editor();
  EXPECT_EQ(prompt, "K = KEEP TRYINGQ = QUIT       ");
  EXPECT_EQ(t.text(19, 2, 2), "AB");
  EXPECT_EQ(t.text(5, 18, 2), "CD");
}

// Hidden as the list shows it, its first 15 letters: the prompt names those.
TEST_F(Difficulty, ALongHandEditedWordNeverScrollsTheScreen) {
  chooseList("SHORT", {"AB", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"});
  // A mark outside the grid area that would move if the screen scrolled. The message starts at
  // column 37 of the bottom row: with all 26 letters it would run to column 88, with 15 it ends at
  // 77 and leaves the bracket in column 80 alone.
  put(1, 2, 'T');
  std::string message;
  press(key::ctrl('W'));
  t.keys().then([&] { message = t.text(25, 37, 44); });
  press("N");
  editor();
  EXPECT_EQ(message, "HAVING DIFFICULTY PLACING ABCDEFGHIJKLMNO  ]");
  EXPECT_EQ(at(1, 2), 'T') << "the screen stayed where it was";
  EXPECT_EQ(t.text(25, 37, 42), std::string(42, ' '));
}

struct FormCase {
  int presses;  // CTRL+L
  std::string line1, line2;
  int scrambled;
};

TEST_F(Rehide, EnterShowsTheListInEachForm) {
  const std::vector<FormCase> cases = {
      {0, "NEW YORK", "PARIS", 0},
      {1, "N__ Y___", "P____", 0},
      {2, "___ ____", "_____", 0},
  };
  for (const FormCase& c : cases) {
    // A new world for each case, so that the CTRL+L presses count from the first form and no list
    // is left from the case before.
    RehideWorld r;
    r.chooseList("CITIES", {"NEW YORK", "PARIS", "A  B"});
    // Marks PARIS as left out, which the plain form shows by a brighter colour than that of NEW
    // YORK.
    r.m.run.skippedWords[1] = 1;
    r.m.run.scrambledListShown = 4;
    r.put(12, 5, 'Z');  // the list area is blanked first
    r.press(key::ctrl('L'), c.presses);
    r.press(key::kEnter);
    r.editor();
    EXPECT_EQ(r.t.text(5, 2, 8), c.line1) << c.presses;
    EXPECT_EQ(r.t.text(6, 2, 5), c.line2) << c.presses;
    EXPECT_EQ(r.t.text(12, 5, 1), " ") << c.presses;
    EXPECT_EQ(r.m.run.scrambledListShown, c.scrambled) << c.presses;
    if (c.presses == 0) {
      EXPECT_TRUE(r.t.colorsAre(5, 2, 9, 7, 0));
      EXPECT_TRUE(r.t.colorsAre(6, 2, 6, 15, 0)) << "a word left out stands out";
    }
    if (c.presses == 1) {
      EXPECT_EQ(r.t.text(7, 2, 4), "A  B") << "the character after the first blank is a blank";
    }
  }
}

TEST_F(Rehide, EnterWithScrambledFormScramblesEachWord) {
  chooseList("CITIES", {"NEW YORK"});
  press(key::ctrl('L'), 3);
  press(key::kLineFeed);
  editor();
  std::string shown = t.text(5, 2, 8);
  EXPECT_EQ(shown[3], ' ');
  std::string first = shown.substr(0, 3), second = shown.substr(4);
  // The order is random, so the letters are compared sorted. The blank stays in fourth place
  // because each word is mixed within itself.
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, "ENW");
  EXPECT_EQ(second, "KORY");
  EXPECT_EQ(m.run.scrambledListShown, 4);
}

TEST_F(Rehide, EnterWithTheSecondColumnStopsAtTheEndOfTheFile) {
  std::vector<std::string> words(30, "");
  // With the second column chosen the list starts at the 16th item, index 15, on row 5; index 29,
  // the last slot of the file, lands on row 19.
  words[15] = "SIXTEENTH";
  words[29] = "LAST";
  chooseList("LONG", words);
  m.run.columnChoice = "2";
  press(key::kEnter);
  press(key::kEsc);
  editor();
  EXPECT_TRUE(returned) << "no error screen";
  EXPECT_EQ(t.text(5, 2, 9), "SIXTEENTH");
  EXPECT_EQ(t.text(19, 2, 4), "LAST");
  EXPECT_EQ(m.errorCount, 0);
}

TEST_F(Rehide, ReducedGridReadsAtMost15Items) {
  std::vector<std::string> words(30, "AB");
  words[14] = "FIFTEENTH";
  words[15] = "SIXTEENTH";
  chooseList("HALF", words);
  m.settings.gridSize = "Reduced";
  press(key::kEnter);
  editor();
  EXPECT_EQ(t.text(19, 2, 9), "FIFTEENTH");
  // A 16th item would open the second column here.
  EXPECT_EQ(t.text(5, 18, 9), std::string(9, ' '));
}

}  // namespace
}  // namespace vonk
