// The list picker over the directory screen.
#include <gtest/gtest.h>

#include "lists_fixture.h"

namespace vonk {
namespace {

// Runs the list picker against a headless screen with scripted keys. A test writes a directory
// file, then pick queues the keys, draws the directory and its prompt, and lets pickList work
// through the keys. Esc gives 1 and Enter or line feed 0, with the choice left in
// m.run.chosenListIndex and the bar's place in m.picker, where the next pick starts.
struct Picker : test::ListsFixture {
  void names(int count) {
    std::vector<std::string> n;
    for (int k = 1; k <= count; ++k) n.push_back("L" + std::to_string(100 + k));
    t.dir.write("DIRECTRI.TXT", lines(n));
  }
  // Shows the directory and picks with the keys; the picker's result.
  int pick(const std::vector<Key>& keys) {
    for (const Key& k : keys) t.keys().press(k);
    // Stays -1 if the keys run out before pickList returns; run then gives false, so the
    // expectation fails as well.
    int result = -1;
    EXPECT_TRUE(run([&] {
      showDirectory(m);
      pickPromptStart(m);
      m.con.writeText("HIDE ");
      pickPromptEnd(m);
      result = pickList(m);
    }));
    return result;
  }
  bool barAt(int row, int column) { return t.colorsAre(row, column, column + 7, 0, 7); }
};

TEST_F(Picker, DirectoryScreenAndPrompt) {
  names(20);
  EXPECT_EQ(pick({key::kEsc}), 1);
  EXPECT_EQ(t.text(1, 30, 19), "WORD LIST DIRECTORY");
  EXPECT_TRUE(t.colorsAre(1, 1, 80, m.colors.titleBarText, m.colors.titleBarBack));
  EXPECT_TRUE(t.colorsAre(21, 1, 80, m.colors.titleBarText, m.colors.titleBarBack));
  for (int k = 1; k <= 19; ++k) EXPECT_EQ(t.text(k + 1, 1, 10), "L" + std::to_string(100 + k) + "      ");
  EXPECT_EQ(t.text(2, 11, 4), "L120");
  EXPECT_EQ(t.text(3, 11, 4), "    ");
  EXPECT_TRUE(barAt(2, 1));
  EXPECT_TRUE(t.colorsAre(3, 1, 8, 7, 0));
  // The fixed text fills columns 9 to 44, so the caller's verb, written between the two prompt
  // calls, starts at 45 in the key colour.
  EXPECT_EQ(t.text(22), std::string(8, ' ') + "Use arrow keys to highlight list to HIDE and then press ENTER," +
                            std::string(10, ' '));
  EXPECT_TRUE(t.colorsAre(22, 9, 44, m.colors.promptText, 0));
  EXPECT_TRUE(t.colorsAre(22, 45, 49, m.colors.promptKey, 0));
  EXPECT_TRUE(t.colorsAre(22, 65, 70, m.colors.promptKey, 0));
  EXPECT_EQ(t.text(23, 29, 21), "or press ESC to EXIT.");
  EXPECT_TRUE(t.colorsAre(23, 37, 41, m.colors.promptKey, 0));
  EXPECT_FALSE(t.screen().cursorVisible());
}

// The remembered entry 5 does not exist, so the picker falls back to slot 1. Enter still returns
// 0, so that result alone does not prove that a name was chosen.
TEST_F(Picker, AnEmptyDirectoryShowsNoBarAndEnterGivesSlotOne) {
  names(0);
  m.picker = PickerState{5, 6, 1};
  EXPECT_EQ(pick({key::kDown, key::kRight, key::kUp, key::kLeft, Key("2"), key::kEnter}), 0);
  EXPECT_EQ(m.run.chosenListIndex, 1);
  EXPECT_TRUE(t.colorsAre(2, 1, 80, 7, 0));
}

TEST_F(Picker, MovesStopAtEdgesAndEmptySlots) {
  names(25);
  // A screen column holds 19 names in rows 2 to 20, so Right adds 19 to the entry: 6 becomes 25.
  // The keypad case walks 1, 2, 3, 22, 21, 2.
  struct Case {
    PickerState start;
    std::vector<Key> keys;
    int entry, row, column;
  } cases[] = {
      {{19, 20, 1}, {key::kDown}, 19, 20, 1},           // bottom row
      {{19, 20, 1}, {key::kRight}, 19, 20, 1},          // name 38 is missing
      {{6, 7, 1}, {key::kRight}, 25, 7, 11},
      {{25, 7, 11}, {key::kDown}, 25, 7, 11},           // no name 26
      {{25, 7, 11}, {key::kLeft, key::kUp}, 5, 6, 1},
      {{1, 2, 1}, {key::kUp, key::kLeft}, 1, 2, 1},     // top left corner
      {{1, 2, 1}, {Key("2"), Key("2"), Key("6"), Key("8"), Key("4")}, 2, 3, 1},  // keypad digits
      {{1, 2, 1}, {key::kPgDn, key::kEnd, Key("x")}, 1, 2, 1},  // not picker keys
      {{40, 3, 21}, {}, 1, 2, 1},                       // a remembered name that has gone
  };
  for (const Case& c : cases) {
    m.picker = c.start;
    std::vector<Key> keys = c.keys;
    keys.push_back(key::kLineFeed);
    EXPECT_EQ(pick(keys), 0);
    EXPECT_EQ(m.run.chosenListIndex, c.entry) << c.start.pickerEntry;
    EXPECT_EQ(m.picker.pickerRow, c.row) << c.start.pickerEntry;
    EXPECT_EQ(m.picker.pickerColumn, c.column) << c.start.pickerEntry;
    EXPECT_TRUE(barAt(c.row, c.column)) << c.start.pickerEntry;
    int bars = 0;
    // Looks at the first cell of all 152 name places, 19 rows by 8 columns, so a bar left anywhere
    // on the way is counted.
    for (int r = 2; r <= 20; ++r)
      for (int col = 1; col <= 71; col += 10) bars += t.cell(r, col).bg == 7;
    EXPECT_EQ(bars, 1) << "the old bar is taken away";
  }
}

}  // namespace
}  // namespace vonk
