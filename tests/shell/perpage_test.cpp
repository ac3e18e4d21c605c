// vonk make --per-page and --keys-per-page: a class set's pages as the
// command writes them and the default of several keys to a page (the
// values and formats the options refuse are with the other layout options,
// in sheets_test.cpp).
#include <gtest/gtest.h>

#include "paper/pdfread.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

struct ClassFolder {
  TempDir d;
  ClassFolder() {
    d.write("DIRECTRI.TXT", "ANIMALS\r\n");
    d.write("ANIMALS.WHL", listFile({"OWL", "CAT", "YAK", "DOG", "EMU", "GOAT", "LLAMA", "HEDGEHOG", "KANGAROO"}));
  }
};

TEST(MakePerPage, ClassSetOfThirtyWithKeysTakesThePagesAsked) {
  ClassFolder f;
  struct Case {
    std::vector<std::string> extra;
    int pages;
  };
  const std::vector<Case> cases = {
      {{}, 38},  // keys four to a page unless asked otherwise
      {{"--keys-per-page", "1"}, 60},
      {{"--keys-per-page", "2"}, 45},
      {{"--per-page", "2"}, 23},
      {{"--per-page", "4", "--keys-per-page", "4"}, 16},
      {{"--per-page", "1", "--keys-per-page", "1"}, 60},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"make", "ANIMALS", "--seed", "100", "--count", "30", "--solution",
                                     "--format", "pdf", "--paper", "a4", "-o", "class.pdf"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    SCOPED_TRACE(testing::PrintToString(c.extra));
    const Ran r = runVonk(args, f.d.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string pdf = f.d.read("class.pdf");
    EXPECT_EQ(pdfFacts(pdf).pages, c.pages);
    const std::vector<std::string> pages = pdfPages(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    // The last key, with the seed of the thirtieth puzzle, is on the last page.
    EXPECT_NE(pages.back().find("Answer key, puzzle 30 (seed 129)"), std::string::npos) << pages.back();
  }
  // Without --solution, one sheet a page still.
  const Ran plain = runVonk({"make", "ANIMALS", "--count", "5", "--format", "pdf", "-o", "plain.pdf"}, f.d.path());
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(pdfFacts(f.d.read("plain.pdf")).pages, 5);
}

}  // namespace
}  // namespace vonk::test
