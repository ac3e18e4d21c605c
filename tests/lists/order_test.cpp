// The pure rules of the directory and the word lists.
#include "lists/order.h"

#include <gtest/gtest.h>

#include <vector>

#include "lists/lists.h"

namespace vonk {
namespace {

// Exercises the array and path rules by plain calls, with no screen or disk. Names and words count
// from slot 1, so the helpers fill the arrays from there and leave slot 0 alone. The operations
// change an array in place, and the tests then compare its slots and any returned position.
NameSlots directoryOf(const std::vector<std::string>& names) {
  NameSlots d;
  for (std::size_t i = 0; i < names.size(); ++i) d[i + 1] = names[i];
  return d;
}

std::vector<std::string> namesIn(const NameSlots& d) {
  std::vector<std::string> out;
  for (int k = 1; k <= directorySize(d); ++k) out.push_back(d[k]);
  return out;
}

using Names = std::vector<std::string>;

// The result is the slot taken, or a code when nothing changes: BEE sorts between APPLE and MOON,
// so it returns 2 and MOON moves to 3.
TEST(Directory, InsertionKeepsTheNamesInOrder) {
  struct Case {
    Names before;
    std::string name;
    int slot;
    Names after;
  } cases[] = {
      {{"APPLE", "MOON"}, "ZOO", 3, {"APPLE", "MOON", "ZOO"}},
      {{"APPLE", "MOON"}, "BEE", 2, {"APPLE", "BEE", "MOON"}},
      {{"APPLE", "MOON"}, "2FAST", 1, {"2FAST", "APPLE", "MOON"}},
      {{}, "FIRST", 1, {"FIRST"}},
      {{"APPLE", "MOON"}, "MOON", kNameAlreadyThere, {"APPLE", "MOON"}},
      {{"APPLE", "MOON"}, "APPLE", kNameAlreadyThere, {"APPLE", "MOON"}},
      // A name that begins a longer one comes before it.
      {{"APPLES"}, "APPLE", 1, {"APPLE", "APPLES"}},
      {{"APPLE"}, "APPLES", 2, {"APPLE", "APPLES"}},
  };
  for (const Case& c : cases) {
    NameSlots d = directoryOf(c.before);
    EXPECT_EQ(insertName(d, c.name), c.slot) << c.name;
    EXPECT_EQ(namesIn(d), c.after) << c.name;
  }
}

TEST(Directory, AFullDirectoryTakesNoMoreNames) {
  Names full;
  for (int k = 0; k < kDirectoryCapacity; ++k) full.push_back("N" + std::to_string(1000 + k));
  NameSlots d = directoryOf(full);
  EXPECT_EQ(insertName(d, "A"), kDirectoryIsFull);
  EXPECT_EQ(insertName(d, "ZZZ"), kDirectoryIsFull);
  // A repeat is reported as a repeat even with no slot free, so the search for it must not be
  // skipped when full.
  EXPECT_EQ(insertName(d, "N1000"), kNameAlreadyThere);
  EXPECT_EQ(namesIn(d), full);
  EXPECT_TRUE(d[153].empty());

  d[10].clear();  // one name fewer: room again
  removeName(d, 10);
  EXPECT_EQ(directorySize(d), 151);
  EXPECT_EQ(insertName(d, "ZZZ"), 152);
  EXPECT_TRUE(d[153].empty());
}

TEST(Directory, RemovalMovesTheLaterNamesDown) {
  struct Case {
    Names before;
    int index;
    Names after;
  } cases[] = {
      {{"A", "B", "C"}, 1, {"B", "C"}},
      {{"A", "B", "C"}, 2, {"A", "C"}},
      {{"A", "B", "C"}, 3, {"A", "B"}},
      {{"A"}, 1, {}},
  };
  for (const Case& c : cases) {
    NameSlots d = directoryOf(c.before);
    removeName(d, c.index);
    EXPECT_EQ(namesIn(d), c.after) << c.index;
    // namesIn stops at the counted size, so leftovers are looked for here: after A leaves A, B, C,
    // slot 3 must not still hold C.
    for (int k = static_cast<int>(c.after.size()) + 1; k <= 153; ++k) EXPECT_TRUE(d[k].empty()) << k;
  }
}

WordSlots wordsOf(const std::vector<std::string>& words) {
  WordSlots s;
  for (std::size_t i = 0; i < words.size(); ++i) s[i + 1] = words[i];
  return s;
}

TEST(WordListOrder, AlphabetizingClosesGapsAndSorts) {
  struct Case {
    Names before;
    Names after;
  } cases[] = {
      {{"PEAR", "", "APPLE", "PEAR", "BANANA"}, {"APPLE", "BANANA", "PEAR", "PEAR"}},
      {{"", "", "", "ONLY"}, {"ONLY"}},
      {{}, {}},
      {{"SEA HORSE", "SEA", "2 CATS", "ZEBRA", "", "", "APE", "SEAL"},
       {"2 CATS", "APE", "SEA", "SEA HORSE", "SEAL", "ZEBRA"}},
  };
  for (const Case& c : cases) {
    WordSlots s = wordsOf(c.before);
    alphabetizeWords(s);
    Names want = c.after;
    // Padding with empty strings makes the comparison cover all thirty slots, so a word left
    // behind a closed gap fails too.
    want.resize(30);
    EXPECT_EQ(Names(s.begin() + 1, s.begin() + 31), want);
  }
}

TEST(WordListOrder, ThirtyWordsInReverseOrderComeOutAscending) {
  WordSlots s;
  // The first letters fall from '^' ('A' + 29) in slot 1 to 'A' in slot 30. Clearing slot 15
  // leaves 29 words, so 28 neighbouring pairs are compared below.
  for (int k = 1; k <= 30; ++k) s[k] = std::string(1, static_cast<char>('A' + 30 - k)) + "X";
  s[15].clear();
  alphabetizeWords(s);
  for (int k = 1; k < 29; ++k) EXPECT_LT(s[k], s[k + 1]) << k;
  EXPECT_TRUE(s[30].empty());
}

// Whatever stands in slot 31 is drawn into the list: B moves to 1 and SPARE follows it to 2,
// across the empty slots between.
TEST(WordListOrder, CompactionTakesTheSpareSlotAsNeighbourOfSlotThirty) {
  WordSlots s;
  s[2] = "B";
  s[31] = "SPARE";
  compactWords(s);
  EXPECT_EQ(s[1], "B");
  EXPECT_EQ(s[2], "SPARE");
  EXPECT_TRUE(s[31].empty());
}

TEST(WordListOrder, StoredWordsAreUpperCaseWithoutDoubleQuotes) {
  EXPECT_EQ(storableWord("sea horse"), "SEA HORSE");
  EXPECT_EQ(storableWord("say \"hi\""), "SAY 'HI'");
  EXPECT_EQ(storableWord(""), "");
  EXPECT_EQ(shownWord("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNO");
}

TEST(Paths, NormalizePath) {
  struct Case {
    const char* typed;
    const char* want;
  } cases[] = {
      {"", ""},
      {"B", "B:"},
      {"B:", "B:"},
      {"AB", "AB"},
      {"B:\\", "B:\\"},
      {"B:\\LISTS", "B:\\LISTS\\"},
      {"B:\\LISTS\\", "B:\\LISTS\\"},
      {"LISTS", "LISTS\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(normalizePath(c.typed), c.want) << c.typed;
}

}  // namespace
}  // namespace vonk
