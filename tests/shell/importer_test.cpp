/*
 * Checks how readWordLines turns UTF-8 text into the words of a list, and how listNameOfFile makes
 * a list name from a file name. A result holds the words, as bytes of the PC character set, beside
 * faults and warnings that carry a line number. Lines count from 1 and blank ones are counted too,
 * so a number matches what an editor shows. The tables pair an input with the line and the text
 * expected of its fault.
 */
#include "shell/importer.h"

#include <gtest/gtest.h>

namespace vonk::shell {
namespace {

TEST(Import, LinesBecomeUpperCaseWordsAndBlankLinesAreSkipped) {
  // One text covers several rules: a byte order mark is dropped, CR LF and LF both end a line, and
  // blanks and tabs around a word go while the blank inside it stays. Double quotes become
  // apostrophes, and the last line counts without a line end.
  const ImportedWords r = readWordLines("\xEF\xBB\xBF" "cat\r\n\n   \r\n  sea horse \t\nNEW YORK\n\"quoted\"\nlast");
  EXPECT_TRUE(r.faults.empty());
  EXPECT_EQ(r.words, (std::vector<std::string>{"CAT", "SEA HORSE", "NEW YORK", "'QUOTED'", "LAST"}));
}

TEST(Import, LettersBecomeTheCapitalsOfThePcCharacterSet) {
  // e-acute, n-tilde and u-umlaut are codes 130, 164 and 129; their capitals
  // 144, 165 and 154. Sigma and phi have capitals in the set too.
  const ImportedWords r = readWordLines("caf\xC3\xA9\nni\xC3\xB1o\nm\xC3\xBCsli\nCAF\xC3\x89S\n\xCF\x83\xCF\x86\n");
  // The streamed text is evaluated only when the assertion fails, which is when faults[0] exists.
  ASSERT_TRUE(r.faults.empty()) << r.faults[0].what;
  // The S in the fourth word keeps it from being a repeat of the first, which has the same capital
  // at its end.
  EXPECT_EQ(r.words, (std::vector<std::string>{"CAF\x90", "NI\xA5O", "M\x9ASLI", "CAF\x90S", "\xE4\xE8"}));
  EXPECT_TRUE(r.warnings.empty());
}

TEST(Import, ASmallLetterWithoutACapitalIsAFaultNamingIt) {
  struct Case {
    const char* text;
    int line;
    const char* letter;
  };
  for (const Case& c : {Case{"caf\xC3\xA9\nch\xC3\xA2teau\n", 2, "\xC3\xA2"},  // a-circumflex
                        Case{"stra\xC3\x9F" "e\n", 1, "\xC3\x9F"},               // sharp s: its capital is SS
                        Case{"x\ny\n\xC3\xBF\n", 3, "\xC3\xBF"},                // y-diaeresis
                        Case{"\xCE\xB1\n", 1, "\xCE\xB1"}}) {                     // alpha
    const ImportedWords r = readWordLines(c.text);
    ASSERT_EQ(r.faults.size(), 1u) << c.text;
    EXPECT_EQ(r.faults[0].line, c.line) << c.text;
    EXPECT_EQ(r.faults[0].what, std::string("the letter ") + c.letter + " has no capital in the program's character set");
  }
}

TEST(Import, AWordThatStandsTwiceInUpperCaseNamesBothLines) {
  const ImportedWords r = readWordLines("cat\ndog\n\nCat\ncaf\xC3\xA9\nCAF\xC3\x89\ndog\n");
  ASSERT_EQ(r.faults.size(), 3u);
  EXPECT_EQ(r.faults[0].line, 4);
  EXPECT_EQ(r.faults[0].what, "CAT stands twice, on lines 1 and 4");
  EXPECT_EQ(r.faults[1].line, 6);
  EXPECT_EQ(r.faults[1].what, "CAF\xC3\x89 stands twice, on lines 5 and 6");
  EXPECT_EQ(r.faults[2].what, "DOG stands twice, on lines 2 and 7");
  // A repeated line is not counted among the 30 words.
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "W" + std::to_string(i) + "\n";
  EXPECT_EQ(readWordLines(text + "w1\n").faults.size(), 1u);
}

TEST(Import, CharactersOtherThanLettersDigitsAndBlanksAreNamedInAWarning) {
  const ImportedWords r = readWordLines("SAY 'HI'\nplain words 2\nre-do! it's\n\"quoted\"\n\xC3\xA9t\xC3\xA9\n");
  EXPECT_TRUE(r.faults.empty());
  EXPECT_EQ(r.words.size(), 5u);
  ASSERT_EQ(r.warnings.size(), 3u);
  EXPECT_EQ(r.warnings[0].line, 1);
  EXPECT_EQ(r.warnings[0].what.rfind("SAY 'HI' holds ', not a letter", 0), 0u) << r.warnings[0].what;
  EXPECT_EQ(r.warnings[1].line, 3);
  // rfind from position 0 tests only how the text begins. The characters are named in the order
  // they appear in the word.
  EXPECT_EQ(r.warnings[1].what.rfind("RE-DO! IT'S holds - ! ', not", 0), 0u) << r.warnings[1].what;
  // The double quote is stored as an apostrophe, and named so.
  EXPECT_EQ(r.warnings[2].line, 4);
  EXPECT_EQ(r.warnings[2].what.rfind("'QUOTED' holds ', not", 0), 0u) << r.warnings[2].what;
}

TEST(Import, EachFaultNamesItsLine) {
  struct Case {
    std::string text;
    int line;
    const char* says;
  };
  // Each text must give exactly one fault. The NUL case passes its length, 10, because a string
  // built from the bare literal would end at the NUL. The last case is 32 bytes long but is
  // reported as 16 characters.
  const Case cases[] = {
      {"ok\nna\xC3\xAFve\xE2\x82\xAC\n", 2, "U+20AC"},                 // the euro sign is not in the set
      {"ok\n\nTAB\tINSIDE\n", 3, "U+0009"},                            // a control character
      {std::string("a\nb\nNUL\0X\n", 10), 3, "U+0000"},
      {"bad \xC3\n", 1, "not UTF-8"},                                  // cut short
      {"\xC0\xAF\n", 1, "not UTF-8"},                                  // overlong
      {"\xED\xA0\x80\n", 1, "not UTF-8"},                              // a surrogate
      {"x\nABCDEFGHIJKLMNOP\n", 2, "16 characters"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n",
       1, "16 characters"},                                            // characters, not bytes
  };
  for (const Case& c : cases) {
    const ImportedWords r = readWordLines(c.text);
    ASSERT_EQ(r.faults.size(), 1u) << c.text;
    EXPECT_EQ(r.faults[0].line, c.line) << c.text;
    EXPECT_NE(r.faults[0].what.find(c.says), std::string::npos) << r.faults[0].what;
  }
  // Fifteen characters, blanks included, are a whole word.
  EXPECT_TRUE(readWordLines("ABCDEFG IJKLMNO\n").faults.empty());
}

TEST(Import, ThirtyWordsFitAndThe31stIsAFaultOnItsLine) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "W" + std::to_string(i) + "\n\n";
  ImportedWords r = readWordLines(text);
  EXPECT_TRUE(r.faults.empty());
  EXPECT_EQ(r.words.size(), 30u);
  text += "EXTRA\nMORE\nBAD\xFF\n";
  r = readWordLines(text);
  ASSERT_EQ(r.faults.size(), 2u);
  EXPECT_EQ(r.faults[0].line, 61);
  EXPECT_NE(r.faults[0].what.find("32"), std::string::npos) << r.faults[0].what;
  EXPECT_EQ(r.faults[1].line, 63);
}

TEST(Import, ListNameOfAFileName) {
  struct Case {
    const char* file;
    const char* name;
    bool shortened;
  };
  // The folder and the extension go without counting as shortened, so week3.txt gives WEEK3 and
  // false. Losing anything else sets the flag: a ninth character, a leading dot or an accented
  // letter. A name with nothing usable, such as ***, comes out empty.
  for (const Case& c : {Case{"week3.txt", "WEEK3", false}, Case{"/home/t/Spelling list 4.txt", "SPELLING", true},
                        Case{"my-words_2.list.txt", "MY-WORDS", true}, Case{"dir.d/fruit", "FRUIT", false},
                        Case{".hidden", "HIDDEN", true}, Case{"caf\xC3\xA9.txt", "CAF", true},
                        Case{"ABCDEFGH.txt", "ABCDEFGH", false}, Case{"abcdefghi", "ABCDEFGH", true},
                        Case{"***.txt", "", true}}) {
    const FileListName n = listNameOfFile(c.file);
    EXPECT_EQ(n.name, c.name) << c.file;
    EXPECT_EQ(n.shortened, c.shortened) << c.file;
  }
}

}  // namespace
}  // namespace vonk::shell
