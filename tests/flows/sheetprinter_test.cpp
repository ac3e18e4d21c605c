// The sheet printer from the action menu and the shaped-grid editor: the
// real flows on the headless machine, the PDFs read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flows/makepuzzle.h"
#include "flows/mainmenu.h"
#include "paper/pdfread.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

const char* const kBar =
    "P=PRINT     A=ASCII     S=SOLUTION     C=CUSTOMIZE     H=HIDE AGAIN     ESC=EXIT";

const std::vector<std::string> kPets = {"CAT", "DOG", "HAMSTER"};

// The puzzle maker with VONK_PRINTER=sheet:<its folder>/PETS.pdf, in the
// action menu of a puzzle of the PETS list on the full grid, or on a shape
// (a saved puzzle file's text).
struct SheetFlow {
  explicit SheetFlow(const std::vector<std::string>& words = kPets, const std::string& shape = "") {
    startModule(m);
    t.dir.write("DIRECTRI.TXT", "PETS\r\n");
    t.dir.write("PETS.WHL", listFile(words));
    t.keys().press(key::kF3);
    t.keys().press(key::kEnter);
    if (shape.empty()) {
      t.keys().press("1");
    } else {
      t.dir.write("SHAPE.PUZ", shape);
      t.keys().press("2");
      t.keys().type("SHAPE.PUZ\r");
    }
    run();
  }
  void run() { runUntilIdle([&] { runMainMenu(m); }); }
  void resume() { runUntilIdle([&] { actionMenu(m); }); }
  // The grid rows on the screen, their letters without blanks.
  std::vector<std::string> gridRows() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 22; ++r) rows.push_back(withoutBlanks(t.text(r, 35, 45)));
    return rows;
  }
  std::vector<std::string> pages(const std::string& name) const { return pdfPages(t.dir.read(name)); }

  Machine t;
  Printer lp{"sheet:" + t.dir.file("PETS.pdf")};
  Platform p{t.m.console, t.m.files, lp, t.m.clock, t.m.rng, t.m.runner, encodeHandover(launcherBlock(1))};
  Module m{p};
};

// The page's lines without blanks: the title first, every grid row in
// order, and each word below the grid.
void expectWorksheet(const std::string& page, const std::vector<std::string>& grid,
                     const std::vector<std::string>& words = kPets) {
  std::vector<std::string> lines;
  for (const std::string& l : plainLines(page)) lines.push_back(withoutBlanks(l));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "PETS") << page;
  auto at = lines.begin();
  for (const std::string& row : grid) {
    at = std::find(at, lines.end(), row);
    ASSERT_NE(at, lines.end()) << row << "\n" << page;
  }
  std::string below;
  for (; at != lines.end(); ++at) below += *at;
  for (const std::string& word : words) EXPECT_NE(below.find(word), std::string::npos) << word;
  EXPECT_EQ(page.find("Answer key"), std::string::npos) << page;
}

// P prints the worksheet of the puzzle on the screen, a page a copy; in
// the solution view its key alone; after H the worksheet of the new
// puzzle. Each job is a new file and the screen is left as it was.
TEST(SheetPrinter, WorksheetKeyAndTheNextPuzzle) {
  SheetFlow f;
  ASSERT_EQ(f.t.text(23, 1, 80), kBar);
  const std::vector<std::string> grid = f.gridRows();
  const std::string top = f.t.text(1, 1, 80);

  f.t.keys().type("P3\r");
  f.resume();
  EXPECT_EQ(f.t.text(23, 1, 80), kBar);
  EXPECT_EQ(f.t.text(1, 1, 80), top);
  const std::vector<std::string> sheets = f.pages("PETS.pdf");
  ASSERT_EQ(sheets.size(), 3u);
  for (const std::string& page : sheets) expectWorksheet(page, grid);

  f.t.keys().type("SP1\r");
  f.resume();
  ASSERT_NE(f.gridRows(), grid);  // the solution is shown
  const std::vector<std::string> key = f.pages("PETS-2.pdf");
  ASSERT_EQ(key.size(), 1u);
  EXPECT_NE(key[0].find("Answer key (seed "), std::string::npos) << key[0];

  f.t.m.clock.set(40000.25);  // the next puzzle's seed
  f.t.keys().type("H");
  f.resume();
  const std::vector<std::string> next = f.gridRows();
  ASSERT_NE(next, grid);
  f.t.keys().type("P1\r");
  f.resume();
  const std::vector<std::string> again = f.pages("PETS-3.pdf");
  ASSERT_EQ(again.size(), 1u);
  expectWorksheet(again[0], next);
}

// Stopped with SPACE and ESC, the copies printed before the stop make the
// job; stopped in the first, nothing is printed.
TEST(SheetPrinter, StoppingKeepsTheCopiesBeforeTheStop) {
  SheetFlow f;
  f.t.keys().type("P3\r");
  f.t.keys().idlePolls(1);
  f.t.keys().type(" ");
  f.t.keys().press(key::kEsc);
  f.resume();
  EXPECT_EQ(f.pages("PETS.pdf").size(), 1u);
  f.t.keys().type("P3\r ");
  f.t.keys().press(key::kEsc);
  f.resume();
  EXPECT_FALSE(f.t.dir.exists("PETS-2.pdf"));
  EXPECT_EQ(f.t.text(23, 1, 80), kBar);
}

// A grid changed by hand in the editor is no puzzle the hiding made: the
// error screen says so (68) and nothing is printed; the editor's screen
// comes back, and hidden again (CTRL+W) the grid prints.
TEST(SheetPrinter, AGridEditedByHandIsAnError) {
  for (bool thenHideAgain : {false, true}) {
    SCOPED_TRACE(thenHideAgain);
    SheetFlow f;
    f.t.keys().press("C");
    f.t.keys().press("#");  // over the grid's top left letter
    f.t.keys().press(key::ctrl('P'));
    f.t.keys().type("1\r");
    if (thenHideAgain) {
      f.t.keys().press(key::kEnter);
      f.t.keys().press(key::ctrl('W'));
      f.t.keys().press(key::ctrl('P'));
      f.t.keys().type("1\r");
    }
    f.resume();
    if (!thenHideAgain) {
      EXPECT_EQ(f.t.text(12, 34, 11), "ERROR -> 68");
      EXPECT_NE(f.t.text(16).find("the sheet printer prints a puzzle as its words were hidden"), std::string::npos)
          << f.t.text(16);
      EXPECT_FALSE(f.t.dir.exists("PETS.pdf"));
      continue;
    }
    EXPECT_EQ(f.m.errorCount, 1);  // the error screen came once
    const std::vector<std::string> pages = f.pages("PETS.pdf");
    ASSERT_EQ(pages.size(), 1u);
    expectWorksheet(pages[0], f.gridRows());
  }
}

// A shape the words fill, every cell: its puzzle and its solution look
// the same, and P prints the worksheet until S, the key after it.
TEST(SheetPrinter, AGridTheWordsFillPrintsTheKeyOnlyInTheSolutionView) {
  std::string shape = "\r\n\r\n\r\n";
  for (int r = 1; r <= 22; ++r) shape += (r == 1 ? std::string(34, ' ') + ". . ." + std::string(40, ' ') : std::string(79, ' ')) + "\r\n";
  SheetFlow f({"CAT"}, shape);
  ASSERT_EQ(f.t.text(23, 1, 80), kBar) << f.t.text(1);
  const std::vector<std::string> grid = f.gridRows();
  ASSERT_TRUE(grid[0] == "CAT" || grid[0] == "TAC") << grid[0];
  f.t.keys().type("P1\r");
  f.resume();
  f.t.keys().type("SP1\r");
  f.resume();
  ASSERT_EQ(f.gridRows(), grid);
  const std::vector<std::string> sheet = f.pages("PETS.pdf"), key = f.pages("PETS-2.pdf");
  ASSERT_EQ(sheet.size(), 1u);
  ASSERT_EQ(key.size(), 1u);
  expectWorksheet(sheet[0], {grid[0]}, {"CAT"});
  EXPECT_NE(key[0].find("Answer key"), std::string::npos) << key[0];
}

}  // namespace
}  // namespace vonk::test
