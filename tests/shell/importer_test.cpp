/*
 * Checks how imported text becomes a word list, working on strings in memory without touching a
 * file. readWordLines returns words and faults together, so one call can report several lines,
 * each fault with its line number and a message. The limits tested are 15 characters a word and 30
 * words a list. listNameOfFile is tested apart from it, as it needs just the file's name.
 */
#include "shell/importer.h"

#include <gtest/gtest.h>

namespace vonk::shell {
namespace {

TEST(Import, LinesBecomeUpperCaseWordsAndBlankLinesAreSkipped) {
  // The literal is split after the byte order mark because the c of "cat" is a hex digit and would
  // be read as part of the escape.
  const ImportedWords r = readWordLines("\xEF\xBB\xBF" "cat\r\n\n   \r\n  sea horse \t\nNEW YORK\n\"quoted\"\nlast");
  EXPECT_TRUE(r.faults.empty());
  // Double quotes turn into apostrophes, blanks and tabs at both ends go, and the last line counts
  // without a newline.
  EXPECT_EQ(r.words, (std::vector<std::string>{"CAT", "SEA HORSE", "NEW YORK", "'QUOTED'", "LAST"}));
}

TEST(Import, CharactersOfThePcCharacterSetBecomeTheirCodes) {
  // e-acute and u-umlaut are codes 130 and 129; only a to z are upper-cased,
  // as the list editor does.
  const ImportedWords r = readWordLines("caf\xC3\xA9\nm\xC3\xBC" "de\n");
  ASSERT_TRUE(r.faults.empty());
  EXPECT_EQ(r.words[0], "CAF\x82");
  EXPECT_EQ(r.words[1], "M\x81" "DE");
}

TEST(Import, EachFaultNamesItsLine) {
  struct Case {
    std::string text;
    int line;
    const char* says;
  };
  // The text with a zero byte is given its length, 10, since a plain literal would end at the
  // zero. The last case is 16 characters in 32 bytes.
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
    // Exactly one fault: in the first case the i with two dots on the same line is accepted.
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
  };
  // The folder is dropped, then the extension; characters that a list name may not hold go, and
  // the rest is cut to eight. A name with nothing left gives an empty string.
  for (const Case& c : {Case{"week3.txt", "WEEK3"}, Case{"/home/t/Spelling list 4.txt", "SPELLING"},
                        Case{"my-words_2.list.txt", "MY-WORDS"}, Case{"dir.d/fruit", "FRUIT"},
                        Case{".hidden", "HIDDEN"}, Case{"caf\xC3\xA9.txt", "CAF"}, Case{"***.txt", ""}})
    EXPECT_EQ(listNameOfFile(c.file), c.name) << c.file;
}

}  // namespace
}  // namespace vonk::shell
