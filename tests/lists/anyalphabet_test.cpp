// The codes of the letters of any alphabet: a letter of the character set
// keeps its code, every other one takes a code that no other character of
// the words has and that the engine and the list forms give no meaning of
// their own.
#include <gtest/gtest.h>

#include <set>

#include "lists/anyalphabet.h"

namespace vonk {
namespace {

std::vector<std::vector<std::string>> charactersOf(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> words;
  for (const std::string& l : lines) {
    const WordCharacters w = wordCharactersOf(l, turkishCase(l));
    EXPECT_EQ(w.fault, "") << l;
    words.push_back(w.characters);
  }
  return words;
}

TEST(AnyAlphabet, LettersBeyondTheCharacterSetTakeCodesOfNoMeaning) {
  // Greek with the code page's own Σ and Ω, digits, an apostrophe, an
  // underscore and a blank: each keeps its code; the other letters take
  // codes none of them has.
  const auto words = charactersOf({"ΣΩΣ", "ΑΛΦΑ 2", "Δ'Ε_Ζ", "ÄΨ"});
  const CodedWords coded = codedWords(words, false);
  ASSERT_EQ(coded.fault, "");
  ASSERT_TRUE(coded.letters);
  EXPECT_EQ(coded.words[0], "\xE4\xEA\xE4") << "Σ and Ω of code page 437";
  EXPECT_EQ(coded.words[1][4], ' ');
  EXPECT_EQ(coded.words[1][5], '2');
  EXPECT_EQ(coded.words[2][1], '\'');
  EXPECT_EQ(coded.words[2][3], '_');
  EXPECT_EQ(coded.words[3][0], '\x8E') << "Ä of code page 437";
  std::map<std::string, unsigned char> codeOf;
  for (std::size_t w = 0; w < words.size(); ++w) {
    ASSERT_EQ(coded.words[w].size(), words[w].size());
    EXPECT_EQ(coded.letters->utf8(coded.words[w]), [&] {
      std::string s;
      for (const std::string& ch : words[w]) s += ch;
      return s;
    }());
    for (std::size_t k = 0; k < words[w].size(); ++k) codeOf.emplace(words[w][k], static_cast<unsigned char>(coded.words[w][k]));
  }
  // The filler: the 24 capitals and Ä, one code each.
  std::set<unsigned char> filler(coded.letters->filler.begin(), coded.letters->filler.end());
  EXPECT_EQ(filler.size(), 25u);
  std::map<unsigned char, std::string> characterOf;
  for (const auto& [ch, code] : codeOf) EXPECT_TRUE(characterOf.emplace(code, ch).second) << ch << " shares a code";
  for (const unsigned char code : filler) {
    const std::string ch = coded.letters->utf8(std::string(1, static_cast<char>(code)));
    EXPECT_TRUE(!characterOf.contains(code) || characterOf[code] == ch) << ch << " on the code of " << characterOf[code];
    EXPECT_FALSE(code == 0 || code == ' ' || code == '.' || code == '_' || (code >= 'A' && code <= 'Z')) << ch;
  }
}

TEST(AnyAlphabet, TurkishTextsAloneHaveTheDottedCapital) {
  EXPECT_TRUE(turkishCase("kırmızı"));
  EXPECT_TRUE(turkishCase("İzmir"));
  EXPECT_FALSE(turkishCase("istanbul"));
  EXPECT_EQ(wordCharactersOf("istanbul", true).characters.front(), "İ");
  EXPECT_EQ(wordCharactersOf("istanbul", false).characters.front(), "I");
  EXPECT_EQ(wordCharactersOf("ılık", true).characters.front(), "I");
}

}  // namespace
}  // namespace vonk
