// The list file and directory file formats, read and written through the
// list operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "lists/order.h"
#include "lists_fixture.h"

namespace vonk {
namespace {

namespace fs = std::filesystem;
using Lists = test::ListsFixture;

// One empty item is two quotes, CR and LF, four bytes in all. Callers append n of these to pad a
// file to its thirty lines.
std::string emptyItems(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += "\"\"\r\n";
  return s;
}

// The size is 7 bytes for CAT, 13 for SEA HORSE and 28 empty items of 4, so 7 + 13 + 112 = 132.
// SPARE in slot 31 must not reach the file, as only slots 1 to 30 are written.
TEST_F(Lists, ListFileIsThirtyQuotedLines) {
  m.list.wordSlots[1] = "CAT";
  m.list.wordSlots[2] = "SEA HORSE";
  m.list.wordSlots[31] = "SPARE";
  writeWordList(m, "C:CATS.WHL");
  const std::string bytes = t.dir.read("CATS.WHL");
  EXPECT_EQ(bytes.size(), 132u);
  EXPECT_EQ(bytes, "\"CAT\"\r\n\"SEA HORSE\"\r\n" + emptyItems(28));

  // Old text in every slot makes the read prove that it clears what the file leaves empty. Slot 31
  // has no line in the file and must still come back empty.
  for (auto& s : m.list.wordSlots) s = "OLD";
  readWordList(m, "C:CATS.WHL");
  EXPECT_EQ(m.list.wordSlots[1], "CAT");
  EXPECT_EQ(m.list.wordSlots[2], "SEA HORSE");
  for (int k = 3; k <= 31; ++k) EXPECT_EQ(m.list.wordSlots[k], "") << k;
}

// The first word has 20 letters and loses the last five. Double quotes become apostrophes because
// they delimit an item, while the commas inside the quotes survive the round trip. Slot 2 is left
// empty on purpose: it is written as an empty item, which is what keeps the third word in slot 3.
TEST_F(Lists, WordsAreWrittenUpperCaseCutToFifteenAndWithoutQuotes) {
  m.list.wordSlots[1] = "abcdefghijklmnopqrst";
  m.list.wordSlots[3] = "a, b and \"c\"";
  writeWordList(m, "C:W.WHL");
  EXPECT_EQ(t.dir.read("W.WHL"), "\"ABCDEFGHIJKLMNO\"\r\n\"\"\r\n\"A, B AND 'C'\"\r\n" + emptyItems(27));
  readWordList(m, "C:W.WHL");
  EXPECT_EQ(m.list.wordSlots[1], "ABCDEFGHIJKLMNO");
  EXPECT_EQ(m.list.wordSlots[3], "A, B AND 'C'");
  EXPECT_EQ(m.list.wordSlots[4], "");
}

// Of the 40 words, W31 to W40 are dropped and do not spill into slot 31. The two-word file then
// has to blank slots 3 to 30, or W3 to W30 would remain from the list before.
TEST_F(Lists, ReadingAListKeepsToThirtySlotsAndForgetsTheListBefore) {
  std::string longFile;
  for (int k = 1; k <= 40; ++k) longFile += "\"W" + std::to_string(k) + "\"\r\n";
  t.dir.write("LONG.WHL", longFile);
  t.dir.write("SHORT.WHL", "\"ONE\"\r\n\"TWO\"\r\n");
  readWordList(m, "C:LONG.WHL");
  EXPECT_EQ(m.list.wordSlots[30], "W30");
  EXPECT_EQ(m.list.wordSlots[31], "");
  EXPECT_EQ(m.list.wordSlots[0], "");
  readWordList(m, "C:SHORT.WHL");
  EXPECT_EQ(m.list.wordSlots[2], "TWO");
  EXPECT_EQ(m.list.wordSlots[3], "");
  EXPECT_EQ(m.list.wordSlots[30], "");
}

// addListName reads the directory file itself, as nothing is loaded here beforehand. It puts BEE
// in sorted position and leaves chosenListIndex on it; indexes count from 1, so BEE is 2.
TEST_F(Lists, DirectoryFileIsOneNamePerLine) {
  t.dir.write("DIRECTRI.TXT", "APPLE\r\nMOON\r\n");
  addListName(m, "BEE");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "APPLE\r\nBEE\r\nMOON\r\n");
  EXPECT_EQ(m.run.chosenListIndex, 2);

  m.run.chosenListIndex = 1;
  removeChosenList(m);
  saveDirectory(m);
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "BEE\r\nMOON\r\n");
  // Index 1 twice, because the names behind a removed one move up: BEE goes first, then MOON
  // stands at 1.
  for (int k : {1, 1}) {
    m.run.chosenListIndex = k;
    removeChosenList(m);
  }
  saveDirectory(m);
  EXPECT_TRUE(t.dir.exists("DIRECTRI.TXT"));
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "") << "an empty directory is a file of 0 bytes";
}

TEST_F(Lists, AMissingDirectoryFileBecomesAnEmptyOneAndTakesAName) {
  loadDirectory(m);
  EXPECT_TRUE(t.dir.exists("DIRECTRI.TXT"));
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "");
  EXPECT_EQ(directorySize(m.dir.listNames), 0);
  addListName(m, "FIRST");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "FIRST\r\n");
}

TEST_F(Lists, AddingANameTheDirectoryHoldsLeavesTheFileUntouched) {
  t.dir.write("DIRECTRI.TXT", "APPLE\r\nMOON\r\n");
  // The file time is set back a day because rewriting the same bytes would not show in the
  // content, only in the time.
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  fs::last_write_time(t.dir.file("DIRECTRI.TXT"), old);
  addListName(m, "MOON");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "APPLE\r\nMOON\r\n");
  EXPECT_EQ(fs::last_write_time(t.dir.file("DIRECTRI.TXT")), old);
}

// Blank lines and lines of spaces take no slot, so APPLE and MOON are 1 and 2 and the name N1000+k
// lands in slot k. N1153 to N1160 find no room, and slot 153 stays empty.
TEST_F(Lists, LoadingSkipsBlankLinesAndIgnoresNamesBeyondTheCapacity) {
  std::string file = "\r\nAPPLE\r\n\r\n   \r\nMOON\r\n";
  for (int k = 3; k <= 160; ++k) file += "N" + std::to_string(1000 + k) + "\r\n";
  t.dir.write("DIRECTRI.TXT", file);
  loadDirectory(m);
  EXPECT_EQ(m.dir.listNames[1], "APPLE");
  EXPECT_EQ(m.dir.listNames[2], "MOON");
  EXPECT_EQ(m.dir.listNames[3], "N1003");
  EXPECT_EQ(m.dir.listNames[152], "N1152");
  EXPECT_EQ(m.dir.listNames[153], "");
  EXPECT_EQ(m.dir.listNames[0], "");
}

// A hand-edited directory may hold more than the 152 names the program
// keeps: every write of it puts its own names first and then whatever it
// did not read, byte for byte. So may a directory with text after its
// end mark (CTRL+Z).
TEST_F(Lists, EveryWriteOfTheDirectoryKeepsWhatItDidNotRead) {
  // ZEBRA stands first although it sorts last: loading keeps the file's order, so index 1 is ZEBRA
  // in the cases below. Its line is 7 bytes long, which is what substr(7) cuts off.
  std::string names = "ZEBRA\r\n";
  for (int k = 2; k <= 152; ++k) names += "N" + std::to_string(1000 + k) + "\r\n";
  // The tail holds what parsing and rewriting would alter: a blank line, a bare LF, a very long
  // line, a comma and an end mark. The space after \x1a also ends the escape, as the letter a
  // would count as another hex digit.
  const std::string beyond = "N1153\r\n\r\nN1154\nLONG" + std::string(100000, 'G') + "\r\nA,B\r\n\x1a after";
  struct Case {
    const char* name;
    std::string file;
    std::function<void()> write;
    std::string want;
  } cases[] = {
      {"rename", names + beyond,
       [&] {
         m.run.chosenListIndex = 1;
         renameChosenList(m, "APPLE");
       },
       "APPLE\r\n" + names.substr(7) + beyond},
      {"delete", names + beyond,
       [&] {
         m.run.chosenListIndex = 1;
         removeChosenList(m);
         saveDirectory(m);
       },
       names.substr(7) + beyond},
      {"new name", "MOON\r\n\x1aOLD TEXT", [&] { addListName(m, "APPLE"); }, "APPLE\r\nMOON\r\n\x1aOLD TEXT"},
  };
  // Each case writes its own file and loads it afresh, so none depends on the names left by the
  // one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.dir.write("DIRECTRI.TXT", c.file);
    loadDirectory(m);
    c.write();
    EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), c.want);
  }
}

TEST_F(Lists, ACommaInANameSplitsItWhenTheDirectoryIsReadBack) {
  // The editor's file names refuse a comma; a directory written by hand
  // shows what readItem does with one.
  t.dir.write("DIRECTRI.TXT", "A,B\r\n");
  loadDirectory(m);
  EXPECT_EQ(m.dir.listNames[1], "A");
  EXPECT_EQ(m.dir.listNames[2], "B");
}

// A rename and a delete read the directory again and change the picked
// name where it stands now: a name that another program listed since the
// directory was loaded (here before the picked one, so that its slot moved)
// is kept.
TEST_F(Lists, RenamingAndDeletingReadTheDirectoryAgain) {
  t.dir.write("DIRECTRI.TXT", "APPLE\r\nMOON\r\nZOO\r\n");
  loadDirectory(m);
  t.dir.write("DIRECTRI.TXT", "AAA\r\nAPPLE\r\nMOON\r\nZOO\r\n");  // another program's
  m.run.chosenListIndex = 1;
  renameChosenList(m, "NUT");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "AAA\r\nMOON\r\nNUT\r\nZOO\r\n");
  EXPECT_EQ(m.run.chosenListIndex, 3);
  EXPECT_EQ(m.dir.listNames[3], "NUT");
  // Onto a name already listed: the old name still leaves the directory.
  renameChosenList(m, "MOON");
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "AAA\r\nMOON\r\nZOO\r\n");
  EXPECT_EQ(m.run.chosenListIndex, 2);

  t.dir.write("DIRECTRI.TXT", "AAA\r\nBEE\r\nMOON\r\nZOO\r\n");
  m.run.chosenListIndex = 2;  // MOON in the directory in memory
  unlistChosenList(m);
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "AAA\r\nBEE\r\nZOO\r\n");
  // A name that has gone meanwhile leaves the directory as it is.
  t.dir.write("DIRECTRI.TXT", "AAA\r\nZOO\r\n");
  m.run.chosenListIndex = 2;  // BEE
  unlistChosenList(m);
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "AAA\r\nZOO\r\n");
}

TEST_F(Lists, TheDirectoryOfADifferentPathStaysAtItsCapacity) {
  fs::create_directory(t.dir.path() / "other");
  t.m.files.setDrive('B', (t.dir.path() / "other").string());
  std::string full;
  for (int k = 1; k <= kDirectoryCapacity; ++k) full += "N" + std::to_string(1000 + k) + "\r\n";
  t.dir.write("other/DIRECTRI.TXT", full);
  m.dir.otherPath = "B:";
  // The key is queued before the run, since the message for a full directory waits for ENTER. That
  // no key is left at the end shows the message took it.
  t.keys().press(key::kEnter);
  ASSERT_TRUE(run([&] { addListName(m, "NEW"); }));
  EXPECT_EQ(t.dir.read("other/DIRECTRI.TXT"), full);
  EXPECT_EQ(t.text(23, 1, 23), "DIRECTORY FULL!  Press ");
  EXPECT_EQ(t.text(23, 24, 6), "ENTER.");
  EXPECT_EQ(t.keys().keysLeft(), 0u);
}

TEST_F(Lists, AFailedSaveLeavesTheOldListAsItWas) {
  // Drive B is a link to the folder; the link goes away before the save, so
  // the write fails while the old file stays in the folder.
  fs::create_directory(t.dir.path() / "real");
  const std::string old = "\"OLD\"\r\n" + emptyItems(29);
  t.dir.write("real/L.WHL", old);
  fs::create_directory_symlink(t.dir.path() / "real", t.dir.path() / "link");
  t.m.files.setDrive('B', (t.dir.path() / "link").string());
  readWordList(m, "B:L.WHL");
  fs::remove(t.dir.path() / "link");
  std::vector<int> errors;
  // Throwing from the handler ends the save at its first error, so exactly one number is recorded.
  m.files.setErrorHandler([&](int n) {
    errors.push_back(n);
    throw GiveUp{n};
  });
  m.list.wordSlots[1] = "NEW";
  EXPECT_THROW(writeWordList(m, "B:L.WHL"), GiveUp);
  EXPECT_EQ(errors, std::vector<int>{err::kDiskNotReady});
  EXPECT_EQ(t.dir.read("real/L.WHL"), old);
}

}  // namespace
}  // namespace vonk
