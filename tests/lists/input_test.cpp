// Damaged and unusual input: list and directory files that the program did
// not write itself, and far more typing than a prompt can hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/order.h"
#include "lists_fixture.h"
#include "flows/mainmenu.h"

namespace vonk {
namespace {

using test::listFile;

using Lists = test::ListsFixture;
using namespace std::string_literals;


struct OddFile {
  const char* what;
  std::string bytes;
  std::vector<std::string> savedAs;  // the words when the list is saved again
};

TEST_F(Lists, OddListFilesAreReadLineByLineAndSavedInTheirOwnForm) {
  const std::string megabyte(1 << 20, 'a');
  const OddFile cases[] = {
      {"an unterminated quote ends at its line end", "\"CAT\r\n\"DOG\"\r\n", {"CAT", "DOG"}},
      {"NUL bytes are characters like any other", "\"C\0T\"\r\n\"DOG\"\r\n"s, {"C\0T"s, "DOG"}},
      {"a line of a megabyte", "\"" + megabyte + "\"\r\n\"NEXT\"\r\n", {"AAAAAAAAAAAAAAA", "NEXT"}},
      {"bytes above 127 stay as they are", "\"\x82T\xC9\xFF\"\r\n", {"\x82T\xC9\xFF"}},
      {"line feeds alone", "\"A\"\n\"B\"\n\"C\"", {"A", "B", "C"}},
      {"carriage returns alone", "\"A\"\r\"B\"\r", {"A", "B"}},
      {"no quotes at all", "plain, two\r\n", {"PLAIN", "TWO"}},
  };
  for (const OddFile& c : cases) {
    t.dir.write("ODD.WHL", c.bytes);
    readWordList(m, "C:ODD.WHL");
    writeWordList(m, "C:ODD.WHL");
    EXPECT_EQ(t.dir.read("ODD.WHL"), listFile(c.savedAs)) << c.what;
  }
}

TEST_F(Lists, OddDirectoryFilesGiveOneNamePerLine) {
  const OddFile cases[] = {
      {"line feeds alone", "APPLE\nMOON\n", {"APPLE", "MOON"}},
      {"carriage returns alone", "APPLE\rMOON", {"APPLE", "MOON"}},
      {"a NUL byte inside a name", "AP\0LE\r\nMOON\r\n"s, {"AP\0LE"s, "MOON"}},
      {"a line of a megabyte", std::string(1 << 20, 'X') + "\r\nMOON\r\n", {std::string(255, 'X'), "MOON"}},
  };
  for (const OddFile& c : cases) {
    t.dir.write("DIRECTRI.TXT", c.bytes);
    loadDirectory(m);
    std::vector<std::string> names(m.dir.listNames.begin() + 1, m.dir.listNames.begin() + 1 + directorySize(m.dir.listNames));
    EXPECT_EQ(names, c.savedAs) << c.what;
  }
}

TEST_F(Lists, ADirectoryOutOfOrderWithRepeatsIsTakenAsItStands) {
  // Not written by the program; insertion stops at the first name that is
  // not below the new one, wherever that stands.
  t.dir.write("DIRECTRI.TXT", "MOON\r\nAPPLE\r\nMOON\r\n");
  addListName(m, "MOON");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "MOON\r\nAPPLE\r\nMOON\r\n") << "the first MOON is met: nothing changes";
  addListName(m, "ZOO");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "MOON\r\nAPPLE\r\nMOON\r\nZOO\r\n");
  addListName(m, "BEE");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "BEE\r\nMOON\r\nAPPLE\r\nMOON\r\nZOO\r\n");
  EXPECT_EQ(m.run.chosenListIndex, 1);
}

// The whole program on a machine of its own, for what the screens do.
struct Program : ::testing::Test {
  test::Machine t;
  void start() {
    auto r = test::runUntilIdle([&] { runModule(t.m.platform(encodeHandover(test::launcherBlock(1)))); });
    ASSERT_EQ(r.outcome, test::Outcome::Waiting);
  }
  void typeLine(const std::string& s) {
    t.keys().type(s);
    t.keys().press(key::kEnter);
  }
};

TEST_F(Program, RepeatedNamesInTheDirectoryLoseNoListFile) {
  t.dir.write("DIRECTRI.TXT", "MOON\r\nAPPLE\r\nMOON\r\n");
  t.dir.write("MOON.WHL", listFile({"FULL"}));
  t.dir.write("APPLE.WHL", listFile({"RED"}));
  t.keys().press(key::kF6);
  t.keys().press(key::kDown);
  t.keys().press(key::kDown);
  t.keys().press(key::kEnter);  // the second MOON: the bar walks the names as they stand
  start();
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "MOON\r\nAPPLE\r\n");
  EXPECT_FALSE(t.dir.exists("MOON.WHL"));
  EXPECT_EQ(t.dir.read("APPLE.WHL"), listFile({"RED"}));
  // The MOON left behind has no file: deleting it is reported, and the name
  // goes all the same.
  t.keys().press(key::kF6);
  t.keys().press(key::kEnter);  // MOON: error 53
  t.keys().press(key::kEnter);  // the retry: 53 again
  t.keys().press(key::kEnter);  // given up
  start();
  EXPECT_EQ(t.text(1, 31, 18), "VONK STATUS SCREEN");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "APPLE\r\n");
  EXPECT_EQ(t.dir.read("APPLE.WHL"), listFile({"RED"}));
}

TEST_F(Program, ALongNameInTheDirectoryStaysInItsColumn) {
  std::string names;
  for (int k = 1; k <= 19; ++k) names += "N" + std::to_string(100 + k) + "\r\n";
  names += std::string(3000, 'L') + "\r\nAFTER\r\n";  // names 20 and 21
  t.dir.write("DIRECTRI.TXT", names);
  t.keys().press(key::kF6);
  t.keys().press(key::kRight);  // the bar on the long name
  start();
  EXPECT_EQ(t.text(1, 30, 19), "WORD LIST DIRECTORY");
  EXPECT_EQ(t.text(2, 11, 10), "LLLLLLLL  ");
  EXPECT_EQ(t.text(3, 11, 10), "AFTER     ");
  EXPECT_EQ(t.text(2, 21, 10), std::string(10, ' '));
  EXPECT_TRUE(t.colorsAre(2, 11, 18, 0, 7));
  EXPECT_TRUE(t.colorsAre(2, 19, 80, 7, 0));
  EXPECT_EQ(t.text(22, 9, 36), "Use arrow keys to highlight list to ");
  EXPECT_EQ(t.text(24), std::string(80, ' '));
}

TEST_F(Program, ABurstOfTypingStopsAtTheEndOfEachPromptRow) {
  // Each burst is looked at before its Enter, then the program goes on.
  const std::string burst(5000, 'q');
  std::string nameRows, wordRows, numberRows, listRow;
  t.keys().press(key::kF4);
  t.keys().type(burst);  // the name prompt at column 60
  t.keys().then([&] { nameRows = t.text(23, 60) + "|" + t.text(24) + t.text(25); });
  t.keys().press(key::kEnter);
  t.keys().type(burst);  // word 1 at column 25 of row 4
  t.keys().then([&] { wordRows = t.text(4, 19) + "|" + t.text(5); });
  t.keys().press(key::kEnter);
  typeLine("");
  t.keys().type(std::string(5000, '1'));  // a word number far beyond 31: refused
  t.keys().then([&] {
    listRow = t.text(4, 19, 22);
    numberRows = t.text(23, 64) + "|" + t.text(24) + t.text(25);
  });
  t.keys().press(key::kEnter);
  typeLine("");
  t.keys().press("S");
  start();

  const std::string blankRows(160, ' ');
  EXPECT_EQ(nameRows, std::string(21, 'q') + "|" + blankRows);
  EXPECT_EQ(wordRows, " 1 -> " + std::string(56, 'q') + "|" + std::string(80, ' '));
  EXPECT_EQ(listRow, " 1 -> QQQQQQQQQQQQQQQ ");
  EXPECT_EQ(numberRows, std::string(17, '1') + "|" + blankRows);
  EXPECT_EQ(t.text(1, 31, 18), "VONK STATUS SCREEN");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "QQQQQQQQ\r\n");
  EXPECT_EQ(t.dir.read("QQQQQQQQ.WHL"), listFile({"QQQQQQQQQQQQQQQ"}));
}

}  // namespace
}  // namespace vonk
