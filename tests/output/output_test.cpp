#include "output/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "flows/mainmenu.h"
#include "output/sheet.h"
#include "paper/pdfread.h"
#include "paper/textpages.h"
#include "support/harness.h"

namespace vonk {
namespace {

const std::string kCrLf = "\r\n";

// The puzzle maker on a headless machine, with a known picture in screen
// rows 1 to 22: letters, blanks, a box-drawing character in column 1, an
// escape character (as a hand-edited list may hold) in column 2 and a mark
// in column 80 (printed, never saved).
struct Fixture {
  // The module is started before the picture is drawn, so nothing that starting does to the screen
  // can disturb rows 1 to 22. The printer type changes the page length, 66 lines for type 1 and 60
  // for type 2, not the picture.
  explicit Fixture(int printerType = 1) : context(test::blockWithoutColors(1, printerType)) {
    startModule(*m);
    Console& c = m->con;
    for (int row = 1; row <= 22; ++row) {
      c.moveCursor(row, 1);
      c.writeText(screenRow(row));
    }
  }
  // The row number shifts the letters, so swapped rows are noticed: column 4 holds (7 + 4) % 26 =
  // 11, an L, in row 1 and 18, an S, in row 2. Columns divisible by 3 are blank. Column 79 is not
  // one of them, so a saved row ends in a letter and losing its last column would show.
  static std::string screenRow(int row) {
    std::string s;
    s.push_back('\xB3');
    s.push_back('\x1B');
    for (int col = 3; col <= 79; ++col)
      s.push_back(col % 3 == 0 ? ' ' : static_cast<char>('A' + (row * 7 + col) % 26));
    s.push_back('#');
    return s;
  }
  // The row as the printer sends it: UTF-8, the escape as its glyph.
  static std::string printedRow(int row) { return cp437ToUtf8(screenRow(row)); }
  ScriptedTerminal& keys() { return t.keys(); }
  std::string printed() const { return t.dir.read("PRINTER.TXT"); }

  // Must stay ahead of t and m: members are initialised in the order of their declaration, and
  // both refer into this context.
  test::Context context;
  test::Machine& t = context.t;
  Module* const m = &context.m;  // the tests reach the module as f.m->
};

// Splits at CR LF and drops the line ends: ab, CR LF, CR LF gives the two lines "ab" and "". A
// last piece without a line end is not returned but fails the calling test, so text cut off in the
// middle of a line cannot pass unnoticed.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find(kCrLf, at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  EXPECT_EQ(at, bytes.size()) << "bytes after the last line end";
  return lines;
}

std::string emptyLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kCrLf;
  return s;
}

// ---- Printing ----

struct PageCase {
  int printerType;
  int directions;
  int scrambled;
};

// A printer switch that says neither 1 nor 2 (0 in a puzzle maker started
// on its own, or a damaged PSWITCH.DAT) gives the continuous-feed page.
TEST(PrintPuzzle, EveryLayoutFillsOnePage) {
  for (int printerType : {1, 2, 0, 9})
    for (int directions : {1, 2, 3})
      for (int scrambled : {0, 4}) {
        SCOPED_TRACE(testing::Message() << "printer " << printerType << " directions " << directions
                                        << " scrambled " << scrambled);
        Fixture f(printerType);
        f.m->settings.directionChoice = directions;
        f.m->run.scrambledListShown = scrambled;
        f.keys().type("1\r");
        printPuzzle(*f.m);
        std::vector<std::string> lines = linesOf(f.printed());
        ASSERT_EQ(lines.size(), printerType == 2 ? 60u : 66u);
        const std::size_t top = printerType == 2 ? 4 : 6;
        EXPECT_EQ(lines[top], "                            *** WORD SEARCH PUZZLE ***");
        EXPECT_EQ(lines[top + 6], Fixture::printedRow(1));
        EXPECT_EQ(lines[top + 27], Fixture::printedRow(22));
        int backward = 0, diagonal = 0, note = 0;
        for (const std::string& l : lines) {
          EXPECT_LE(utf8ToCp437(l).size(), 80u);
          EXPECT_EQ(l.find('\x1B'), std::string::npos);
          backward += l.find("FROM RIGHT TO LEFT") != std::string::npos;
          diagonal += l.find("DIAGONALLY") != std::string::npos;
          note += l.find("SCRAMBLED") != std::string::npos;
        }
        EXPECT_EQ(backward, directions >= 2 ? 1 : 0);
        EXPECT_EQ(diagonal, directions == 3 ? 1 : 0);
        EXPECT_EQ(note, scrambled == 4 ? 1 : 0);
      }
}

// The keyboard is checked 30 times before the trailing empty lines (also
// after direction and note blocks that were left out) and once after each
// of them: a space bar at the last check pauses behind the last line, one
// check earlier it stops before it.
TEST(PrintPuzzle, KeyboardChecksReachTheLastLine) {
  for (int printerType : {1, 2})
    for (int directions : {1, 2, 3})
      for (int scrambled : {0, 4})
        for (int early : {0, 1}) {
          SCOPED_TRACE(testing::Message() << "printer " << printerType << " directions " << directions
                                          << " scrambled " << scrambled << " early " << early);
          Fixture f(printerType);
          f.m->settings.directionChoice = directions;
          f.m->run.scrambledListShown = scrambled;
          // The empty lines that fill up the page: fewer with more direction lines, 5 fewer with
          // the note and 4 fewer on the shorter page. Three directions with the note on printer
          // type 1 leave 16 - 5 = 11, as in the byte-for-byte test below.
          const int trailing = (directions == 1 ? 20 : directions == 2 ? 17 : 16) - (scrambled == 4 ? 5 : 0) -
                               (printerType == 2 ? 4 : 0);
          f.keys().type("1\r");
          f.keys().idlePolls(30 + trailing - 1 - early);
          f.keys().type(" ");
          f.keys().press(key::kEsc);
          printPuzzle(*f.m);
          // An empty queue shows that the pause was really entered: if printing made fewer checks
          // than counted here, the space bar and Esc would be left over.
          EXPECT_EQ(f.keys().keysLeft(), 0u);
          EXPECT_EQ(linesOf(f.printed()).size(), (printerType == 1 ? 66u : 60u) - static_cast<unsigned>(early));
        }
}

TEST(PrintPuzzle, ContinuousFeedPageByteForByte) {
  Fixture f(1);
  f.m->settings.directionChoice = 3;
  f.m->run.scrambledListShown = 4;
  f.keys().type("1\r");
  printPuzzle(*f.m);
  // The parts add up to the page: 12 lines down to the grid, 22 rows, 21 lines of directions and
  // note with their spacing, and 11 empty lines make 66.
  std::string want = emptyLines(6) + "                            *** WORD SEARCH PUZZLE ***" + kCrLf + emptyLines(5);
  for (int row = 1; row <= 22; ++row) want += Fixture::printedRow(row) + kCrLf;
  want += emptyLines(5) + "                      THE WORDS HIDDEN IN THIS GRID MAY RUN:" + kCrLf + emptyLines(3) +
          "         HORIZONTALLY FROM LEFT TO RIGHT AND VERTICALLY FROM TOP TO BOTTOM" + kCrLf + emptyLines(2) +
          "         HORIZONTALLY FROM RIGHT TO LEFT AND VERTICALLY FROM BOTTOM TO TOP" + kCrLf + emptyLines(2) +
          "         DIAGONALLY IN ALL DIRECTIONS." + kCrLf + emptyLines(4) +
          "          [ONLY IN THE WORD LIST ARE SOME OR ALL OF THE WORDS SCRAMBLED.]" + kCrLf + emptyLines(11);
  EXPECT_EQ(f.printed(), want);
  // The prompt row was the input line, then the status line of the copy.
  EXPECT_EQ(f.t.text(23, 1, 39), "Press SPACE BAR to PAUSE printing.     ");
  // text() takes a start column and a length, colorsAre() a first and a last column, so these 34
  // characters are the columns 40 to 73 checked below.
  EXPECT_EQ(f.t.text(23, 40, 34), "Printing number 1 of 1            ");
  EXPECT_TRUE(f.t.colorsAre(23, 1, 6, f.m->colors.promptText, 0));
  EXPECT_TRUE(f.t.colorsAre(23, 7, 16, f.m->colors.promptKey, 0));
  EXPECT_TRUE(f.t.colorsAre(23, 40, 73, 0, 7));
  EXPECT_TRUE(f.t.colorsAre(23, 74, 80, 7, 0));
  EXPECT_TRUE(f.t.colorsAre(24, 1, 80, 7, 0));
}

// A fraction is kept as typed: a third copy would go beyond 2.5, so two copies of 60 lines come
// out, while the status line still shows 2.5 as the total.
TEST(PrintPuzzle, CopiesAreNotMadeWhole) {
  Fixture f(2);
  f.keys().type("2.5\r");
  printPuzzle(*f.m);
  EXPECT_EQ(linesOf(f.printed()).size(), 120u);
  EXPECT_EQ(f.t.text(23, 40, 25), "Printing number 2 of 2.5 ");
}

TEST(PrintPuzzle, AnswersThatAreNoPositiveNumberPrintNothing) {
  // Zero, negative numbers, blank answers and text. "x3" does hold a digit, but behind a letter,
  // and so does not count as 3.
  for (const char* answer : {"0", "-1", "-2.5", "", "   ", "abc", ".", "-", "x3"}) {
    SCOPED_TRACE(answer);
    Fixture f;
    f.keys().type(std::string(answer) + "\r");
    printPuzzle(*f.m);
    // A missing file says more than an empty one: the printer was not even opened.
    EXPECT_FALSE(f.t.dir.exists("PRINTER.TXT"));
    EXPECT_EQ(f.t.text(23, 1, 17), "How many copies? ");
    EXPECT_TRUE(f.t.colorsAre(23, 1, 80, 0, f.m->colors.legendBack));
  }
}

TEST(PrintPuzzle, EscInThePauseStopsAtOnce) {
  Fixture f(1);
  f.keys().type("3\r");
  // Checks: after the 4 empty lines, after the heading block, then after
  // each screen row; the space bar comes at the check after row 4.
  f.keys().idlePolls(5);
  // The x is read during the pause and changes nothing. Esc then ends the whole run and not just
  // this copy: of three copies ordered, 6 + 1 + 5 + 4 = 16 lines come out.
  f.keys().type(" x");
  f.keys().press(key::kEsc);
  printPuzzle(*f.m);
  std::vector<std::string> lines = linesOf(f.printed());
  ASSERT_EQ(lines.size(), 6u + 1 + 5 + 4);
  EXPECT_EQ(lines.back(), Fixture::printedRow(4));
  EXPECT_EQ(f.keys().keysLeft(), 0u);
  EXPECT_EQ(f.t.text(23, 1, 79),
            "Press ENTER to RESUME printing, or press ESC to STOP printing.                 ");
  EXPECT_TRUE(f.t.colorsAre(23, 7, 12, f.m->colors.promptKey + 16, 0));
  EXPECT_TRUE(f.t.colorsAre(23, 16, 21, f.m->colors.promptKey, 0));
}

TEST(PrintPuzzle, PauseResumesWithEnterOrLineFeed) {
  for (const Key& resume : {key::kEnter, key::kLineFeed}) {
    Fixture f(1);
    f.keys().type("2\r");
    // Puts the space bar at check 31, behind the first trailing empty line of copy 1. The pause
    // therefore falls inside a page, and the 132 lines below show that resuming neither loses nor
    // repeats a line.
    f.keys().idlePolls(30);
    f.keys().type(" ");
    f.keys().press(key::kF1);  // ignored while paused
    f.keys().type("q");
    f.keys().press(resume);
    printPuzzle(*f.m);
    EXPECT_EQ(linesOf(f.printed()).size(), 132u);
    EXPECT_EQ(f.keys().keysLeft(), 0u);
    // After resuming, the printing hint has to replace the pause prompt again.
    EXPECT_EQ(f.t.text(23, 1, 39), "Press SPACE BAR to PAUSE printing.     ");
  }
}

TEST(PrintPuzzle, OtherKeysWhilePrintingAreDropped) {
  // Esc and Enter have a meaning in the pause, so they are tried here to show that they have none
  // while lines are going out.
  for (const Key& k : {Key("q"), key::kEsc, key::kEnter, key::kF1}) {
    Fixture f(1);
    f.keys().type("1\r");
    f.keys().idlePolls(3);
    f.keys().press(k);
    printPuzzle(*f.m);  // a pause would wait for a key the script does not hold
    EXPECT_EQ(linesOf(f.printed()).size(), 66u);
    // The key was taken out of the queue and dropped; left there, it would answer the next prompt.
    EXPECT_EQ(f.keys().keysLeft(), 0u);
  }
}

TEST(PrintPuzzle, APrinterThatFailsTwiceGivesUp) {
  Fixture f(1);
  // A folder in the place of the printer file makes opening it for writing fail, whatever rights
  // the user running the tests has.
  std::filesystem::create_directory(f.t.dir.file("PRINTER.TXT"));  // cannot be opened
  f.keys().type("1\r");
  f.keys().press(key::kEnter);  // first error screen
  f.keys().press(key::kEnter);  // second
  try {
    printPuzzle(*f.m);
    FAIL() << "printing went on";
  } catch (const GiveUp& g) {
    EXPECT_EQ(g.number, 68);
  }
  // Both failures are counted: the first attempt and its one retry.
  EXPECT_EQ(f.m->errorCount, 2);
}

// A command printer gets one job per print run, also when it was stopped.
TEST(PrintPuzzle, OneJobPerRun) {
  test::Machine t;
  // The command copies its input to OUT and adds END once that input is closed, so each END marks
  // one finished job.
  Printer lp("|cat >> " + t.dir.file("OUT") + "; echo END >> " + t.dir.file("OUT"));
  HandoverBlock b;
  b.monitorType = 1;
  b.printerType = 1;
  b.blankLine = std::string(80, ' ');
  // The machine's own console, files, clock and runner, with the command printer in place of its
  // usual one. This is why the test builds its module by hand instead of using a Fixture.
  Platform p{t.m.console, t.m.files, lp, t.m.clock, t.m.rng, t.m.runner, encodeHandover(b)};
  Module m(p);
  startModule(m);
  t.keys().type("2\r");
  printPuzzle(m);
  std::string out = t.dir.read("OUT");
  ASSERT_GE(out.size(), 4u);
  // find() gives the first END, so finding it in the last four bytes proves that there is just
  // one, and that both copies went into a single job.
  EXPECT_EQ(out.find("END\n"), out.size() - 4);
  EXPECT_EQ(linesOf(out.substr(0, out.size() - 4)).size(), 132u);

  t.keys().type("3\r");
  // The second check comes after the heading block, so the stopped run has sent 12 lines and
  // nothing of the grid.
  t.keys().idlePolls(1);
  t.keys().type(" ");
  t.keys().press(key::kEsc);
  printPuzzle(m);
  // OUT is appended to, so the first run's bytes are skipped. Reading right after the call also
  // requires that a stopped run has ended its command by then.
  std::string second = t.dir.read("OUT").substr(out.size());
  EXPECT_EQ(second, emptyLines(6) + "                            *** WORD SEARCH PUZZLE ***" + kCrLf + emptyLines(5) + "END\n");
}

// On a PDF printer each copy is a page of its own holding exactly the
// lines of the text page, and a second print makes a second file.
TEST(PrintPuzzle, OnAPdfPrinterEachCopyIsAPage) {
  for (int printerType : {1, 2}) {
    SCOPED_TRACE(printerType);
    // Two machines with the same picture: text prints to a plain file and gives the reference, pdf
    // lends its console, keys and folder to the module that prints through lp.
    Fixture text(printerType), pdf(printerType);
    Printer lp(pdf.t.dir.file("PUZZLE.pdf"));
    // The paper is fixed to A4, so the result does not depend on the paper set up on the machine
    // running the tests.
    lp.setPdfWriter([](const std::vector<paper::TextPage>& pages) { return paper::textPagesPdf(pages, paper::a4()); });
    HandoverBlock b;
    b.monitorType = 1;
    b.printerType = printerType;
    b.blankLine = std::string(80, ' ');
    Platform p{pdf.t.m.console, pdf.t.m.files, lp, pdf.t.m.clock, pdf.t.m.rng, pdf.t.m.runner, encodeHandover(b)};
    Module m(p);
    text.keys().type("2\r");
    printPuzzle(*text.m);
    pdf.keys().type("2\r");
    printPuzzle(m);
    // A separate run on the same printer. It must leave the two pages of PUZZLE.pdf alone and put
    // its single page into PUZZLE-2.pdf.
    pdf.keys().type("1\r");
    printPuzzle(m);

    const std::vector<std::string> lines = linesOf(text.printed());
    const std::size_t length = printerType == 1 ? 66 : 60;
    ASSERT_EQ(lines.size(), 2 * length);
    const std::vector<std::string> pages = test::pdfPages(pdf.t.dir.read("PUZZLE.pdf"));
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      std::string page;
      // Copy k covers the lines from k * length up to, but not including, (k + 1) * length: 0 to
      // 65 and 66 to 131 for printer type 1.
      for (std::size_t i = k * length; i < (k + 1) * length; ++i) page += lines[i] + "\n";
      // plainLines evens out blanks and empty lines on both sides, because text taken from a PDF
      // does not keep exact spacing. The comparison is thus about words, their order and their
      // division into lines.
      EXPECT_EQ(test::plainLines(pages[k]), test::plainLines(page));
    }
    EXPECT_EQ(test::pdfFacts(pdf.t.dir.read("PUZZLE-2.pdf")).pages, 1);
  }
}

// ---- Saving ----

std::string savedFile(int directions, int scrambled) {
  // The saved layout is not the printed one: no empty lines at the top, two instead of five below
  // the heading, and the texts under the grid start one column further left.
  std::string s = "                            *** WORD SEARCH PUZZLE ***" + kCrLf + kCrLf + kCrLf;
  // Rows are saved as raw CP437 bytes, with the escape character unchanged and without column 80;
  // only the printer gets UTF-8.
  for (int row = 1; row <= 22; ++row) s += Fixture::screenRow(row).substr(0, 79) + kCrLf;
  s += kCrLf + kCrLf + "                     THE WORDS HIDDEN IN THIS GRID MAY RUN:" + kCrLf + kCrLf +
       "        HORIZONTALLY FROM LEFT TO RIGHT AND VERTICALLY FROM TOP TO BOTTOM" + kCrLf + kCrLf;
  if (directions >= 2) s += "        HORIZONTALLY FROM RIGHT TO LEFT AND VERTICALLY FROM BOTTOM TO TOP" + kCrLf + kCrLf;
  if (directions == 3) s += "        DIAGONALLY IN ALL DIRECTIONS." + kCrLf;
  if (scrambled == 4) s += kCrLf + "         [ONLY IN THE WORD LIST ARE SOME OR ALL OF THE WORDS SCRAMBLED.]" + kCrLf;
  return s;
}

TEST(SaveAsText, SavedFileByteForByte) {
  Fixture f;
  f.m->settings.directionChoice = 1;
  // Left over from an earlier error; a save that succeeds must set it back to 0.
  f.m->errorCount = 1;
  f.keys().type("puz1.puz\r");
  saveAsText(*f.m);
  // The name was typed in small letters and the file appears in capitals.
  EXPECT_EQ(f.t.dir.read("PUZ1.PUZ"), savedFile(1, 0));
  EXPECT_EQ(linesOf(f.t.dir.read("PUZ1.PUZ")).size(), 31u);
  EXPECT_EQ(f.m->errorCount, 0);
  for (int row = 23; row <= 25; ++row) EXPECT_TRUE(f.t.colorsAre(row, 1, 80, 7, 0));
  EXPECT_EQ(f.t.text(23), std::string(80, ' '));
  EXPECT_FALSE(f.t.screen().cursorVisible());
}

TEST(SaveAsText, OptionalLinesGive31To36Lines) {
  struct Case {
    int directions, scrambled;
    std::size_t lines;
  };
  for (Case c : {Case{1, 0, 31}, Case{1, 4, 33}, Case{2, 0, 33}, Case{2, 4, 35}, Case{3, 0, 34}, Case{3, 4, 36}}) {
    SCOPED_TRACE(testing::Message() << c.directions << " " << c.scrambled);
    Fixture f;
    f.m->settings.directionChoice = c.directions;
    f.m->run.scrambledListShown = c.scrambled;
    f.keys().type("P.PUZ\r");
    saveAsText(*f.m);
    std::string saved = f.t.dir.read("P.PUZ");
    EXPECT_EQ(saved, savedFile(c.directions, c.scrambled));
    EXPECT_EQ(linesOf(saved).size(), c.lines);
  }
}

TEST(SaveAsText, TypingStartsBehindTheDataPath) {
  Fixture f;
  std::filesystem::create_directory(f.t.dir.file("PUZ"));
  f.m->settings.dataPath = "C:\\PUZ\\";
  f.keys().type("\r");  // nothing typed behind the path
  saveAsText(*f.m);
  EXPECT_TRUE(std::filesystem::is_empty(f.t.dir.file("PUZ")));

  f.keys().type("g1.puz");
  // Leaves saveAsText while it waits for another key, so that the half-typed field can be
  // examined.
  test::runUntilIdle([&] { saveAsText(*f.m); });
  EXPECT_EQ(f.t.text(23, 1, 30), "Enter filename: C:\\PUZ\\g1.puz ");
  // The prompt takes columns 1 to 16, the path 17 to 23 and the typed name 24 to 29, so the cursor
  // waits in column 30.
  EXPECT_EQ(f.t.screen().cursorColumn(), 30);
  EXPECT_TRUE(f.t.screen().cursorVisible());
  EXPECT_TRUE(f.t.colorsAre(23, 1, 80, 0, f.m->colors.legendBack));
  f.keys().type("\r");
  // If the name from the broken-off call were still in the field, this Enter would save G1.PUZ.
  saveAsText(*f.m);  // a new call starts a fresh field
  EXPECT_TRUE(std::filesystem::is_empty(f.t.dir.file("PUZ")));

  f.keys().type("g1.puz\r");
  saveAsText(*f.m);
  EXPECT_EQ(f.t.dir.read("PUZ/G1.PUZ"), savedFile(3, 0));
}

TEST(SaveAsText, BackspaceOverThePathLeavesTooShortAName) {
  Fixture f;
  f.m->settings.dataPath = "C:\\PUZ\\";
  for (int i = 0; i < 9; ++i) f.keys().press(key::kBackspace);  // two more than the path
  f.keys().type("AB\r");
  saveAsText(*f.m);
  // The two extra backspaces did not eat into the prompt: typing still starts in column 17.
  EXPECT_EQ(f.t.text(23, 17, 3), "AB ");
  EXPECT_FALSE(f.t.dir.exists("AB"));
  // Three characters are a name.
  for (int i = 0; i < 9; ++i) f.keys().press(key::kBackspace);
  f.keys().type("ABC\r");
  saveAsText(*f.m);
  EXPECT_TRUE(f.t.dir.exists("ABC"));
}

TEST(SaveAsText, OnlyPrintableKeysAreTakenAndTheFieldEndsAtColumn56) {
  Fixture f;  // dataPath "C:"
  f.keys().type("AB");
  for (const Key& k : {key::kEsc, key::kUp, key::kDown, key::kLeft, key::kRight, key::kF1, Key("~"),
                       Key("\x7f"), Key("\x80"), Key("\xff"), key::kLineFeed, key::ctrl('A')})
    f.keys().press(k);
  // The brace, code 125, is accepted, while the tilde, code 126, was refused above. The file name
  // AB} shows that none of the refused keys left a trace.
  f.keys().type("}\r");
  saveAsText(*f.m);
  EXPECT_EQ(f.t.dir.read("AB}"), savedFile(3, 0));
  EXPECT_EQ(f.t.screen().bellsRung(), 0);

  // 38 characters fill columns 19 to 56; more replace the one in column 56.
  f.keys().type(std::string(37, 'x') + "yz");
  test::runUntilIdle([&] { saveAsText(*f.m); });
  EXPECT_EQ(f.t.text(23, 17, 40), "C:" + std::string(37, 'x') + "z");
  EXPECT_EQ(f.t.text(23, 57, 24), std::string(24, ' '));
  EXPECT_EQ(f.t.screen().cursorColumn(), 56);
  // Backspace at column 56 blanks column 55; the name is what the row shows.
  f.keys().type(std::string(37, 'x') + "yz");
  // Leaves 36 x's, a blank in column 55 and the z in 56, and the blank becomes part of the file
  // name.
  f.keys().press(key::kBackspace);
  f.keys().press(key::kEnter);
  saveAsText(*f.m);
  EXPECT_EQ(f.t.dir.read(std::string(36, 'X') + " Z"), savedFile(3, 0));
}

// Started on its own, the puzzle maker has no blank line to wipe rows with:
// the action bar stays on row 23 around the field, and the name is still
// only what was typed.
TEST(SaveAsText, APuzzleMakerStartedOnItsOwnSavesToo) {
  test::Context context(HandoverBlock{});
  Module& m = context.m;
  startModule(m);
  ASSERT_TRUE(m.block.blankLine.empty());
  m.con.moveCursor(23, 1);
  m.con.writeText("P=PRINT   A=SAVE AS TEXT   S=SOLUTION   H=HIDE AGAIN   ESC=MAIN MENU   F1=HELP");
  context.t.keys().type("on-own.puz\r");
  saveAsText(m);
  EXPECT_EQ(context.t.dir.read("ON-OWN.PUZ").substr(0, 28), std::string(28, ' '));
  EXPECT_EQ(m.errorCount, 0);
}

TEST(SaveAsText, OverwritePrompt) {
  struct Case {
    std::vector<Key> answer;
    bool replaced;
    // One bell for the prompt itself and one for each key that is no answer: x and F1 before Esc
    // make 3.
    int bells;
  };
  for (const Case& c : {Case{{key::kEsc}, false, 1}, Case{{Key("x"), key::kF1, key::kEsc}, false, 3},
                        Case{{key::kEnter}, true, 1}, Case{{Key("y"), key::kLineFeed}, true, 2}}) {
    Fixture f;
    f.t.dir.write("OLD.PUZ", "old");
    f.keys().type("old.puz\r");
    for (const Key& k : c.answer) f.keys().press(k);
    saveAsText(*f.m);
    EXPECT_EQ(f.t.dir.read("OLD.PUZ"), c.replaced ? savedFile(3, 0) : "old");
    EXPECT_EQ(f.t.screen().bellsRung(), c.bells);
    // The prompt can be checked only after an abort, because a successful save clears the row.
    if (!c.replaced) {
      EXPECT_EQ(f.t.text(23), "     FILE ALREADY EXISTS!  Press ENTER to continue.  Press ESC to abort." +
                                  std::string(8, ' '));
      EXPECT_TRUE(f.t.colorsAre(23, 6, 25, f.m->colors.alert, 0));
      EXPECT_TRUE(f.t.colorsAre(23, 26, 72, 15, 0));
    }
  }
}

}  // namespace
}  // namespace vonk

namespace vonk {
namespace {

// A save the file system refuses goes to the error handler: retried once,
// then given up, and nothing is written.
TEST(SaveAsText, AFailingSaveGoesToTheErrorHandler) {
  Fixture f;
  // Typed behind the path C:, this names a folder that does not exist. The two Enters that follow
  // answer the error screens of the first attempt and of its retry.
  f.keys().type("\\NOPE\\X.PUZ\r");
  f.keys().press(key::kEnter);
  f.keys().press(key::kEnter);
  try {
    saveAsText(*f.m);
    FAIL() << "saved into a missing folder";
  } catch (const GiveUp& g) {
    EXPECT_EQ(g.number, 76);
  }
  EXPECT_EQ(f.t.screen().activePage(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(f.t.dir.path()));
}

// ---- The worksheet's seed ----

// The seed in seconds as the sheet names it: to the hundredth, shortest
// first, whatever the double's last bits (the clock's hundredths and a
// given seed over 100 are seldom exact).
TEST(SheetSeed, ShortestFormToTheHundredth) {
  const std::vector<std::pair<double, std::string>> cases = {
      {45296.0, "45296"},   {45296.5, "45296.5"},     {45296.37, "45296.37"}, {4529637 / 100.0, "45296.37"},
      {0.1 + 0.2, "0.3"},   {86399.99, "86399.99"},   {0.0, "0"},             {16777215.0, "16777215"},
      {36000.05, "36000.05"}, {1.999, "2"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(seedText(seconds), text) << seconds;
}

}  // namespace
}  // namespace vonk
