// The settings dialogue (F2) through the real main menu.
#include <gtest/gtest.h>

#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

// Holds a started module whose keyboard is filled in advance. Nothing happens when keys are
// queued; run then lets the main menu use them up and returns with the screen as it stands, even
// in the middle of a question.
struct Settings : Context {
  Settings() { startModule(m); }

  // F2, then the typed path (Enter ends it) and one key for each later question.
  void answer(const std::string& path, const std::string& keys) {
    // The keys join a queue, so several rounds of answers can be lined up before one run.
    t.keys().press(key::kF2);
    t.keys().type(path);
    t.keys().press(key::kEnter);
    t.keys().type(keys);
  }
  void run() { runUntilIdle([&] { runMainMenu(m); }); }
  std::string text(int row, int column, int length) const { return t.text(row, column, length); }
};

TEST(SettingsDialogue, EachQuestionOverTheStatusScreen) {
  struct Stage {
    // Each string leads to the question under test: "\rR21" is Enter for the path, R for the grid,
    // 2 for the listing and 1 for the blank mark.
    std::string keys;  // answered before the question in view
    int headingColumn;
    const char* heading;
    int row;
    const char* line;
  };
  const Stage stages[] = {
      {"", 32, "TO SELECT PATH:", 21, "Enter new path or just press ENTER for no change. "},
      {"\r", 30, "TO SELECT GRID SIZE:", 21,
       "Type F for full grid, R for reduced grid, or just press ENTER for no change."},
      {"\rR", 25, "TO SELECT WORD LISTING OPTION:", 24, "Type 4 to scramble the letters of each word in the list."},
      {"\rR2", 25, "TO SELECT WORD LISTING OPTION:", 22, "Type 1 for LINE spaces or 2 for DOT spaces.          "},
      {"\rR21", 27, "TO SELECT WORD DIRECTIONS:", 23, "Type 3 for words to read in all directions, including diagonal."},
  };
  for (const Stage& s : stages) {
    Settings f;
    f.t.keys().press(key::kF2);
    f.t.keys().type(s.keys);
    f.run();
    EXPECT_EQ(f.text(1, 30, 19), "  PUZZLE SETTINGS  ");
    EXPECT_TRUE(f.t.colorsAre(1, 30, 48, 9, 0));
    EXPECT_EQ(f.text(7, 1, 12), "USING PATH: ");
    EXPECT_EQ(f.text(19, s.headingColumn, static_cast<int>(std::string(s.heading).size())), s.heading);
    EXPECT_EQ(f.text(s.row, 1, static_cast<int>(std::string(s.line).size())), s.line) << s.heading;
    EXPECT_TRUE(f.t.colorsAre(s.row, 1, 4, 9, 0));
    // The path question is laid out differently: its key word ENTER begins in column 30, and the
    // typing field from column 51 to the edge has its own colours.
    if (s.keys.empty()) {
      EXPECT_TRUE(f.t.colorsAre(21, 30, 35, 3, 0));
      EXPECT_TRUE(f.t.colorsAre(21, 51, 80, 7, 1));
    } else {
      EXPECT_TRUE(f.t.colorsAre(s.row, 5, 7, 3, 0));
    }
    // Only the stage "\rR" has two keys. The grid size has just been answered there, and the
    // status screen behind the question already shows it.
    if (s.keys.size() == 2) {
      EXPECT_EQ(f.text(9, 15, 7), "Reduced");  // the answer so far is in view
    }
  }
}

TEST(SettingsDialogue, BlankMarkQuestionColoursOnlyItsKeyWords) {
  Settings f;
  f.t.keys().press(key::kF2);
  // Enter for the path, Enter for the grid size, then listing form 2, which leads to the blank
  // mark question.
  f.t.keys().type("\r\r2");
  f.run();
  // Text in dialogText (9), the keys 1, LINE, 2 and DOT in dialogKey (3).
  struct Piece {
    int from, to, fg;
  };
  // The digit's colour takes in the blank on each side, so the key 1 in column 6 covers 5 to 7,
  // while LINE and DOT are coloured without theirs.
  const Piece pieces[] = {{1, 4, 9},   {5, 7, 3},   {8, 11, 9},  {12, 15, 3}, {16, 25, 9},
                          {26, 28, 3}, {29, 32, 9}, {33, 35, 3}, {36, 53, 9}};
  for (const Piece& p : pieces) EXPECT_TRUE(f.t.colorsAre(22, p.from, p.to, p.fg, 0)) << p.from;
  // The listing question before it used more rows, so the rows this one leaves alone must have
  // been cleared.
  for (int row : {21, 23, 24}) EXPECT_EQ(f.text(row, 1, 80), std::string(80, ' ')) << row;
}

TEST(SettingsDialogue, PassingOverEveryQuestionChangesNothing) {
  Settings f;
  // A copy from before the dialogue, to compare with the settings afterwards.
  PuzzleSettings before = f.m.settings;
  // Three keys are enough: with the listing question passed over, the blank mark is not asked.
  f.answer("", "xxx");
  f.run();
  const PuzzleSettings& s = f.m.settings;
  EXPECT_EQ(s.dataPath, "C:");
  EXPECT_EQ(s.defaultPathInUse, 1);
  EXPECT_EQ(s.gridSize, before.gridSize);
  EXPECT_EQ(s.listingOption, before.listingOption);
  EXPECT_EQ(s.listingLabel, before.listingLabel);
  EXPECT_EQ(s.blankMark, before.blankMark);
  EXPECT_EQ(s.directionChoice, before.directionChoice);
  EXPECT_EQ(s.directionCount, before.directionCount);
  EXPECT_EQ(f.text(1, 31, 18), "VONK STATUS SCREEN");
  EXPECT_EQ(f.text(22, 3, 14), "<F1=DIRECTORY>");
  // The stored path is just the drive. The screen shows the default folder because
  // defaultPathInUse is 1.
  EXPECT_EQ(f.text(7, 13, 11), "C:\\DEFAULT\\");
}

TEST(SettingsDialogue, TypedPathIsUpperCasedAndNormalized) {
  // Outer blanks go, a folder gets a closing backslash, a bare drive gets none, and a single
  // letter gets its colon.
  for (auto [typed, path] : {std::pair{"  a:\\lists  ", "A:\\LISTS\\"}, {"c:\\lists", "C:\\LISTS\\"}, {"b:", "B:"},
                             {"a", "A:"}}) {
    Settings f;
    f.answer(typed, "xxx");
    f.run();
    EXPECT_EQ(f.m.settings.dataPath, path) << typed;
    EXPECT_EQ(f.m.settings.defaultPathInUse, 0);
    // The blank after the path is checked too, since a short path such as "A:" must wipe out the
    // longer default shown before it.
    EXPECT_EQ(f.text(7, 13, static_cast<int>(std::string(path).size()) + 1), std::string(path) + " ");
  }
}

TEST(SettingsDialogue, GridSizeSetsGeometryAndShifts) {
  Settings f;
  // A small r is taken like a capital one.
  f.answer("", "rxx");
  f.run();
  EXPECT_EQ(f.m.settings.gridSize, "Reduced");
  EXPECT_EQ(f.m.settings.listShift, 12);
  EXPECT_EQ(f.m.settings.titleShift, 8);
  EXPECT_EQ(f.m.grid.gridRows, 15);
  EXPECT_EQ(f.m.grid.gridLastColumn, 30);
  EXPECT_EQ(f.m.grid.screenColumnOffset, 41);
  EXPECT_EQ(f.text(9, 15, 7), "Reduced");

  // The same context goes back to the full grid, so each value the reduced size changed has to be
  // set again and not merely left alone.
  f.answer("", "Fxx");
  f.run();
  EXPECT_EQ(f.m.settings.gridSize, "Full");
  EXPECT_EQ(f.m.settings.listShift, 0);
  EXPECT_EQ(f.m.settings.titleShift, 0);
  EXPECT_EQ(f.m.grid.gridRows, 22);
  EXPECT_EQ(f.m.grid.screenRowOffset, 0);
  // The blanks after Full cover the rest of the longer word Reduced.
  EXPECT_EQ(f.text(9, 15, 8), "Full    ");
}

TEST(SettingsDialogue, ListingOptionAndBlankMark) {
  struct Case {
    const char* keys;  // listing key, then the blank-mark key where it is asked
    int option;
    const char* label;
    const char* mark;
  };
  // Forms 2 and 3 ask for the mark, and a key other than 1 or 2 there gives the line, even though
  // the dot was in use. Forms 1 and 4 do not ask, so the dot stays.
  const Case cases[] = {
      {"21", 2, "First Letters, and Spaces Listed", "_"},
      {"22", 2, "First Letters, and Spaces Listed", "."},
      {"3Q", 3, "Spaces Only, Listed", "_"},
      {"32", 3, "Spaces Only, Listed", "."},
      {"4", 4, "Scrambled", "."},  // the mark of the first round stays
      {"1", 1, "Listed", "."},
  };
  for (const Case& k : cases) {
    Settings f;
    f.answer("", "x22x");  // first a dot mark
    // The last x answers the directions. If form 1 or 4 asked for a mark, that x would be used up
    // there.
    f.answer("", std::string("x") + k.keys + "x");
    f.run();
    EXPECT_EQ(f.m.settings.listingOption, k.option) << k.keys;
    EXPECT_EQ(f.m.settings.listingLabel, k.label);
    EXPECT_EQ(f.m.settings.blankMark, k.mark) << k.keys;
    EXPECT_EQ(f.text(11, 8, static_cast<int>(std::string(k.label).size())), k.label);
  }
}

TEST(SettingsDialogue, DirectionsSetChoiceAndCount) {
  // Choices 1, 2 and 3 stand for 2, 4 and 8 directions. The key 9 is no choice and ends at 3, like
  // the key 3 itself.
  for (auto [keyText, choice, count] : {std::tuple{"1", 1, 2}, {"2", 2, 4}, {"3", 3, 8}, {"9", 3, 8}}) {
    Settings f;
    f.answer("", std::string("xx") + keyText);
    f.run();
    EXPECT_EQ(f.m.settings.directionChoice, choice);
    EXPECT_EQ(f.m.settings.directionCount, count);
    // The status screen lists directions in rows 13, 15 and 17, as far down as the choice reaches:
    // choice 2 fills row 15 and leaves 17 blank.
    EXPECT_NE(f.text(13 + 2 * (choice - 1), 18, 5), "     ");
    if (choice < 3) {
      EXPECT_EQ(f.text(13 + 2 * choice, 18, 5), "     ");
    }
  }
}

}  // namespace
}  // namespace vonk::test
