// The error handler: the screen on page 2, the retry and the give-up.
#include <gtest/gtest.h>

#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk {
namespace {

struct ErrorHandler : ::testing::Test, test::Context {
  // Draws something on page 0, then opens a file that is missing.
  test::RunResult openMissing() {
    return test::runUntilIdle([&] {
      startModule(m);
      m.con.moveCursor(5, 5);
      m.con.writeText("WORK IN PROGRESS");
      try {
        m.files.openRead("LATE.TXT");
        opened = m.files.readFileLine();
        m.con.moveCursor(6, 5);
        m.con.writeText("DONE");
        errorsSeen = m.errorCount;
      } catch (const GiveUp& g) {
        gaveUp = g.number;
        gridCleared = m.grid.letterGrid[1][2] == 0;
      }
      m.con.waitKey();
    });
  }
  // The same with a letter in both grid layers, and no retry that works.
  test::RunResult openMissingWithAGrid() {
    return test::runUntilIdle([&] {
      startModule(m);
      m.grid.letterGrid[1][2] = 'A';
      m.grid.solutionGrid[1][2] = 'A';
      try {
        m.files.openRead("LATE.TXT");
      } catch (const GiveUp& g) {
        gaveUp = g.number;
        gridCleared = m.grid.letterGrid[1][2] == 0 && m.grid.solutionGrid[1][2] == 0;
      }
      m.con.waitKey();
    });
  }
  std::string opened;
  int errorsSeen = -1;
  int gaveUp = 0;
  bool gridCleared = false;
};

TEST_F(ErrorHandler, FirstErrorShowsTheNumberWithTheHintOnPage2) {
  openMissing();
  EXPECT_EQ(t.screen().visiblePage(), 2);
  EXPECT_EQ(t.text(2, 21, 36), "See documentation on ERROR messages.");
  EXPECT_EQ(t.text(12, 34, 13), "ERROR -> 53  ");
  EXPECT_EQ(t.text(21, 23, 35), "Correct error if possible and then:");
  EXPECT_EQ(t.cell(21, 23).fg, 12 + 16) << "the hint blinks";
  EXPECT_EQ(t.text(23, 34, 12), "Press ENTER.");
  EXPECT_TRUE(t.colorsAre(12, 34, 43, 12, 0));
  EXPECT_EQ(t.keys().bells(), 1);
  EXPECT_EQ(t.screen().page(0)[4][4].ch, 'W') << "page 0 keeps the work";
}

TEST_F(ErrorHandler, AnyKeyRetriesAndTheProgramGoesOnBehindTheFailure) {
  t.keys().then([&] { t.dir.write("LATE.TXT", "here\r\n"); });
  t.keys().press("x");
  openMissing();
  EXPECT_EQ(opened, "here");
  EXPECT_EQ(errorsSeen, 1);
  EXPECT_EQ(t.screen().visiblePage(), 0);
  EXPECT_EQ(t.text(5, 5, 16), "WORK IN PROGRESS");
  EXPECT_EQ(t.text(6, 5, 4), "DONE");
}

TEST_F(ErrorHandler, ASecondErrorShowsNoHintAndGivesUp) {
  t.keys().press(key::kEnter);
  auto r = openMissingWithAGrid();
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  EXPECT_EQ(t.screen().visiblePage(), 2) << "the second screen waits for its key";
  EXPECT_EQ(t.text(21), std::string(80, ' ')) << "no hint the second time";
  EXPECT_EQ(t.text(12, 34, 11), "ERROR -> 53");
}

TEST_F(ErrorHandler, GiveUpClearsTheGridAndReturnsToTheMainScreen) {
  t.keys().press(key::kEnter);
  t.keys().press(key::kEnter);
  openMissingWithAGrid();
  EXPECT_EQ(gaveUp, 53);
  EXPECT_TRUE(gridCleared);
  EXPECT_EQ(t.screen().visiblePage(), 0);
}

TEST_F(ErrorHandler, TheErrorScreenFillsPage2WhateverTextWindowIsSet) {
  // A first error leaves its hint on page 2; a later one that is not retried
  // comes while a listing limits the text window to rows 2 to 20.
  t.keys().then([&] { t.dir.write("LATE.TXT", "here\r\n"); });
  t.keys().press(key::kEnter);
  t.keys().press(key::kEnter);
  auto r = test::runUntilIdle([&] {
    startModule(m);
    m.files.openRead("LATE.TXT");
    m.files.closeAll();
    m.errorCount = 1;
    m.con.setTextWindow(2, 20);
    try {
      m.files.openRead("GONE.TXT");
    } catch (const GiveUp&) {
    }
    m.con.waitKey();
  });
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  auto page2 = [&](int row, int column, int length) {
    std::string s;
    for (int c = column; c < column + length; ++c) s.push_back(static_cast<char>(t.screen().cell(2, row, c).ch));
    return s;
  };
  EXPECT_EQ(page2(21, 1, 80), std::string(80, ' ')) << "no hint left over from the first error";
  EXPECT_EQ(page2(12, 34, 11), "ERROR -> 53");
  EXPECT_EQ(page2(23, 34, 12), "Press ENTER.");
}

TEST_F(ErrorHandler, ARetryGoesOnInTheTextWindowOfTheFailingStep) {
  t.keys().then([&] { t.dir.write("LATE.TXT", "here\r\n"); });
  t.keys().press(key::kEnter);
  int windowTop = 0, windowBottom = 0;
  test::runUntilIdle([&] {
    startModule(m);
    m.con.setTextWindow(2, 20);
    m.files.openRead("LATE.TXT");
    windowTop = m.con.windowTop();
    windowBottom = m.con.windowBottom();
    m.con.waitKey();
  });
  EXPECT_EQ(windowTop, 2);
  EXPECT_EQ(windowBottom, 20);
  EXPECT_EQ(t.screen().visiblePage(), 0);
}


// A printer command that fails says why on its error output; its first
// line is on the error screen, on a row of its own, and the rest of the
// screen is as it always is.
TEST(PrinterErrorScreen, ShowsTheCommandsOwnWordsOnRow16) {
  struct Case {
    std::string says;  // what the command writes to its error output
    std::string shown;  // row 16
  };
  const std::vector<Case> cases = {
      {"lp: Error - No default destination.", std::string(22, ' ') + "lp: Error - No default destination." + std::string(23, ' ')},
      // UTF-8 in the screen's characters, a tab made a blank, and a line
      // too long for the screen cut.
      {"lpr: Drucker \xE2\x80\x9E" "b\xC3\xBC" "ro\xE2\x80\x9C\tfehlt",
       std::string(27, ' ') + "lpr: Drucker ?b\x81ro? fehlt" + std::string(28, ' ')},
      {std::string(100, 'x'), " " + std::string(78, 'x') + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    test::Machine t;
    test::TempDir dir;
    dir.write("says", c.says + "\nsecond line\n");
    Printer lp("|cat >/dev/null; cat '" + dir.file("says") + "' >&2; exit 1");
    Platform p{t.m.console, t.m.files, lp, t.m.clock, t.m.rng, t.m.runner, encodeHandover(test::launcherBlock(1))};
    std::vector<std::string> shown, plain;
    Cell first{};
    t.keys().then([&] {
      for (int r = 1; r <= kRows; ++r) shown.push_back(t.text(r));
      first = t.cell(16, static_cast<int>(shown[15].find_first_not_of(' ')) + 1);
    });
    t.keys().press(key::kEnter);
    t.keys().press(key::kEnter);  // the second failure gives up
    // The screen of the same error without words.
    t.keys().then([&] {
      for (int r = 1; r <= kRows; ++r) plain.push_back(t.text(r));
    });
    t.keys().press(key::kEnter);
    test::runUntilIdle([&] {
      Module m(p);
      startModule(m);
      try {
        lp.printerWriteLine("A PAGE");
        lp.endJob();
      } catch (const GiveUp& g) {
        EXPECT_EQ(g.number, 25);
      }
      m.errorCount = 0;
      handleError(m, 25);
      m.con.waitKey();
    });
    ASSERT_EQ(shown.size(), 25u);
    ASSERT_EQ(plain.size(), 25u);
    EXPECT_EQ(shown[15], c.shown);
    EXPECT_EQ(first.fg, 7);
    EXPECT_EQ(first.bg, 0);
    EXPECT_EQ(plain[15], std::string(80, ' '));
    for (int r = 0; r < kRows; ++r)
      if (r != 15) {
        EXPECT_EQ(shown[r], plain[r]) << "row " << r + 1;
      }
  }
}

}  // namespace
}  // namespace vonk
