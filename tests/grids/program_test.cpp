// Shaped grids in the whole puzzle maker: drawn in the editor, saved, loaded
// back through the make-puzzle flow, and a failing grid file.
#include <gtest/gtest.h>

#include "gridsfixture.h"

namespace vonk {
namespace {

// Scripted keys drive the main menu into the grid editor and the grid-file prompt, and the tests
// then look at the screen, the disk and the state left in m. The keys and the callbacks between
// them are queued first; mainMenu() plays them in one go and returns when the program wants a key
// that is not there. Screens that later keys replace must therefore be copied by a callback on the
// way.
struct Program : test::Fixture<test::GridsWorld> {
  Program() {
    t.dir.write("DIRECTRI.TXT", "ZOO\r\n");
    chooseList("ZOO", {"CAT", "DOG", "EMU"});
  }
  void mainMenu() {
    test::runUntilIdle([&] { runMainMenu(m); });
  }
  bool statusScreenShown() const {
    for (int r = 1; r <= 25; ++r)
      if (t.text(r).find("VONK STATUS SCREEN") != std::string::npos) return true;
    return false;
  }
};

TEST_F(Program, AShapeDrawnAndSavedInTheEditorLoadsBackAsTheGrid) {
  press(key::kF3);
  press(key::kEnter);
  press("3");
  press(key::ctrl('D'));  // ERASE: cut a notch out of the box
  // The marks run from column 2 to 2 + 5 * 2 = 12, then down to row 4; the starting cell (1,2)
  // stays open.
  press(key::kRight, 5);
  press(key::kDown, 3);
  press(key::ctrl('W'));
  press(key::ctrl('A'));
  t.keys().type("BOX.PUZ");
  press(key::kEnter);
  bool shown[kGridRows + 1][kGridColumns + 1] = {};
  // Copied before ESC, while the editor still shows the shape; grid column c stands at screen
  // column c + 33.
  t.keys().then([&] {
    for (int r = 1; r <= kGridRows; ++r)
      for (int c = 1; c <= kGridColumns; ++c) shown[r][c] = t.cell(r, c + 33).ch > ' ';
  });
  press(key::kEsc);  // the editor
  press(key::kEsc);  // the list choice
  press(key::kF3);
  press(key::kEnter);
  press("2");
  t.keys().type("BOX.PUZ");
  press(key::kEnter);
  mainMenu();

  ASSERT_TRUE(t.dir.exists("BOX.PUZ"));
  EXPECT_FALSE(shown[1][4]) << "the notch";
  EXPECT_FALSE(shown[4][12]);
  EXPECT_TRUE(shown[1][2]);
  EXPECT_TRUE(shown[22][46]);
  for (int r = 1; r <= kGridRows; ++r)
    for (int c = 2; c <= kGridColumns; c += 2) {
      const int cell = m.grid.letter(r, c);
      if (shown[r][c]) {
        EXPECT_TRUE(cell >= 'A' && cell <= 'Z') << r << "," << c;
      } else {
        EXPECT_EQ(cell, kBlockedCell) << r << "," << c;
      }
    }
  EXPECT_EQ(m.gridFiles.gridFileName, "C:BOX.PUZ");
  EXPECT_EQ(m.run.gridFileState, 1);
}

TEST_F(Program, AShortGridFileIsReportedOnceThenTheMainMenuReturns) {
  std::string shortFile;
  // The file ends after row 20, but a grid reaches down to row 22.
  for (int i = 1; i <= 20; ++i) shortFile += std::string(79, 'X') + "\r\n";
  t.dir.write("SHORT.PUZ", shortFile);
  std::string hint, number;
  press(key::kF3);
  press(key::kEnter);
  press("2");
  t.keys().type("SHORT.PUZ");
  press(key::kEnter);
  t.keys().then([&] {
    number = t.text(12, 34, 11);
    hint = t.text(21);
  });
  press(key::kEnter);
  mainMenu();
  EXPECT_EQ(number, "ERROR -> 62");
  // Row 21 holds no invitation to retry, so one Enter is enough to leave.
  EXPECT_EQ(hint, std::string(80, ' '));
  EXPECT_TRUE(statusScreenShown());
  EXPECT_EQ(t.screen().visiblePage(), 0);
  // Row 1 of the file was good, yet none of its letters may stay in the grid.
  for (int c = 1; c <= kGridColumns; ++c) EXPECT_EQ(m.grid.letter(1, c), 0) << c;
}

TEST_F(Program, AMissingListingFolderGivesUpWithTheWholeScreenBack) {
  press(key::kF3);
  press(key::kEnter);
  press("2");
  t.keys().type("DIR \\NOPE");
  press(key::kEnter);
  press(key::kEnter);
  mainMenu();
  EXPECT_TRUE(statusScreenShown());
  // A listing window left smaller would confine later scrolling to part of the screen.
  EXPECT_EQ(t.screen().windowTop(), 1);
  EXPECT_EQ(t.screen().windowBottom(), 25);
  EXPECT_NE(t.text(22).find("F1=DIRECTORY"), std::string::npos);
}

}  // namespace
}  // namespace vonk
