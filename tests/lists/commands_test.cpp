// The list commands F1, F4, F5 and F6 and the list editor, driven through
// the whole puzzle maker as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk {
namespace {

using test::listFile;

namespace fs = std::filesystem;

// Runs the puzzle maker against a scripted keyboard. A test queues keys, lets start() run until
// the program has used them up and waits, and checks the screen and the data folder. To go further
// it adds keys and calls again(), which plays the whole script from the beginning on a new
// machine. Counts such as bellsRung() therefore cover the whole script and not just the keys added
// last.
struct Commands : ::testing::Test {
  Commands() { restart(); }
  // A fresh machine with the same files, replaying every key so far: the
  // screens between two runs are looked at this way.
  void restart() {
    // The old machine is destroyed here, so t has to be set again before anything uses it. The
    // setup steps run before the keys are queued and in the order they were recorded, because a
    // later step may build on an earlier one, such as removing a file that was written before.
    machine = std::make_unique<test::Machine>();
    t = machine.get();
    for (const auto& step : setup) step(*t);
    for (const Key& k : script) t->keys().press(k);
  }
  test::RunResult start() {
    return test::runUntilIdle([&] { runModule(t->m.platform(encodeHandover(test::launcherBlock(1)))); });
  }
  // Keys, and a picture of the run so far: restart() and then start().
  test::RunResult again() {
    // Replaying means that only what went through press() and prepare() survives. A key queued
    // directly on t->keys(), or a file written directly to t->dir, is gone after this call.
    restart();
    return start();
  }
  void press(const Key& k) {
    // The key goes both into the script for later replays and to the present machine, so that
    // start() works without a restart() first.
    script.push_back(k);
    t->keys().press(k);
  }
  void type(const std::string& s) {
    for (char c : s) press(Key(1, c));
  }
  void typeLine(const std::string& s) {
    type(s);
    press(key::kEnter);
  }
  void prepare(std::function<void(test::Machine&)> step) {
    // The step runs at once on the present machine and is then kept for the replays. It is called
    // before the move, which leaves the local function without a usable value. A step must work on
    // the machine it is handed and must not hold on to t, which points to another machine after
    // restart().
    step(*t);
    setup.push_back(std::move(step));
  }
  void file(const std::string& name, const std::string& bytes) {
    // Captured by value, since the step is run again by restart() long after the arguments of this
    // call are gone.
    prepare([=](test::Machine& m) { m.dir.write(name, bytes); });
  }
  void names(const std::vector<std::string>& n) {
    std::string s;
    for (const auto& x : n) s += x + "\r\n";
    file("DIRECTRI.TXT", s);
  }
  bool onStatusScreen() const { return t->text(1, 31, 18) == "VONK STATUS SCREEN"; }
  // The error screen of page 2 with its number.
  bool showsError(int number) const {
    // The text compared is 11 characters long, 9 for "ERROR -> " and 2 for the number, so this
    // matches two-digit error numbers only.
    return t->screen().visiblePage() == 2 && t->text(12, 34, 11) == "ERROR -> " + std::to_string(number);
  }
  std::vector<std::function<void(test::Machine&)>> setup;
  std::vector<Key> script;
  std::unique_ptr<test::Machine> machine;
  test::Machine* t = nullptr;
  const ColorScheme colors = colorSchemeFor(1);
};

TEST_F(Commands, F1ShowsTheDirectoryUnderTheLegend) {
  std::vector<std::string> n;
  // Twenty names are one more than a column holds. Rows 2 to 20 take LIST1 to LIST19, and LIST20
  // starts the next column, ten cells to the right, at row 2 and column 11.
  for (int k = 1; k <= 20; ++k) n.push_back("LIST" + std::to_string(k));
  names(n);
  press(key::kF1);
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(1, 30, 19), "WORD LIST DIRECTORY");
  EXPECT_EQ(t->text(2, 1, 10), "LIST1     ");
  EXPECT_EQ(t->text(20, 1, 6), "LIST19");
  EXPECT_EQ(t->text(2, 11, 6), "LIST20");
  EXPECT_EQ(t->text(3, 11, 6), "      ");
  EXPECT_EQ(t->text(22, 1, 17), "  <F1=DIRECTORY> ");
  EXPECT_TRUE(t->colorsAre(22, 1, 80, 0, colors.legendBack));
  EXPECT_TRUE(t->colorsAre(21, 1, 80, colors.titleBarText, colors.titleBarBack));
}

TEST_F(Commands, F4AsksForANameBelowTheDirectoryThenForTheWords) {
  names({"APPLE"});
  press(key::kF4);
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(2, 1, 5), "APPLE");
  EXPECT_EQ(t->text(23, 1, 67), "Type a NEW list name from 1-8 letters and/or numbers long.         ");
  EXPECT_TRUE(t->colorsAre(23, 8, 10, colors.promptKey, 0));
  // The name field is the eight cells from 60 to 67, one for each character a name may have, and
  // the cursor waits on its first cell.
  EXPECT_TRUE(t->colorsAre(23, 60, 67, 0, 7));
  EXPECT_EQ(t->screen().cursorColumn(), 60);

  typeLine("pets");
  // No Enter follows, so the word is still being typed and the screen shows it in small letters.
  // The list name, which was entered, is already in capitals.
  type("cat");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(1, 30, 18), "WORD LIST - PETS: ");
  EXPECT_EQ(t->text(21, 1, 64), "You may type 1-30 words or phrases up to 15 letters/spaces each.");
  EXPECT_EQ(t->text(22, 1, 47), "Press ENTER to move to the next word or phrase.");
  EXPECT_EQ(t->text(23, 1, 72), "Press ENTER without typing a word at the prompt if you finish before 30.");
  EXPECT_TRUE(t->colorsAre(23, 6, 12, colors.promptKey, 0));
  EXPECT_EQ(t->text(4, 19, 9), " 1 -> cat");
  EXPECT_TRUE(t->colorsAre(4, 19, 21, 15, 0));
}

TEST_F(Commands, F4TypesThirtyWordsAndSavesTheList) {
  press(key::kF4);
  typeLine("fruit");
  typeLine("apple");
  // Twenty letters, of which the first 15 are kept: the list screen shows ABCDEFGHIJKLMNO. The
  // double quotes of the next word come back as apostrophes.
  typeLine("abcdefghijklmnopqrst");
  typeLine("say \"hi\"");
  // The thirtieth word ends the entry by itself, so no empty line follows and the next prompt is
  // already the one for a word number. Words 1 to 15 stand in rows 4 to 18 on the left, and 16 to
  // 30 in the same rows on the right.
  for (int k = 4; k <= 30; ++k) typeLine("W" + std::to_string(k));
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->screen().bellsRung(), 2);
  // The list screen and its prompt.
  EXPECT_EQ(t->text(1, 30, 19), "WORD LIST - FRUIT: ");
  EXPECT_TRUE(t->colorsAre(1, 42, 46, 15, 0));
  EXPECT_EQ(t->text(4, 19, 12), " 1 -> APPLE ");
  EXPECT_EQ(t->text(5, 19, 22), " 2 -> ABCDEFGHIJKLMNO ");
  EXPECT_EQ(t->text(6, 19, 15), " 3 -> SAY 'HI' ");
  EXPECT_EQ(t->text(13, 18, 10), " 10 -> W10");
  EXPECT_EQ(t->text(18, 18, 10), " 15 -> W15");
  EXPECT_EQ(t->text(4, 41, 10), " 16 -> W16");
  EXPECT_EQ(t->text(18, 41, 10), " 30 -> W30");
  EXPECT_EQ(t->text(20, 22, 45), "Type 31 to change LIST NAME: FRUIT" + std::string(11, ' '));
  EXPECT_EQ(t->text(23, 1, 63), "Type number of word to change or just press ENTER to continue. ");

  press(key::kEnter);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 80),
            "S=SAVE          A=ALPHABETIZE + SAVE           E=EDIT LIST          ESC=EXIT " + std::string(3, ' '));
}

TEST_F(Commands, F4SavesWithSAndAfterwardsTheStatusScreenComesBack) {
  names({"APPLE", "MOON"});
  press(key::kF4);
  typeLine("nut");
  typeLine("walnut");
  // The first empty line ends the word entry and the second answers the prompt for a word number.
  // Only then does the menu appear that takes S.
  typeLine("");
  typeLine("");
  type("S");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("NUT.WHL"), listFile({"WALNUT"}));
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "APPLE\r\nMOON\r\nNUT\r\n");
  EXPECT_EQ(t->screen().bellsRung(), 0);
}

TEST_F(Commands, F4CorrectsWordsByNumberAndAlphabetizes) {
  press(key::kF4);
  typeLine("fruit");
  for (const char* w : {"PEAR", "X", "APPLE", "PEAR", "BANANA", ""}) typeLine(w);
  // The prompt takes 1 to 30 for a word and 31 for the list name, so 0 and 32 lie just outside. If
  // 31.6 were cut to 31, the rename prompt would open and swallow the "2" that follows as a name.
  for (const char* refused : {"0", "32", "ABC", "31.6"}) typeLine(refused);
  typeLine("2");
  typeLine("");  // word 2 emptied
  typeLine("");
  // Alphabetizing drops the emptied second word but keeps both copies of PEAR, so five entries
  // become four. Saving with S instead keeps an emptied word in its place, as the next test shows.
  type("A");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("FRUIT.WHL"), listFile({"APPLE", "BANANA", "PEAR", "PEAR"}));
}

TEST_F(Commands, F4SavesAnEmptiedWordAsAnEmptyItem) {
  press(key::kF4);
  typeLine("T");
  for (const char* w : {"ONE", "TWO", "THREE", "FOUR", ""}) typeLine(w);
  typeLine("3");
  typeLine("");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  // The emptied word is wiped from the list screen.
  EXPECT_EQ(t->text(6, 19, 12), " 3 ->       ");
  EXPECT_EQ(t->text(7, 19, 10), " 4 -> FOUR");
  typeLine("");
  // The menu takes its letter in either case.
  type("s");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->dir.read("T.WHL"), listFile({"ONE", "TWO", "", "FOUR"}));
}

TEST_F(Commands, F4WithAnEmptyFirstWordShowsThirtyEmptyRows) {
  press(key::kF4);
  typeLine("EMPTY");
  typeLine("");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  for (int n = 1; n <= 30; ++n) {
    // Word 15 is at row 18 on the left and word 16 at row 4 on the right. The words begin at
    // column 25 or 48, so starting three columns earlier reads the arrow, its blank and the 15
    // cells of the word.
    int row = n <= 15 ? n + 3 : n - 12;
    int col = n <= 15 ? 25 : 48;
    EXPECT_EQ(t->text(row, col - 3, 18), "-> " + std::string(15, ' ')) << n;
  }
  EXPECT_EQ(t->text(18, 41, 7), " 30 -> ");
}

TEST_F(Commands, F4RenamesANewListAndAnEmptyNameMakesNoList) {
  press(key::kF4);
  typeLine("OLDNAME");
  typeLine("WORD");
  typeLine("");
  // The list has not been saved yet, so the new name simply takes the place of the old one: the
  // save writes a single file, and nothing is ever stored under OLDNAME.
  typeLine("31");
  typeLine("newer name");  // cut to 8 characters
  typeLine("");
  type("S");
  press(key::kF4);
  typeLine("");  // no name: the editor ends
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "NEWER NA\r\n");
  EXPECT_TRUE(t->dir.exists("NEWER NA.WHL"));
  EXPECT_FALSE(t->dir.exists("OLDNAME.WHL"));
}

TEST_F(Commands, F4RefusesWhenTheDirectoryIsFull) {
  std::vector<std::string> n;
  // 152 is what the directory screen can show: 8 columns of ten cells across 80, with 19 names in
  // each. The numbers start at 1001 so that the names have equal length and sort in the order they
  // are written.
  for (int k = 1; k <= 152; ++k) n.push_back("N" + std::to_string(1000 + k));
  names(n);
  press(key::kF4);
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 29), "DIRECTORY FULL!  Press ENTER.");
  EXPECT_TRUE(t->colorsAre(23, 1, 17, colors.alert, 0));
  EXPECT_TRUE(t->colorsAre(23, 24, 29, colors.promptKey, 0));
  type("x");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());

  // A key typed together with F4, before the message was there, does not
  // dismiss it unseen.
  script.clear();
  restart();
  // These keys bypass the script, so start() has to follow directly; again() would lose them. The
  // full directory is still there because clearing the script leaves the setup steps alone. The
  // one discarded key is the x.
  t->keys().typeAhead({key::kF4, "x"});
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 29), "DIRECTORY FULL!  Press ENTER.");
  EXPECT_EQ(t->keys().discarded(), 1u);
}

// A name the disk cannot hold is refused at the name prompt, with a bell,
// before a word is typed; a comma would split the directory entry in two.
TEST_F(Commands, F4RefusesANameTheDiskCannotHoldAtOnce) {
  for (const char* bad : {"A,B", "A*B", "X:Y", "A\\B", "A\"B", "   "}) {
    SCOPED_TRACE(bad);
    // Each name gets its own script and machine, so the count of one bell belongs to that name
    // alone.
    script.clear();
    restart();
    press(key::kF4);
    typeLine(bad);
    ASSERT_EQ(start().outcome, test::Outcome::Waiting);
    EXPECT_EQ(t->text(23, 1, 67), "Type a NEW list name from 1-8 letters and/or numbers long.         ");
    EXPECT_EQ(t->screen().cursorColumn(), 60);
    EXPECT_EQ(t->screen().bellsRung(), 1);
    EXPECT_NE(t->text(1, 30, 12), "WORD LIST - ") << "no word entry";
  }
  // The script still holds F4 and the last refused name, three blanks. This line therefore answers
  // the prompt that came back after the refusal, which shows that a good name is still accepted
  // there.
  typeLine("ab");
  typeLine("WORD");
  typeLine("");
  typeLine("");
  type("S");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "AB\r\n");
  EXPECT_EQ(t->dir.read("AB.WHL"), listFile({"WORD"}));
}

// Two lists with their files in the data folder, and a drive B that is the subfolder b of that
// folder. What the program saves to B can thus be read back under "b/". The folder is made in a
// setup step because each new machine needs it again, and before any step of a test that writes
// into it.
struct Alter : Commands {
  Alter() {
    names({"APPLE", "MOON"});
    file("APPLE.WHL", listFile({"RED", "GREEN"}));
    file("MOON.WHL", listFile({"FULL"}));
    prepare([](test::Machine& m) {
      fs::create_directory(m.dir.path() / "b");
      m.m.files.setDrive('B', (m.dir.path() / "b").string());
    });
  }
};

TEST_F(Alter, F5ShowsThePickedListAndSavesItChanged) {
  press(key::kF5);
  press(key::kEnter);
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(1, 30, 19), "WORD LIST - APPLE: ");
  EXPECT_EQ(t->text(4, 19, 10), " 1 -> RED ");
  EXPECT_EQ(t->text(5, 19, 12), " 2 -> GREEN ");

  typeLine("2");
  typeLine("blue");
  typeLine("");
  type("S");
  press(key::kEnter);  // the data path
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(22, 9, 42), "Use arrow keys to highlight list to ALTER ");
  EXPECT_EQ(t->dir.read("APPLE.WHL"), listFile({"RED", "BLUE"}));
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "APPLE\r\nMOON\r\n");
  press(key::kEsc);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
}

TEST_F(Alter, F5RenameStaysOnDiskAfterEscAndLaterChangesAreLost) {
  press(key::kF5);
  press(key::kEnter);
  typeLine("31");
  // The rename is carried out on disk as soon as the name is entered, while a changed word stays
  // in memory until a save. Leaving by Esc after both therefore gives PEAR.WHL with the old words
  // RED and GREEN.
  typeLine("pear");
  typeLine("1");
  typeLine("CHANGED");
  typeLine("");
  press(key::kEsc);  // the menu: nothing saved
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(2, 1, 4), "MOON");
  EXPECT_EQ(t->text(3, 1, 4), "PEAR");
  EXPECT_TRUE(t->colorsAre(2, 1, 8, 0, 7)) << "the bar stays on the first place";
  press(key::kEsc);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "MOON\r\nPEAR\r\n");
  EXPECT_EQ(t->dir.read("PEAR.WHL"), listFile({"RED", "GREEN"}));
  EXPECT_FALSE(t->dir.exists("APPLE.WHL"));
}

// A name that is taken (listed, or only its file is there) is refused at
// the rename prompt, with a bell, as a name the disk cannot hold: nothing is
// renamed, and the words changed before it stay on the screen to be saved.
TEST_F(Alter, F5RenameOntoATakenNameAsksAgainAndKeepsTheChanges) {
  // A file without an entry in DIRECTRI.TXT. It makes sure that the name check looks at the files
  // too and not only at the directory.
  file("LOOSE.WHL", listFile({"UNLISTED"}));
  press(key::kF5);
  press(key::kEnter);
  typeLine("1");
  typeLine("CHANGED");
  typeLine("31");
  typeLine("moon");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_FALSE(showsError(58));
  EXPECT_EQ(t->text(23, 1, 23), "What is NEW list name? ");
  EXPECT_EQ(t->screen().bellsRung(), 1);
  typeLine("LOOSE");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 23), "What is NEW list name? ");
  EXPECT_EQ(t->screen().bellsRung(), 2);
  // The bell count stays at 2, so the name was accepted, and the changed first word is still on
  // the screen.
  typeLine("apple");  // its own name is no other list's
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->screen().bellsRung(), 2);
  EXPECT_EQ(t->text(4, 19, 14), " 1 -> CHANGED ");
  typeLine("31");
  typeLine("PEAR");
  typeLine("");
  type("S");
  press(key::kEnter);  // the data path
  press(key::kEsc);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "MOON\r\nPEAR\r\n");
  EXPECT_EQ(t->dir.read("PEAR.WHL"), listFile({"CHANGED", "GREEN"}));
  EXPECT_EQ(t->dir.read("MOON.WHL"), listFile({"FULL"}));
  EXPECT_EQ(t->dir.read("LOOSE.WHL"), listFile({"UNLISTED"}));
  EXPECT_FALSE(t->dir.exists("APPLE.WHL"));
  // The mode is back to new lists: F4 asks for a new name.
  press(key::kF4);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 11), "Type a NEW ");
}

// F4 with the name of a list that is there rings and asks again before a
// word is typed, and the list keeps its words; so does its rename (31) onto
// such a name before the save.
TEST_F(Alter, F4RefusesTheNameOfAListThatIsThere) {
  file("LOOSE.WHL", listFile({"UNLISTED"}));
  press(key::kF4);
  typeLine("apple");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 67), "Type a NEW list name from 1-8 letters and/or numbers long.         ");
  EXPECT_EQ(t->screen().bellsRung(), 1);
  EXPECT_NE(t->text(1, 30, 12), "WORD LIST - ") << "no word entry";
  typeLine("LOOSE");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->screen().bellsRung(), 2);
  typeLine("CAT");
  typeLine("CAT");
  typeLine("");
  typeLine("31");
  typeLine("MOON");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 23), "What is NEW list name? ");
  EXPECT_EQ(t->screen().bellsRung(), 3);
  // The first empty line leaves the rename prompt with the name CAT unchanged, and the second
  // leaves the prompt for a word number.
  typeLine("");
  typeLine("");
  type("S");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "APPLE\r\nCAT\r\nMOON\r\n");
  EXPECT_EQ(t->dir.read("CAT.WHL"), listFile({"CAT"}));
  EXPECT_EQ(t->dir.read("APPLE.WHL"), listFile({"RED", "GREEN"}));
  EXPECT_EQ(t->dir.read("MOON.WHL"), listFile({"FULL"}));
  EXPECT_EQ(t->dir.read("LOOSE.WHL"), listFile({"UNLISTED"}));
}

TEST_F(Alter, F5RenameRefusesANameTheDiskCannotHold) {
  press(key::kF5);
  press(key::kEnter);
  typeLine("31");
  typeLine("A/B");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 23), "What is NEW list name? ");
  EXPECT_EQ(t->screen().bellsRung(), 1);
  typeLine("x,y");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->screen().bellsRung(), 2);
  typeLine("");  // no new name: back to the word-number prompt
  press(key::kEnter);
  press(key::kEsc);
  press(key::kEsc);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("APPLE.WHL"), listFile({"RED", "GREEN"}));
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "APPLE\r\nMOON\r\n");
}

TEST_F(Alter, F5SavesToADifferentPathAndOffersItAgain) {
  press(key::kF5);
  press(key::kEnter);
  typeLine("");
  // A sorts the copy that goes to B. The file in the data path keeps its order, RED before GREEN,
  // and B gets a directory of its own that lists just this one name.
  type("A");
  type("y");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 42), "Type path, but do not include file name.  ");
  EXPECT_TRUE(t->colorsAre(23, 1, 80, 0, colors.legendBack));

  typeLine("B");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->dir.read("b/APPLE.WHL"), listFile({"GREEN", "RED"}));
  EXPECT_EQ(t->dir.read("b/DIRECTRI.TXT"), "APPLE\r\n");
  EXPECT_EQ(t->dir.read("APPLE.WHL"), listFile({"RED", "GREEN"}));
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "APPLE\r\nMOON\r\n");
  EXPECT_EQ(t->text(2, 1, 5), "APPLE") << "back in the data path's directory";

  press(key::kDown);
  press(key::kEnter);
  typeLine("");
  type("S");
  type("Y");
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  // The path was typed as B and is offered again as "B:", at column 42 where the input begins.
  EXPECT_EQ(t->text(23, 42, 3), "B: ");
  // Backspace as the first key clears the default, as a typed character
  // does: Enter then saves nowhere and goes back to the menu.
  press(key::kBackspace);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 42, 3), "   ");
  press(key::kEnter);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 6), "S=SAVE");
  EXPECT_FALSE(t->dir.exists("b/MOON.WHL"));

  // The empty answer before did not erase the remembered path: B is offered once more. MOON then
  // joins APPLE in the directory already on B instead of replacing it.
  type("S");
  type("Y");
  press(key::kEnter);  // the default path as it stands
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->dir.read("b/MOON.WHL"), listFile({"FULL"}));
  EXPECT_EQ(t->dir.read("b/DIRECTRI.TXT"), "APPLE\r\nMOON\r\n");
}

TEST_F(Alter, F5SaveToAFullDirectoryElsewhereSaysSoOnAClearRow) {
  std::string full;
  for (int k = 1; k <= 152; ++k) full += "N" + std::to_string(1000 + k) + "\r\n";
  file("b/DIRECTRI.TXT", full);
  press(key::kF5);
  press(key::kEnter);
  typeLine("");
  type("S");
  type("Y");
  typeLine("B");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  // The message has 29 characters and the 51 blanks fill the row to 80, so nothing of the longer
  // path prompt, nor its background colour, may remain beside it.
  EXPECT_EQ(t->text(23), "DIRECTORY FULL!  Press ENTER." + std::string(51, ' '));
  EXPECT_TRUE(t->colorsAre(23, 1, 17, colors.alert, 0));
  EXPECT_TRUE(t->colorsAre(23, 30, 80, 7, 0));
  EXPECT_EQ(t->dir.read("b/DIRECTRI.TXT"), full);
  // The list file is written to B although the directory there has no room for its name and stays
  // as it was.
  EXPECT_EQ(t->dir.read("b/APPLE.WHL"), listFile({"RED", "GREEN"}));
  press(key::kEnter);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(22, 9, 42), "Use arrow keys to highlight list to ALTER ");
}

TEST_F(Alter, F5WithAnEmptyPathGoesBackToTheMenu) {
  press(key::kF5);
  press(key::kEnter);
  typeLine("");
  type("S");
  type("Y");
  typeLine("");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(23, 1, 6), "S=SAVE");
  press(key::kEsc);
  press(key::kEsc);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "APPLE\r\nMOON\r\n");
  EXPECT_FALSE(t->dir.exists("b/APPLE.WHL"));
  EXPECT_FALSE(t->dir.exists("b/DIRECTRI.TXT"));
}

TEST_F(Alter, F5SaveToAMissingFolderKeepsTheListsAsTheyWere) {
  press(key::kF5);
  press(key::kEnter);
  typeLine("1");
  typeLine("LOST");
  typeLine("");
  type("S");
  type("Y");
  typeLine("C:\\NOWHERE");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(showsError(76));
  // Two Enters are needed to get from the error screen back to the status screen: the first tries
  // again and the second gives up.
  press(key::kEnter);
  press(key::kEnter);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->dir.read("APPLE.WHL"), listFile({"RED", "GREEN"}));
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "APPLE\r\nMOON\r\n");
  // The directory is the data path's again.
  press(key::kF1);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->screen().visiblePage(), 0);
  EXPECT_EQ(t->text(2, 1, 5), "APPLE");
}

TEST_F(Alter, F5WithAMissingListFileGoesToTheErrorHandler) {
  // Recorded after the fixture's own steps, so a replay first writes MOON.WHL and then removes it,
  // while the directory goes on listing the name.
  prepare([](test::Machine& m) { fs::remove(m.dir.path() / "MOON.WHL"); });
  press(key::kF5);
  press(key::kDown);
  press(key::kEnter);
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(showsError(53));
  EXPECT_EQ(t->text(21, 23, 35), "Correct error if possible and then:");
  press(key::kEnter);  // the retry fails again
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(showsError(53));
  // The offer to correct the error is made only the first time. After the failed retry its row is
  // blank, and the next Enter returns to the status screen on page 0.
  EXPECT_EQ(t->text(21, 23, 35), std::string(35, ' '));
  press(key::kEnter);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
  EXPECT_EQ(t->screen().visiblePage(), 0);
}

TEST_F(Commands, F6DeletesListsUntilEsc) {
  std::vector<std::string> n;
  for (int k = 1; k <= 140; ++k) n.push_back("N" + std::to_string(1000 + k));
  names(n);
  for (const auto& x : n) file(x + ".WHL", listFile({"W"}));
  press(key::kF6);
  // Nine steps down from the first name reach the tenth, N1010, at row 11. Enter deletes it
  // without a further question, N1011 moves up into that row and the bar stays where it was.
  for (int k = 1; k < 10; ++k) press(key::kDown);
  press(key::kEnter);
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t->text(22, 45, 7), "DELETE ");
  EXPECT_TRUE(t->colorsAre(11, 1, 8, 0, 7)) << "the bar on the name that moved up";
  EXPECT_EQ(t->text(11, 1, 5), "N1011");
  n.erase(n.begin() + 9);
  std::string want;
  for (const auto& x : n) want += x + "\r\n";
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), want);
  EXPECT_FALSE(t->dir.exists("N1010.WHL"));
  EXPECT_TRUE(t->dir.exists("N1011.WHL"));
  press(key::kEsc);
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
}

TEST_F(Commands, F6DeletingTheLastNameLeavesAnEmptyDirectory) {
  names({"ONLY"});
  file("ONLY.WHL", listFile({"W"}));
  press(key::kF6);
  press(key::kEnter);
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(t->colorsAre(2, 1, 80, 7, 0)) << "no bar in an empty directory";
  EXPECT_EQ(t->dir.read("DIRECTRI.TXT"), "");
  EXPECT_FALSE(t->dir.exists("ONLY.WHL"));
  press(key::kEnter);  // an empty directory: back to the main menu
  ASSERT_EQ(again().outcome, test::Outcome::Waiting);
  EXPECT_TRUE(onStatusScreen());
}

}  // namespace
}  // namespace vonk
