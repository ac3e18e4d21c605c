// The shell commands as a shell runs them: the built vonk in a folder of its
// own, its exit status, what it printed, and what it left on disk.
#include <gtest/gtest.h>

#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

// Each test fills a temporary folder of its own, runs the built program there through runVonk, and
// then checks the exit status, both output streams and the files left behind. Snapshots taken
// before and after a run show that a refused or repeated command, or one that only reads, left the
// folder alone. Word lists are compared as the bytes listFile builds, where an accented letter is
// one byte, while imported text and printed output are UTF-8.
const std::filesystem::path kSamples = VONK_SOURCE_SAMPLES;

// The newline that ends the text adds no empty last element, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

TEST(Samples, CopiedWithTheirDirectoryAndNeverOverAFileThatIsThere) {
  TempDir d;
  // This list is there before the run, so FRUIT must be missing from the names printed and from
  // the directory, and is named on standard error only.
  d.write("FRUIT.WHL", listFile({"MY OWN"}));
  const Ran r = runVonk({"samples"}, d.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{"ANIMALS", "COLOURS", "OCEAN", "PLANETS"}));
  EXPECT_NE(r.err.find("FRUIT.WHL"), std::string::npos) << r.err;
  for (const char* name : {"ANIMALS.WHL", "COLOURS.WHL", "OCEAN.WHL", "PLANETS.WHL"})
    EXPECT_EQ(d.read(name), slurp(kSamples / name)) << name;
  EXPECT_EQ(d.read("FRUIT.WHL"), listFile({"MY OWN"}));
  EXPECT_EQ(d.read("DIRECTRI.TXT"), "ANIMALS\r\nCOLOURS\r\nOCEAN\r\nPLANETS\r\n");

  // Now every sample is there already: the second run copies nothing and prints no name, yet still
  // succeeds.
  const Snapshot before = snapshot(d.path());
  const Ran again = runVonk({"samples"}, d.path());
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(snapshot(d.path()), before);
}

TEST(ListsAndShow, TheDirectoryAndTheWordsOfAList) {
  TempDir d;
  // A directory edited by hand may hold a name in small letters.
  d.write("DIRECTRI.TXT", "birds\r\nCAF\x82\r\n");
  // The file name is in capitals while the directory and the command line say birds, so show must
  // find it whatever the case. The empty entry between the two words must not come out as a blank
  // line.
  d.write("BIRDS.WHL", listFile({"ROBIN", "", "BLUE TIT"}));
  Ran r = runVonk({"lists"}, d.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "birds\nCAF\xC3\xA9\n");  // shown as UTF-8
  r = runVonk({"show", "birds"}, d.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "ROBIN\nBLUE TIT\n");
  // Another data path, through a drive of its own.
  TempDir other;
  other.write("DIRECTRI.TXT", "X\r\n");
  other.write("X.WHL", listFile({"ONE"}));
  // The current folder has no list X, so ONE can only come from the folder that VONK_DRIVE_B gives
  // to b:.
  r = runVonk({"show", "X", "--path", "b:"}, d.path(), {"VONK_DRIVE_B=" + other.path().string()});
  EXPECT_EQ(r.out, "ONE\n") << r.err;
  // A folder without a directory file has no lists, and gets no file.
  TempDir empty;
  r = runVonk({"lists"}, empty.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(snapshot(empty.path()).empty());
}

TEST(Import, WritesTheListAndItsDirectoryEntryAsTheListEditorDoes) {
  TempDir d, src;
  d.write("DIRECTRI.TXT", "APPLE\r\nMOON\r\n");
  // One input mixes a byte order mark, both kinds of line end, a blank line and a double space.
  // The literal is split after \xBF because the letters of bee are hex digits and would be read
  // into the escape.
  src.write("Bee words.txt", "\xEF\xBB\xBF" "bee\r\n\r\nhoney  bee\ncaf\xC3\xA9\n");
  Ran r = runVonk({"import", (src.path() / "Bee words.txt").string()}, d.path());
  EXPECT_EQ(r.status, 0) << r.err;
  // The list name comes from the file name: the extension and the space go, and the rest is put in
  // capitals. Two blanks inside a word stay, and the UTF-8 é becomes the single byte 90 hex, a
  // capital É.
  EXPECT_EQ(d.read("BEEWORDS.WHL"), listFile({"BEE", "HONEY  BEE", "CAF\x90"}));
  // The new name goes in between APPLE and MOON, in alphabetical order, not at the end.
  EXPECT_EQ(d.read("DIRECTRI.TXT"), "APPLE\r\nBEEWORDS\r\nMOON\r\n");

  // The name is taken: an error, and nothing changes; --replace replaces.
  src.write("new.txt", "wasp\n");
  const Snapshot before = snapshot(d.path());
  r = runVonk({"import", (src.path() / "new.txt").string(), "beewords"}, d.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("BEEWORDS exists"), std::string::npos) << r.err;
  EXPECT_EQ(snapshot(d.path()), before);
  r = runVonk({"import", (src.path() / "new.txt").string(), "beewords", "--replace"}, d.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.read("BEEWORDS.WHL"), listFile({"WASP"}));
  // Replacing a list must not enter its name a second time.
  EXPECT_EQ(d.read("DIRECTRI.TXT"), "APPLE\r\nBEEWORDS\r\nMOON\r\n");
}

// Every bad command line and bad input: its exit status, one line on
// standard error naming the fault, nothing on standard output, and the
// folder exactly as it was.
TEST(BadInput, GetsItsErrorAndLeavesEveryFileAsItWas) {
  std::string thirtyOne;
  for (int i = 1; i <= 31; ++i) thirtyOne += "W" + std::to_string(i) + "\n";
  struct Case {
    std::vector<std::string> args;
    // In this table 2 marks a command line that is wrong in itself, such as an unknown option or
    // an impossible list name, and 1 a well-formed command that fails on its files, lists or
    // drive.
    int status;
    const char* says;
  };
  const Case cases[] = {
      {{"import", "bad.txt"}, 1, "bad.txt:2: the character U+20AC"},
      {{"import", "long.txt"}, 1, "long.txt:1: 'ABCDEFGHIJKLMNOPQ' has 17 characters"},
      {{"import", "many.txt"}, 1, "many.txt:31: the 31st word"},
      {{"import", "blank.txt"}, 1, "holds no words"},
      {{"import", "missing.txt"}, 1, "cannot read missing.txt"},
      {{"import", "good.txt", "fruit"}, 1, "the list FRUIT exists"},
      {{"import", "good.txt", "--path", "Q:"}, 1, "Disk not ready"},
      {{"import", "good.txt", "A*B"}, 2, "may not hold"},
      {{"import", "good.txt", "--bogus"}, 2, "unknown option '--bogus'"},
      {{"import", "***.txt"}, 2, "no list name"},
      {{"show", "NONE"}, 1, "no list NONE"},
      {{"show", "GONE"}, 1, "vonk show: GONE.WHL: File not found"},
      {{"lists", "extra"}, 2, "unexpected argument 'extra'"},
      {{"help", "bake"}, 2, "no command 'bake'"},
      {{"bake"}, 2, "no command 'bake'"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that nothing one command leaves can change the result of the
    // next. GONE is in the directory without a file, which sets its error apart from that of NONE,
    // which is not listed at all.
    TempDir d;
    d.write("DIRECTRI.TXT", "FRUIT\r\nGONE\r\n");
    d.write("FRUIT.WHL", listFile({"APPLE", "PEAR"}));
    d.write("bad.txt", "ok\nbad\xE2\x82\xAC\n");
    d.write("long.txt", "ABCDEFGHIJKLMNOPQ\n");
    d.write("many.txt", thirtyOne);
    d.write("blank.txt", "\n  \n");
    d.write("good.txt", "plum\n");
    d.write("***.txt", "plum\n");
    const Snapshot before = snapshot(d.path());
    const Ran r = runVonk(c.args, d.path());
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
    // Counting line ends also catches a message without its newline, or a second message after the
    // right one.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(snapshot(d.path()), before) << what;
  }
}

TEST(Help, EveryCommandAnswersHelpAndExitsZero) {
  TempDir d;
  // The first element spells out its type because the loop cannot deduce one from bare braces; the
  // others convert to it.
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"help"}, {"help", "import"},
                                        {"import", "--help"}, {"lists", "-h"}, {"show", "--help"},
                                        {"samples", "--help"}}) {
    const Ran r = runVonk(args, d.path());
    EXPECT_EQ(r.status, 0) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out.rfind("Usage: vonk", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
  }
  EXPECT_TRUE(snapshot(d.path()).empty());
}

}  // namespace
}  // namespace vonk::test
