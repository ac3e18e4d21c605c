// The launcher driven as a user would: first start, splash, option screen,
// printer switch, hand-over and exit.
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace vonk {
namespace {

// A clock that lets a test look at the screen while the splash pauses.
struct SpyClock : FakeClock {
  // Called in the first pause after it is set, before the time of that pause passes; leave it
  // empty to pause without a look.
  std::function<void()> onPause;
  void pause(double s) override {
    if (onPause) onPause();
    // Cleared after one call, so a later pause cannot add another 25 rows to the picture of the
    // splash.
    onPause = nullptr;
    // The pause still goes to the base clock, because the splash test measures its length on this
    // same clock.
    FakeClock::pause(s);
  }
};

// A launcher on a machine held in memory, with the spying clock in place of the machine's own.
// Files, keys and onPause must be set before run(), which plays the script until the launcher
// waits, switches to another program or exits.
struct LauncherTest : ::testing::Test {
  // An empty block is a first start, which asks for the monitor; an encoded one is a return from
  // the puzzle maker and goes straight to the option screen.
  test::RunResult run(const std::string& block = "") {
    Platform p{t.m.console, t.m.files, t.m.printer, clock, t.m.rng, t.m.runner, block};
    return test::runUntilIdle([&] { runLauncher(p); });
  }
  test::Machine t;
  SpyClock clock;
};

TEST_F(LauncherTest, FirstStartAsksForTheMonitorOnRow24) {
  auto r = run();
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  EXPECT_EQ(t.text(24), "Type C for COLOR monitor or M for MONOCHROME." + std::string(35, ' '));
  EXPECT_TRUE(t.colorsAre(24, 1, 4, 7, 0));
  // The bright stretches take in the blanks around the answer: columns 5 to 7 are " C ".
  EXPECT_TRUE(t.colorsAre(24, 5, 7, 15, 0));
  EXPECT_TRUE(t.colorsAre(24, 34, 45, 15, 0));
}

TEST_F(LauncherTest, SplashForThreeSecondsThenTheOptionScreen) {
  t.keys().press("c");
  std::vector<std::string> splash;
  int bannerColour = -1, fieldColour = -1, creditColour = -1;
  // The splash is gone by the time run() returns, so its rows and colours are copied during the
  // pause. Columns count from 1 but string positions from 0: cell (2,7) is splash[1][6].
  clock.onPause = [&] {
    for (int r = 1; r <= 25; ++r) splash.push_back(t.text(r));
    bannerColour = t.cell(2, 7).fg;  // the V of the banner
    fieldColour = t.cell(1, 5).fg;
    creditColour = t.cell(21, 9).fg;
  };
  // Read before the run, so the difference covers the whole splash.
  const double start = clock.secondsSinceMidnight();
  auto r = run();
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  // The time is that of the fake clock, so the test itself does not wait three seconds.
  EXPECT_GE(clock.secondsSinceMidnight() - start, 3.0);
  ASSERT_EQ(splash.size(), 25u);
  EXPECT_EQ(splash[0].substr(4, 69).size(), 69u);
  EXPECT_EQ(splash[0][4], 'K');
  EXPECT_EQ(splash[0][5], ' ');
  EXPECT_EQ(splash[1].substr(6, 2), "VV") << "the banner is written over the letter field";
  // Colour 14 here against 9 in the field shows that the banner was drawn last.
  EXPECT_EQ(bannerColour, 14);
  EXPECT_EQ(fieldColour, 9);
  EXPECT_EQ(creditColour, 12);
  // The option screen.
  EXPECT_EQ(t.text(3, 25, 31), "\xC9" + std::string(29, '\xCD') + "\xBB");
  EXPECT_EQ(t.text(5, 25, 31), "\xBA        OPTION SCREEN        \xBA");
  EXPECT_EQ(t.text(7, 25, 31), "\xC8" + std::string(29, '\xCD') + "\xBC");
  EXPECT_EQ(t.text(14, 15, 51), "\xC9" + std::string(49, '\xCD') + "\xBB");
  // The border and text take 23 columns, 27 blanks follow and the right border makes 51, from
  // column 15 to 65.
  EXPECT_EQ(t.text(16, 15, 51), "\xBA     1 = Run Quillomat" + std::string(27, ' ') + "\xBA");
  EXPECT_EQ(t.text(18, 16, 23), "     X = Exit to System");
  EXPECT_EQ(t.text(20, 16, 23), "     P = Printer Switch");
  EXPECT_EQ(t.text(22, 15, 51), "\xC8" + std::string(49, '\xCD') + "\xBC");
  EXPECT_TRUE(t.colorsAre(16, 15, 65, 7, 0));
  EXPECT_TRUE(t.colorsAre(10, 1, 80, 7, 1)) << "the screen colours white on blue";
  // The black of the box must end at its border; column 14 already has the blue of the screen.
  EXPECT_TRUE(t.colorsAre(16, 1, 14, 7, 1));
}

TEST_F(LauncherTest, MonitorAnswerChoosesTheColours) {
  struct Case {
    Key answer;
    // M in either case gives 0, and the other answers, Enter included, give 1.
    int monitor;
  } cases[] = {{"m", 0}, {"M", 0}, {key::kEnter, 1}, {"x", 1}, {"C", 1}};
  for (const Case& c : cases) {
    test::Machine u;
    u.keys().press(c.answer);
    // The hand-over block can be looked at after the launcher switches, so 1 is pressed to leave
    // the option screen.
    u.keys().press("1");
    SpyClock k;
    Platform p{u.m.console, u.m.files, u.m.printer, k, u.m.rng, u.m.runner, ""};
    auto r = test::runUntilIdle([&] { runLauncher(p); });
    ASSERT_EQ(r.outcome, test::Outcome::Switched);
    EXPECT_EQ(r.next, "MODULE");
    // The whole block is compared, not just the monitor; the printer type is 1 because these
    // machines have no switch file.
    EXPECT_EQ(decodeHandover(r.block), test::launcherBlock(c.monitor, 1)) << c.answer;
  }
}

TEST_F(LauncherTest, OptionScreenTakesOnly1XAndP) {
  // Special keys must be told apart from letters as whole keys. A test of the last byte alone
  // would take the down arrow for P and open the printer switch.
  for (const Key& k : {Key("2"), key::kEnter, key::kDown /* its scan code is P */, key::kF6, Key("q")})
    t.keys().press(k);
  auto r = run(encodeHandover(test::launcherBlock(1)));
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  EXPECT_EQ(t.text(5, 34, 13), "OPTION SCREEN");
}

TEST_F(LauncherTest, ReturnFromThePuzzleMakerShowsTheOptionScreenAtOnce) {
  // The file says 1 and the block says 2, so a new reading would show up as a changed printer type
  // in the block handed back.
  t.dir.write("PSWITCH.DAT", "1\r\n");
  t.keys().press("1");
  HandoverBlock b = test::launcherBlock(0, 2);
  auto r = run(encodeHandover(b));
  ASSERT_EQ(r.outcome, test::Outcome::Switched);
  EXPECT_EQ(decodeHandover(r.block), b) << "no new reading of the printer switch file";
}

TEST_F(LauncherTest, ExitLeavesTheThankYouOnRow1) {
  t.keys().press("x");
  auto r = run(encodeHandover(test::launcherBlock(1)));
  ASSERT_EQ(r.outcome, test::Outcome::Exited);
  EXPECT_EQ(t.text(1, 1, 26), "Thank you for using VONK. ");
  EXPECT_TRUE(t.colorsAre(1, 1, 25, 0, 7));
  EXPECT_TRUE(t.colorsAre(1, 26, 80, 7, 0));
  // The cursor is left below the message, so text that follows does not write over it.
  EXPECT_EQ(t.screen().cursorRow(), 2);
  EXPECT_EQ(t.screen().cursorColumn(), 1);
}

TEST_F(LauncherTest, PrinterSwitchScreenAndFile) {
  t.dir.write("PSWITCH.DAT", "1\r\n");
  // A monochrome answer, so that the background of the switch screen is checked in that colour
  // scheme.
  t.keys().press("m");
  t.keys().press("P");
  auto r = run();
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  EXPECT_EQ(t.text(5, 32, 16), " Printer Switch ");
  EXPECT_EQ(t.text(9, 8, 66), " 1 = CONTINUOUS FEED PRINTER (paper connected by perforation).    ");
  EXPECT_EQ(t.text(12, 8, 66), " 2 = SINGLE CUT SHEET PRINTER (lasers and many ink jet printers). ");
  // Brightness marks the current setting: 15 for the type read from the file and 7 for the other.
  EXPECT_TRUE(t.colorsAre(9, 8, 73, 15, 0)) << "the current setting is bright";
  EXPECT_TRUE(t.colorsAre(12, 8, 73, 7, 0));
  // The row is read from column 10 to 80, which is 61 characters of text and 10 blanks.
  EXPECT_EQ(t.text(18, 10), " Printer Switch presently set for a CONTINUOUS FEED PRINTER. " + std::string(10, ' '));
  // Rows 1 and 25 keep the plain colours; the switch background lies between them.
  EXPECT_TRUE(t.colorsAre(1, 1, 80, 7, 0));
  EXPECT_TRUE(t.colorsAre(25, 1, 80, 7, 0));
  EXPECT_TRUE(t.colorsAre(15, 1, 80, 7, 15)) << "the monochrome switch background";
}

TEST_F(LauncherTest, ChoosingTwoWritesThreeBytesAndTravelsToThePuzzleMaker) {
  t.keys().press("c");
  t.keys().press("p");
  t.keys().press("2");
  // The choice leads back to the option screen, where 1 hands over to the puzzle maker.
  t.keys().press("1");
  auto r = run();
  ASSERT_EQ(r.outcome, test::Outcome::Switched);
  // The digit, a carriage return and a line feed, the same form that the other tests give the
  // launcher to read.
  EXPECT_EQ(t.dir.read("PSWITCH.DAT"), "2\r\n");
  // The block must carry the new type at once, since the puzzle maker gets its setting from there.
  EXPECT_EQ(decodeHandover(r.block).printerType, 2);
}

TEST_F(LauncherTest, AnyOtherKeyAtTheSwitchChangesNothing) {
  // The file starts with 2 and not the default 1, so a fall back to the default would be noticed.
  t.dir.write("PSWITCH.DAT", "2\r\n");
  t.keys().press("c");
  t.keys().press("p");
  t.keys().press(key::kEsc);
  t.keys().press("1");
  auto r = run();
  EXPECT_EQ(decodeHandover(r.block).printerType, 2);
  EXPECT_EQ(t.dir.read("PSWITCH.DAT"), "2\r\n");
}

TEST_F(LauncherTest, MissingOrOddSwitchFiles) {
  {
    test::Machine u;  // missing: continuous feed, and no file is written
    u.keys().press("c");
    u.keys().press("1");
    SpyClock k;
    Platform p{u.m.console, u.m.files, u.m.printer, k, u.m.rng, u.m.runner, ""};
    auto r = test::runUntilIdle([&] { runLauncher(p); });
    // Continuous feed is the default, and using it must not create the file.
    EXPECT_EQ(decodeHandover(r.block).printerType, 1);
    EXPECT_FALSE(u.dir.exists("PSWITCH.DAT"));
  }
  {
    test::Machine u;  // a value other than 1 or 2 is kept: both bright, no type named
    u.dir.write("PSWITCH.DAT", "7\r\n");
    u.keys().press("c");
    u.keys().press("p");
    SpyClock k;
    Platform p{u.m.console, u.m.files, u.m.printer, k, u.m.rng, u.m.runner, ""};
    test::runUntilIdle([&] { runLauncher(p); });
    // With 7 neither line is the other one's opposite, so neither is dimmed.
    EXPECT_TRUE(u.colorsAre(9, 8, 73, 15, 0));
    EXPECT_TRUE(u.colorsAre(12, 8, 73, 15, 0));
    // The sentence stops after 35 characters and 36 blanks fill the row, so no wrong printer is
    // named.
    EXPECT_EQ(u.text(18, 10), " Printer Switch presently set for a" + std::string(36, ' '));
  }
  // A number too big for the printer type is a file that cannot be read:
  // continuous feed, and the block still reaches the puzzle maker whole.
  for (const char* bytes : {"40000\r\n", "12345678\r\n", "99999999999999999999999999999999999999999\r\n"}) {
    test::Machine u;
    // The last of these numbers is far beyond a 64-bit integer, so the reading must cope with
    // overflow as well as with a range that is too small.
    u.dir.write("PSWITCH.DAT", bytes);
    u.keys().press("c");
    u.keys().press("1");
    SpyClock k;
    Platform p{u.m.console, u.m.files, u.m.printer, k, u.m.rng, u.m.runner, ""};
    auto r = test::runUntilIdle([&] { runLauncher(p); });
    ASSERT_EQ(r.outcome, test::Outcome::Switched) << bytes;
    HandoverBlock b = decodeHandover(r.block);
    // The other fields are checked too: a bad printer number must not spoil what stands beside it
    // in the block.
    EXPECT_EQ(b.started, 1) << bytes << " the block reaches the puzzle maker whole";
    EXPECT_EQ(b.monitorType, 1) << bytes;
    EXPECT_EQ(b.printerType, 1) << bytes;
  }
}

}  // namespace
}  // namespace vonk
