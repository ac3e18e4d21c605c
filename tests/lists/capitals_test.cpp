// Upper case in the PC character set: the table of capitals held to ICU's
// full case mapping of the glyphs, and the capitals typed at F4 and F5.
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "flows/mainmenu.h"
#include "lists/order.h"
#include "support/harness.h"

namespace vonk {
namespace {

using test::listFile;

// The code of a glyph, or -1 when the character set has none.
int codeOfGlyph(const std::string& utf8) {
  for (int c = 1; c < 256; ++c)
    if (utf8 == kCp437[c]) return c;
  return -1;
}

TEST(Capitals, EveryCodeHasTheCapitalUnicodeGivesItsGlyphWhereTheSetHoldsIt) {
  for (int c = 0; c < 256; ++c) {
    const std::string glyph = kCp437[c];
    std::string upper;
    icu::UnicodeString::fromUTF8(glyph).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    const int there = upper == glyph || c == 0 ? -1 : codeOfGlyph(upper);
    const int expected = there < 0 ? c : there;
    EXPECT_EQ(capitalOf(static_cast<unsigned char>(c)), expected) << "code " << c << " " << glyph;
    // A capital is its own capital.
    EXPECT_EQ(capitalOf(capitalOf(static_cast<unsigned char>(c))), capitalOf(static_cast<unsigned char>(c))) << c;
  }
}

TEST(Capitals, TheLettersOfTheSetAndTheirCapitals) {
  struct Pair {
    int small, capital;
  };
  // c-cedilla, u-umlaut, e-acute, a-umlaut, a-ring, ae, o-umlaut, n-tilde,
  // sigma, phi.
  for (const Pair& p : {Pair{135, 128}, Pair{129, 154}, Pair{130, 144}, Pair{132, 142}, Pair{134, 143},
                        Pair{145, 146}, Pair{148, 153}, Pair{164, 165}, Pair{229, 228}, Pair{237, 232}}) {
    EXPECT_EQ(capitalOf(static_cast<unsigned char>(p.small)), p.capital) << p.small;
    EXPECT_FALSE(lacksCapital(static_cast<unsigned char>(p.small))) << p.small;
  }
  // a-circumflex to y-diaeresis, f-hook, a-acute to u-acute, and alpha,
  // sharp s, pi, micro, tau, delta and epsilon: the small letters that have
  // no capital in the set, and no others.
  const std::vector<int> lacking = {131, 133, 136, 137, 138, 139, 140, 141, 147, 149, 150, 151, 152,
                                    159, 160, 161, 162, 163, 224, 225, 227, 230, 231, 235, 238};
  std::vector<int> found;
  for (int c = 0; c < 256; ++c) {
    if (!lacksCapital(static_cast<unsigned char>(c))) continue;
    found.push_back(c);
    EXPECT_EQ(capitalOf(static_cast<unsigned char>(c)), c) << c;
  }
  EXPECT_EQ(found, lacking);
}

TEST(Capitals, AsciiStaysAsItWasAndOnlyLettersAreLettersOrDigits) {
  for (int c = 0; c < 128; ++c) {
    const int expected = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    EXPECT_EQ(capitalOf(static_cast<unsigned char>(c)), expected) << c;
    EXPECT_FALSE(lacksCapital(static_cast<unsigned char>(c))) << c;
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    EXPECT_EQ(letterOrDigit(static_cast<unsigned char>(c)), alnum) << c;
  }
  EXPECT_TRUE(letterOrDigit(144));    // E-acute
  EXPECT_TRUE(letterOrDigit(225));    // sharp s
  EXPECT_FALSE(letterOrDigit(253));   // superscript two
  EXPECT_FALSE(letterOrDigit(219));   // a full block
  // What is typed and what a list file holds when it is written back.
  EXPECT_EQ(typedWord("say \"caf\x82\""), "SAY 'CAF\x90'");
  EXPECT_EQ(storableWord("say \"caf\x82\""), "SAY 'CAF\x82'");
  EXPECT_EQ(storableName("caf\x82s and more"), "CAF\x90S AN");
}

// The puzzle maker, keys pressed as cp437 codes.
struct Typed : ::testing::Test {
  test::Machine t;
  void type(const std::string& s) {
    for (char c : s) t.keys().press(Key(1, c));
  }
  void typeLine(const std::string& s) {
    type(s);
    t.keys().press(key::kEnter);
  }
  test::RunResult start() {
    return test::runUntilIdle([&] { runModule(t.m.platform(encodeHandover(test::launcherBlock(1)))); });
  }
};

TEST_F(Typed, F4StoresTheCapitalsOfAccentedLettersAndKeepsThoseWithoutOne) {
  t.keys().press(key::kF4);
  typeLine("caf\x82");                         // the list name cafe-acute
  typeLine("caf\x82");                         // cafe-acute
  typeLine("ni\xA4o");                         // nino, n-tilde
  typeLine("m\x81sli");                        // musli, u-umlaut
  typeLine("ch\x83teau");                      // chateau, a-circumflex: no capital
  typeLine("plain ascii");
  typeLine("");
  typeLine("");
  type("S");
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t.dir.read("DIRECTRI.TXT"), "CAF\x90\r\n");
  EXPECT_EQ(t.dir.read("CAF\xC3\x89.WHL"), listFile({"CAF\x90", "NI\xA5O", "M\x9ASLI", "CH\x83TEAU", "PLAIN ASCII"}));
}

TEST_F(Typed, F5EditsAWordIntoCapitals) {
  t.dir.write("DIRECTRI.TXT", "FOOD\r\n");
  t.dir.write("FOOD.WHL", listFile({"RED", "GREEN"}));
  t.keys().press(key::kF5);
  t.keys().press(key::kEnter);
  typeLine("2");
  typeLine("cr\x8Ame br\x81l\x82" "e");  // creme brulee: e-grave has no capital
  typeLine("");
  type("S");
  t.keys().press(key::kEnter);  // the data path
  ASSERT_EQ(start().outcome, test::Outcome::Waiting);
  EXPECT_EQ(t.dir.read("FOOD.WHL"), listFile({"RED", "CR\x8AME BR\x9AL\x90" "E"}));
}

}  // namespace
}  // namespace vonk
