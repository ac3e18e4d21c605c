#include "paper/textpages.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/cp437.h"
#include "paper/pdfread.h"

namespace vonk::paper {
namespace {

// A printed copy as the program prints it: 66 or 60 lines with a heading,
// screen rows and blank lines between.
TextPage printedCopy(int lines, char mark) {
  TextPage page(static_cast<std::size_t>(lines));
  page[6] = std::string(28, ' ') + "*** WORD SEARCH PUZZLE ***";
  for (int r = 0; r < 22; ++r) {
    std::string row(80, ' ');
    row.replace(3, 10, "\xC9\xCD\xCD\xBB \x01\x1B\x8E\x94\x81");
    row.replace(34, 10, std::string(10, static_cast<char>(mark + r % 3)));
    row[79] = '|';
    page[static_cast<std::size_t>(12 + r)] = row;
  }
  page[static_cast<std::size_t>(lines - 1)] = "last line";
  return page;
}

TextPage cutShort(TextPage page, std::size_t lines) {
  page.resize(lines);
  return page;
}

TEST(TextPages, EachPrintedPageOnASheetWithItsLines) {
  struct Case {
    std::vector<TextPage> pages;
    PaperSize paper;
  };
  const std::vector<Case> cases = {
      {{printedCopy(66, 'A'), printedCopy(66, 'K')}, a4()},
      {{printedCopy(60, 'A'), printedCopy(60, 'K'), printedCopy(60, 'P')}, letter()},
      // A print stopped part way: the last page is cut short.
      {{printedCopy(66, 'A'), cutShort(printedCopy(66, 'K'), 20)}, a4()},
  };
  for (const Case& c : cases) {
    const std::string pdf = textPagesPdf(c.pages, c.paper);
    const test::PdfFacts facts = test::pdfFacts(pdf);
    EXPECT_EQ(facts.pages, static_cast<int>(c.pages.size()));
    EXPECT_NEAR(facts.width, c.paper.width, 0.5);
    EXPECT_NEAR(facts.height, c.paper.height, 0.5);
    const std::vector<std::string> read = test::pdfPages(pdf);
    ASSERT_EQ(read.size(), c.pages.size());
    for (std::size_t p = 0; p < c.pages.size(); ++p) {
      std::string text;
      for (const std::string& line : c.pages[p]) text += cp437ToUtf8(line) + "\n";
      EXPECT_EQ(test::plainLines(read[p]), test::plainLines(text)) << "page " << p + 1;
    }
  }
}

TEST(TextPages, BlankLinesKeepTheirPlace) {
  // The heading is line 7, the rows lines 13 to 34 and the last line 66:
  // the gaps between them on the sheet are as many line pitches.
  const std::vector<test::PdfWord> words = test::pdfWords(textPagesPdf({printedCopy(66, 'A')}, a4()));
  auto topOf = [&](const std::string& text) {
    for (const test::PdfWord& w : words)
      if (w.text == text) return w.top;
    ADD_FAILURE() << text << " not found";
    return 0.0;
  };
  const double heading = topOf("***"), firstRow = topOf("AAAAAAAAAA"), last = topOf("last");
  const double pitch = (firstRow - heading) / 6;
  EXPECT_GT(pitch, 5);
  EXPECT_NEAR((last - heading) / pitch, 59, 0.05);
}

}  // namespace
}  // namespace vonk::paper
