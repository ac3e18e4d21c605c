// vonk import as a teacher meets it: accented words in capitals, what it
// refuses and what it only tells, and a list of plain words written byte
// for byte as before.
#include <gtest/gtest.h>

#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

bool says(const std::string& err, const std::string& what) { return err.find(what) != std::string::npos; }

TEST(ImportWords, AccentedWordsAreStoredInCapitalsAndOddCharactersAndACutNameAreSaid) {
  TempDir d;
  d.write("week3-spelling.txt", "caf\xC3\xA9\nni\xC3\xB1o\nm\xC3\xBCsli\nSAY 'HI'\n");
  const Ran r = runVonk({"import", "week3-spelling.txt"}, d.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(d.read("WEEK3-SP.WHL"), listFile({"CAF\x90", "NI\xA5O", "M\x9ASLI", "SAY 'HI'"}));
  EXPECT_EQ(d.read("DIRECTRI.TXT"), "WEEK3-SP\r\n");
  EXPECT_TRUE(says(r.err, "vonk import: week3-spelling.txt:4: warning: SAY 'HI' holds ', not a letter, digit or blank"))
      << r.err;
  EXPECT_TRUE(says(r.err, "vonk import: the list is named WEEK3-SP (from week3-spelling.txt)\n")) << r.err;

  // A name given, or one that is the file's whole base name, is not said.
  d.write("fruit.txt", "apple\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"import", "fruit.txt"},
                                               {"import", "week3-spelling.txt", "week3", "--replace"}}) {
    const Ran quiet = runVonk(args, d.path());
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_FALSE(says(quiet.err, "the list is named")) << quiet.err;
  }
}

TEST(ImportWords, ALetterWithoutACapitalAndARepeatedWordAreFaultsAndNothingIsWritten) {
  TempDir d;
  d.write("DIRECTRI.TXT", "APPLE\r\n");
  d.write("french.txt", "caf\xC3\xA9\nch\xC3\xA2teau\nCaf\xC3\xA9\nit's\n");
  const Snapshot before = snapshot(d.path());
  const Ran r = runVonk({"import", "french.txt"}, d.path());
  EXPECT_EQ(r.status, 1);
  // Faults and warnings in the order of the lines.
  EXPECT_EQ(r.err,
            "vonk import: french.txt:2: the letter \xC3\xA2 has no capital in the program's character set\n"
            "vonk import: french.txt:3: CAF\xC3\x89 stands twice, on lines 1 and 3\n"
            "vonk import: french.txt:4: warning: IT'S holds ', not a letter, digit or blank: each is hidden in a "
            "cell of the grid as a letter is\n");
  EXPECT_EQ(snapshot(d.path()), before);
}

TEST(ImportWords, APlainListIsWrittenByteForByte) {
  TempDir d;
  d.write("pets.txt", "cat\ndog\r\n  sea horse\n");
  const Ran r = runVonk({"import", "pets.txt"}, d.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string expected = "\"CAT\"\r\n\"DOG\"\r\n\"SEA HORSE\"\r\n";
  for (int i = 4; i <= 30; ++i) expected += "\"\"\r\n";
  EXPECT_EQ(d.read("PETS.WHL"), expected);
  EXPECT_EQ(d.read("DIRECTRI.TXT"), "PETS\r\n");
}

}  // namespace
}  // namespace vonk::test
