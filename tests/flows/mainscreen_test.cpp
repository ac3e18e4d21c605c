// The puzzle maker's main screen and main menu, driven as a user would.
#include <gtest/gtest.h>

#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk {
namespace {

// Encodes the block into text first, because runModule starts from a platform holding the
// hand-over in that form. The result is Waiting when the module still wants a key after the queued
// ones are used up, or Switched when it hands over, and then next and block are filled in.
test::RunResult runModuleWith(test::Machine& t, const HandoverBlock& b) {
  return test::runUntilIdle([&] { runModule(t.m.platform(encodeHandover(b))); });
}

TEST(MainScreen, StatusScreenAndLegendOnAColourMonitor) {
  test::Machine t;
  auto r = runModuleWith(t, test::launcherBlock(1));
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  EXPECT_EQ(t.text(1, 31, 18), "VONK STATUS SCREEN");
  EXPECT_TRUE(t.colorsAre(1, 31, 48, 12, 0));
  EXPECT_EQ(t.text(4, 4, 8), "SETTINGS");
  EXPECT_EQ(t.text(7, 1, 23), "USING PATH: C:\\DEFAULT\\");
  EXPECT_TRUE(t.colorsAre(7, 1, 12, 7, 0));
  EXPECT_TRUE(t.colorsAre(7, 13, 14, 15, 0));
  EXPECT_EQ(t.text(9, 1, 18), "GRID SIZE AT: Full");
  EXPECT_TRUE(t.colorsAre(9, 15, 18, 15, 0));
  EXPECT_EQ(t.text(11, 1, 13), "WORDS: Listed");
  EXPECT_EQ(t.text(13, 1, 16), "WORD DIRECTIONS:");
  // With no length given, text() reads to column 80: 63 cells from column 18, which is 51
  // characters of wording plus 12 blanks.
  EXPECT_EQ(t.text(13, 18), "Horizontal-Left to Right and Vertical-Top to Bottom" + std::string(12, ' '));
  EXPECT_EQ(t.text(15, 18, 51), "Horizontal-Right to Left and Vertical-Bottom to Top");
  EXPECT_EQ(t.text(17, 18, 26), "Diagonal-in All Directions");
  EXPECT_TRUE(t.colorsAre(17, 18, 43, 15, 0));
  EXPECT_EQ(t.text(22), "  <F1=DIRECTORY>    <F2=CHANGE SETTINGS>    <F3=MAKE PUZZLE>    <F4=MAKE LIST>  ");
  EXPECT_EQ(t.text(23), std::string(11, ' ') + "<F5=ALTER LIST>        <F6=DELETE LIST>       <ESC=EXIT>" +
                            std::string(13, ' '));
  EXPECT_TRUE(t.colorsAre(22, 1, 80, 0, 2));
  EXPECT_TRUE(t.colorsAre(23, 1, 80, 0, 2));
  for (int row : {18, 19, 20, 21, 24, 25}) {
    EXPECT_EQ(t.text(row), std::string(80, ' ')) << row;
    EXPECT_TRUE(t.colorsAre(row, 1, 80, 7, 0));
  }
}

TEST(MainScreen, MonochromeColours) {
  test::Machine t;
  runModuleWith(t, test::launcherBlock(0));
  EXPECT_TRUE(t.colorsAre(1, 31, 48, 15, 0));
  EXPECT_TRUE(t.colorsAre(22, 1, 80, 0, 7));
}

TEST(MainScreen, UnlistedKeysDoNothing) {
  test::Machine t;
  runModuleWith(t, test::launcherBlock(1));
  // The reference screen comes from a machine that gets no keys at all, so any reaction to the
  // keys below shows up as a difference in text. Colours are not compared.
  std::vector<std::string> before;
  for (int r = 1; r <= 25; ++r) before.push_back(t.text(r));
  test::Machine u;
  for (const Key& k : {Key("a"), Key("Q"), key::kEnter, key::kUp, key::kHome, key::kPgDn, Key{'\0', 'D'} /* F10 */,
                       Key{'\0', 'A'} /* F7 */, key::ctrl('C')})
    u.keys().press(k);
  auto r = runModuleWith(u, test::launcherBlock(1));
  // Still waiting means that none of the nine keys ended the module.
  ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(u.text(row), before[row - 1]) << row;
}

TEST(MainScreen, EscHandsTheBlockBackUnchanged) {
  test::Machine t;
  t.keys().press(key::kEsc);
  HandoverBlock b = test::launcherBlock(0, 2);
  auto r = runModuleWith(t, b);
  ASSERT_EQ(r.outcome, test::Outcome::Switched);
  EXPECT_EQ(r.next, "VONK");
  // The comparison is made on the decoded block, so it covers the values and not the exact encoded
  // text.
  EXPECT_EQ(decodeHandover(r.block), b);
  EXPECT_EQ(t.text(1), std::string(80, ' ')) << "the screen is cleared before the hand-over";
}

TEST(MainScreen, StartedFromTheShellRunsWithAnEmptyBlock) {
  test::Machine t;
  t.keys().press(key::kEsc);
  auto r = test::runUntilIdle([&] { runModule(t.m.platform("")); });
  ASSERT_EQ(r.outcome, test::Outcome::Switched);
  EXPECT_EQ(decodeHandover(r.block), HandoverBlock{});
  // A second machine is needed because Esc clears the first one's screen; without a key the main
  // screen stays up and its colours can be read.
  test::Machine u;
  test::runUntilIdle([&] { runModule(u.m.platform("")); });
  EXPECT_TRUE(u.colorsAre(1, 31, 48, 15, 0)) << "the monochrome scheme";
  EXPECT_EQ(u.text(22, 1, 2), "  ");
  // With a launcher block these two cells belong to the coloured legend bar, 0 on 7 in monochrome.
  // Here they keep the plain 7 on 0.
  EXPECT_TRUE(u.colorsAre(22, 1, 2, 7, 0)) << "an empty blankLine paints nothing";
}

}  // namespace
}  // namespace vonk
