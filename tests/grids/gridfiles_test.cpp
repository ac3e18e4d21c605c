// Shaped grids from saved puzzle files, the .PUZ listing and the failures
// that give the loading up.
#include <gtest/gtest.h>

#include <filesystem>

#include "gridsfixture.h"
#include "output/output.h"

namespace vonk {
namespace {

// A saved puzzle in the layout of the text export: a heading, two empty
// lines, 22 screen rows of 79 characters, then the direction lines.
std::string puzFile(const std::vector<std::string>& rows) {
  std::string f = "                            *** WORD SEARCH PUZZLE ***\r\n\r\n\r\n";
  for (const std::string& r : rows) f += r + "\r\n";
  f += "\r\n\r\n                     THE WORDS HIDDEN IN THIS GRID MAY RUN:\r\n\r\n";
  f += "        HORIZONTALLY FROM LEFT TO RIGHT AND VERTICALLY FROM TOP TO BOTTOM\r\n\r\n";
  return f;
}

// A puzzle screen: a word list on the left, letters and marks in a shape.
std::vector<std::string> puzzleScreen() {
  std::vector<std::string> rows(22, std::string(79, ' '));
  rows[4].replace(1, 3, "CAT");
  // The 17 characters start at offset 17, which is column 18, and so end at column 34. That column
  // is grid column 1, left of the usual first cell.
  rows[6].replace(17, 17, "HIPPOPOTAMUSES XY");  // reaches column 34
  for (int r = 1; r <= 22; ++r)
    for (int c = 2; c <= 46; c += 2) {
      // Skipped cells stay blank and give the shape its holes: row 1, column 8 gives 15, a
      // multiple of 5, and is left out.
      if ((r * 7 + c) % 5 == 0) continue;
      // Grid column c is screen column c + 33, so the zero-based index is c + 32. Column 2 of row
      // 1 gives 'D' at screen column 35.
      rows[r - 1][c + 32] = (r + c) % 9 == 0 ? '.' : (r + c) % 11 == 0 ? '*' : static_cast<char>('A' + (r + c) % 26);
    }
  return rows;
}

struct GridFileWorld : test::GridsWorld {
  GridFileWorld() {
    m.grid.solution(1, 2) = 'Q';
    // The 9 is a marker: it is still there if nothing was loaded, becomes 0 if the grid was
    // cleared, and is replaced by an open or blocked cell after a load.
    for (auto& row : m.grid.letterGrid) row.fill(9);
  }
  // Types an answer into the prompt, then runs loadGridFile; a give-up is
  // caught as the main menu would.
  void load(const std::string& answer = {}) {
    // With no answer no keys are added, so a test can queue its own or expect no prompt at all. An
    // Enter alone has to be asked for through typeEmpty.
    if (!answer.empty() || typeEmpty) {
      t.keys().type(answer);
      press(key::kEnter);
    }
    run([&] {
      try {
        loadGridFile(m);
      } catch (const GiveUp& g) {
        // Catching the exception here lets the test look at the machine after a failure. A gaveUp
        // of 0 means that the load did not give up.
        gaveUp = g.number;
      }
    });
  }
  bool typeEmpty = false;
  int gaveUp = 0;
};
using GridFile = test::Fixture<GridFileWorld>;

TEST_F(GridFile, SavedPuzzleGivesOpenCellsWhereTheScreenShowedCharacters) {
  const auto rows = puzzleScreen();
  t.dir.write("ZOO.PUZ", puzFile(rows));
  std::string prompt, field;
  // Queued ahead of the answer, so it sees the prompt with its field still empty.
  t.keys().then([&] {
    prompt = t.text(22, 3, 75);
    field = t.text(23, 20, 40);
    EXPECT_TRUE(t.colorsAre(23, 20, 59, 7, 1));
    EXPECT_TRUE(t.colorsAre(22, 9, 18, 10, 0)) << "PATH\\FILE in promptKey";
  });
  load("ZOO.PUZ");
  EXPECT_TRUE(returned);
  EXPECT_EQ(prompt, "Enter PATH\\FILE containing grid or DIR \\PATH NAME\\ to see a .PUZ directory.");
  EXPECT_EQ(field, std::string(40, ' '));
  EXPECT_EQ(m.gridFiles.gridFileName, "C:ZOO.PUZ");
  for (int r = 1; r <= 22; ++r)
    for (int c = 1; c <= 46; ++c) {
      const bool shown = rows[r - 1][c + 32] != ' ';
      EXPECT_EQ(m.grid.letter(r, c), shown ? kOpenCell : kBlockedCell) << r << "," << c;
    }
  EXPECT_EQ(m.grid.letter(7, 1), kOpenCell) << "the list line that reached column 34";
  EXPECT_EQ(m.grid.solution(1, 2), 'Q') << "solutionGrid is not touched";
  EXPECT_EQ(m.errorCount, 0);
  // The bracket fills columns 35 to 80: two bracket characters, 30 blanks and 17 letters make 46.
  EXPECT_EQ(t.text(25, 35, 46), "[" + std::string(13, ' ') + "ONE MOMENT PLEASE" + std::string(14, ' ') + "]");
  EXPECT_EQ(t.cell(25, 49).fg, 15 + 16) << "the busy message blinks";
  EXPECT_EQ(t.cell(25, 49).bg, 12);
  EXPECT_EQ(t.text(22), std::string(80, ' ')) << "the prompt is gone";
}

// The text export writes the format the grid-file reader reads: a puzzle
// screen saved with A and loaded back as a shaped grid has its open cells
// exactly where the screen showed a character in the grid area, and the
// saved rows are the screen's rows.
TEST_F(GridFile, ASavedPuzzleLoadsBackAsTheShapeOnTheScreen) {
  const auto rows = puzzleScreen();
  for (int r = 1; r <= 22; ++r) {
    m.con.moveCursor(r, 1);
    m.con.writeText(rows[r - 1]);
  }
  t.keys().type("ROUND.PUZ");
  press(key::kEnter);
  run([&] { saveAsText(m); });
  ASSERT_TRUE(t.dir.exists("ROUND.PUZ"));
  const std::string saved = t.dir.read("ROUND.PUZ");
  // The surrounding line ends make this a match of the whole row, so trailing blanks must be saved
  // as well.
  for (int r = 1; r <= 22; ++r)
    EXPECT_NE(saved.find("\r\n" + rows[r - 1] + "\r\n"), std::string::npos) << "screen row " << r;

  m.run.gridFileState = 1;  // load the named file, as hiding again does
  m.gridFiles.gridFileName = "C:ROUND.PUZ";
  // Cleared because the save has already set it; otherwise the check below would pass even if the
  // load never came back.
  returned = false;
  run([&] { loadGridFile(m); });
  EXPECT_TRUE(returned);
  int open = 0;
  for (int r = 1; r <= 22; ++r)
    for (int c = 1; c <= 46; ++c) {
      const bool shown = rows[r - 1][c + 32] != ' ';
      open += shown;
      EXPECT_EQ(m.grid.letter(r, c), shown ? kOpenCell : kBlockedCell) << r << "," << c;
    }
  // Guards against two blank screens agreeing with each other. About a fifth of the 506 cell
  // positions are holes, so well over 300 must be open.
  EXPECT_GT(open, 300);
}

TEST_F(GridFile, OnlyPositions34To79OfLines4To25Count) {
  std::string f = "heading\r\n" + std::string(60, '#') + "\r\n" + std::string(60, '#') + "\r\n";
  std::string wild(33, 'W');
  // The explicit length keeps the zero byte inside the string. Seven bytes fill positions 34 to 40
  // and 38 blanks reach position 78, which puts Z on 79.
  wild += std::string("A\0B", 3) + "\x01\x1b\x7f" + "\xdb" + std::string(38, ' ') + "Z";  // positions 34..79
  wild += std::string(300, 'X');                                                           // beyond 79
  f += wild + "\r\n";
  f += "short\r\n";
  // Tabs count as one position each and are not expanded: they take 34 and 35, so the dot is at
  // 36, grid column 3.
  for (int line = 6; line <= 25; ++line) f += std::string(33, ' ') + "\t\t.\r\n";
  f += std::string(100, '*') + "\r\n";
  t.dir.write("ODD.PUZ", f);
  load("C:ODD.PUZ");
  EXPECT_TRUE(returned);
  // Codes 0, 1 and 27 count as blank, while 127 and 219 count as characters and open their cells.
  const int expect1[] = {kOpenCell, kBlockedCell, kOpenCell, kBlockedCell, kBlockedCell, kOpenCell, kOpenCell};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(m.grid.letter(1, c), expect1[c - 1]) << c;
  for (int c = 8; c <= 45; ++c) EXPECT_EQ(m.grid.letter(1, c), kBlockedCell) << c;
  EXPECT_EQ(m.grid.letter(1, 46), kOpenCell) << "position 79";
  for (int c = 1; c <= 46; ++c) EXPECT_EQ(m.grid.letter(2, c), kBlockedCell) << "a short line is blank";
  EXPECT_EQ(m.grid.letter(3, 1), kBlockedCell);
  EXPECT_EQ(m.grid.letter(3, 3), kOpenCell);
  EXPECT_EQ(m.grid.letter(22, 3), kOpenCell);
  EXPECT_EQ(m.grid.letter(22, 4), kBlockedCell) << "line 26 is not looked at";
}

// Enter alone is a normal way out and not a failure: the marker 9 stays in the grid, no error is
// counted and the prompt rows are cleared.
TEST_F(GridFile, EmptyAnswerLoadsNothing) {
  typeEmpty = true;
  load();
  EXPECT_TRUE(returned);
  EXPECT_EQ(m.gridFiles.gridFileName, "");
  EXPECT_EQ(m.run.gridFileState, 2);
  EXPECT_EQ(m.errorCount, 0);
  EXPECT_EQ(m.grid.letter(1, 2), 9);
  for (int r = 22; r <= 25; ++r) EXPECT_EQ(t.text(r), std::string(80, ' ')) << r;
}

TEST_F(GridFile, LoadingAgainAsksNothing) {
  t.dir.write("ZOO.PUZ", puzFile(puzzleScreen()));
  m.gridFiles.gridFileName = "C:ZOO.PUZ";
  m.run.gridFileState = 1;
  // Lies where the first letter of the prompt would go, so its survival shows that no prompt was
  // drawn.
  put(22, 3, 'X');
  load();
  EXPECT_TRUE(returned);
  EXPECT_EQ(at(22, 3), 'X') << "no prompt";
  EXPECT_EQ(m.grid.letter(1, 2), kOpenCell);
  EXPECT_EQ(m.errorCount, 0);
}

struct NameCase {
  std::string dirPattern, dataPath, answer, fileName;
};

TEST_F(GridFile, NamesAreCompletedFromTheLastListingOrTheDataPath) {
  // A plain name takes the folder of the last listing pattern, so STAR.PUZ becomes
  // B:\SHAPES\STAR.PUZ. If there is no pattern, or it has no folder as in *.PUZ, the data path is
  // put in front. A name with its own drive is used as typed.
  const std::vector<NameCase> cases = {
      {"", "C:", "ONE.PUZ", "C:ONE.PUZ"},
      {"B:\\SHAPES\\*.PUZ", "C:", "STAR.PUZ", "B:\\SHAPES\\STAR.PUZ"},
      {"B:\\SHAPES\\*.PUZ", "C:", "C:ONE.PUZ", "C:ONE.PUZ"},
      {"*.PUZ", "C:\\PUZ\\", "GRID.PUZ", "C:\\PUZ\\GRID.PUZ"},
  };
  for (const NameCase& c : cases) {
    GridFileWorld g;
    std::filesystem::create_directories(g.t.dir.path() / "PUZ");
    std::filesystem::create_directories(g.t.dir.path() / "B" / "SHAPES");
    // Drive B is mapped to a subfolder of the test directory, so no real drive is touched.
    g.t.m.files.setDrive('B', (g.t.dir.path() / "B").string());
    for (const char* f : {"ONE.PUZ", "PUZ/GRID.PUZ", "B/SHAPES/STAR.PUZ"}) g.t.dir.write(f, puzFile(puzzleScreen()));
    g.m.gridFiles.puzDirPattern = c.dirPattern;
    g.m.settings.dataPath = c.dataPath;
    g.load(c.answer);
    EXPECT_EQ(g.m.gridFiles.gridFileName, c.fileName) << c.answer;
    EXPECT_EQ(g.gaveUp, 0) << c.answer;
    EXPECT_EQ(g.m.grid.letter(1, 2), kOpenCell) << c.answer;
  }
}

struct ListingWorld : GridFileWorld {
  // EMPTY gives a folder that exists but has no match, and NOTE.TXT is there to be filtered out.
  ListingWorld() {
    std::filesystem::create_directories(t.dir.path() / "PUZ");
    std::filesystem::create_directories(t.dir.path() / "EMPTY");
    std::filesystem::create_directories(t.dir.path() / "B" / "SHAPES");
    t.m.files.setDrive('B', (t.dir.path() / "B").string());
    const std::string grid = puzFile(puzzleScreen());
    for (const char* f : {"ONE.PUZ", "TWO.PUZ", "PUZ/GRID.PUZ", "B/BEE.PUZ", "B/SHAPES/STAR.PUZ"}) t.dir.write(f, grid);
    t.dir.write("NOTE.TXT", "x\r\n");
  }
  std::string listing() const {
    std::string s;
    // Rows 2 to 20 lie between the title bar in row 1 and the lower bar in row 21.
    for (int r = 2; r <= 20; ++r) s += t.text(r);
    return s;
  }
};
using Listing = test::Fixture<ListingWorld>;

struct ListingCase {
  std::string answer, pattern, firstName;
  int titleColumn;
};

TEST_F(Listing, DirRequestsListThePuzFilesOnPage1) {
  // A folder without a closing backslash gets one, a bare drive does not, and the typed case is
  // kept. The title starts at 40 minus half its length, rounded down: 41 characters for \puz give
  // 40 - 20 = 20.
  const std::vector<ListingCase> cases = {
      {"DIR", "C:*.PUZ", "ONE.PUZ", 22},
      {"dir \\puz", "C:\\puz\\*.PUZ", "GRID.PUZ", 20},
      {"DIR b:", "b:*.PUZ", "BEE.PUZ", 22},
      {"DIR B:\\SHAPES\\", "B:\\SHAPES\\*.PUZ", "STAR.PUZ", 18},
  };
  for (const ListingCase& c : cases) {
    ListingWorld l;
    l.load(c.answer);
    EXPECT_FALSE(l.returned) << c.answer << ": the prompt waits under the listing";
    EXPECT_EQ(l.t.screen().visiblePage(), 1) << c.answer;
    EXPECT_EQ(l.m.gridFiles.puzDirPattern, c.pattern) << c.answer;
    const std::string title = "DIRECTORY OF PUZZLES ON PATH " + c.pattern;
    EXPECT_EQ(l.t.text(1, c.titleColumn, static_cast<int>(title.size())), title) << c.answer;
    EXPECT_TRUE(l.t.colorsAre(1, 1, 80, 0, 7)) << c.answer;
    EXPECT_TRUE(l.t.colorsAre(21, 1, 80, 0, 7)) << c.answer;
    EXPECT_EQ(l.t.text(2, 1, static_cast<int>(c.firstName.size())), c.firstName) << c.answer;
    EXPECT_EQ(l.listing().find("NOTE.TXT"), std::string::npos) << c.answer;
    EXPECT_EQ(l.t.text(22, 3, 6), "Enter ") << c.answer;
    EXPECT_EQ(l.t.screen().windowBottom(), 25) << c.answer;
    EXPECT_EQ(l.t.text(5, 1, 3), "   ") << "page 0 is left alone";
  }
}

TEST_F(Listing, AFileNameAfterAListingIsLookedForInTheListedFolder) {
  // Differs from the listed folder on purpose: the folder of the last listing must win over the
  // data path.
  m.settings.dataPath = "C:\\PUZ\\";
  put(5, 2, 'W');
  t.keys().type("DIR B:\\SHAPES\\");
  press(key::kEnter);
  // This answer is queued behind the DIR request, so the prompt has to come back after the
  // listing.
  load("STAR.PUZ");
  EXPECT_TRUE(returned);
  EXPECT_EQ(m.gridFiles.gridFileName, "B:\\SHAPES\\STAR.PUZ");
  EXPECT_EQ(t.screen().visiblePage(), 0);
  EXPECT_EQ(at(5, 2), 'W') << "the puzzle page comes back as it was";
  EXPECT_EQ(m.grid.letter(1, 2), kOpenCell);
}

// A folder without puzzle files is not a failure, and its pattern is still remembered.
TEST_F(Listing, NoMatchShowsAnEmptyListing) {
  load("DIR \\EMPTY\\");
  EXPECT_EQ(gaveUp, 0);
  EXPECT_EQ(t.screen().visiblePage(), 1);
  EXPECT_EQ(listing(), std::string(19 * 80, ' '));
  EXPECT_EQ(m.gridFiles.puzDirPattern, "C:\\EMPTY\\*.PUZ");
}

TEST_F(Listing, ALongPatternStartsItsTitleAtColumn1AndStaysInTheBar) {
  // The answer field ends at column 80, so a typed folder has at most 56
  // characters.
  const std::string exact(42, 'L'), longer(50, 'M');
  for (const std::string& folder : {exact, longer}) {
    ListingWorld l;
    std::filesystem::create_directories(l.t.dir.path() / folder);
    l.load("DIR \\" + folder);
    const std::string title = "DIRECTORY OF PUZZLES ON PATH C:\\" + folder + "\\*.PUZ";
    EXPECT_EQ(l.t.text(1), title.substr(0, 80)) << folder.size();
    EXPECT_EQ(l.t.text(2), std::string(80, ' ')) << folder.size();
    EXPECT_EQ(l.gaveUp, 0);
  }
}

struct FailureCase {
  std::string answer;
  int number;
};

TEST_F(GridFile, AFailureIsReportedOnceAndGivesUp) {
  std::string shortFile = "heading\r\n";
  for (int i = 2; i <= 24; ++i) shortFile += "\r\n";  // 24 lines: one too few
  // In order: a missing file, a missing folder in a file name, a file that is too short, and a
  // missing folder in a DIR request.
  const std::vector<FailureCase> cases = {
      {"NONE.PUZ", 53},
      {"\\NOPE\\X.PUZ", 76},
      {"SHORT.PUZ", 62},
      {"DIR \\NOPE", 76},
  };
  for (const FailureCase& c : cases) {
    GridFileWorld g;
    g.t.dir.write("SHORT.PUZ", shortFile);
    std::string number, hint;
    int page = -1;
    g.t.keys().type(c.answer);
    g.press(key::kEnter);
    // Runs between the Enter that sends the answer and the one that dismisses the error screen,
    // the only moment when page 2 is showing.
    g.t.keys().then([&] {
      page = g.t.screen().visiblePage();
      number = g.t.text(12, 34, 13);
      hint = g.t.text(21);
    });
    g.press(key::kEnter);
    // Called without an answer because all the keys are already queued.
    g.load();
    EXPECT_EQ(page, 2) << c.answer;
    EXPECT_EQ(number, "ERROR -> " + std::to_string(c.number) + "  ") << c.answer;
    EXPECT_EQ(hint, std::string(80, ' ')) << c.answer << ": the second form, no retry";
    EXPECT_EQ(g.gaveUp, c.number) << c.answer;
    // The 0 differs from the marker 9, so the grid was really cleared and not just left alone.
    EXPECT_EQ(g.m.grid.letter(1, 2), 0) << c.answer << ": the grid is cleared";
    EXPECT_EQ(g.t.screen().visiblePage(), 0) << c.answer;
  }
}

}  // namespace
}  // namespace vonk
