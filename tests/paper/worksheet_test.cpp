#include "paper/worksheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "paper/pdfread.h"
#include "paper/png.h"
#include "support/harness.h"

namespace vonk::paper {
namespace {

using test::pdfFacts;
using test::pdfPages;
using test::withoutBlanks;

struct Word {
  std::string text;
  Placement at;
};

// A puzzle of rows x columns random letters with the words written in,
// and with the cells `holes` says (a blank there) left out of a shape.
Worksheet puzzle(const std::string& title, int rows, int columns, const std::vector<Word>& words,
                 const std::vector<std::string>& holes = {}, unsigned seed = 7) {
  Worksheet w;
  w.title = title;
  for (int r = 0; r < rows; ++r) {
    std::string row;
    for (int c = 0; c < columns; ++c) {
      seed = seed * 1103515245u + 12345u;
      const bool hole = r < static_cast<int>(holes.size()) && c < static_cast<int>(holes[r].size()) && holes[r][c] == ' ';
      row.push_back(hole ? ' ' : static_cast<char>('A' + (seed >> 16) % 26));
    }
    w.rows.push_back(row);
  }
  for (const Word& word : words) {
    for (int i = 0; i < word.at.length; ++i)
      w.rows[word.at.row + i * word.at.rowStep][word.at.column + i * word.at.columnStep] = word.text[i];
    w.words.push_back(word.text);
    w.placements.push_back(word.at);
  }
  w.footer = "seed " + std::to_string(seed % 1000) + " - all eight directions";
  // A sheet's text is UTF-8; the cells above are one byte each to place words.
  for (std::string& row : w.rows) row = cp437ToUtf8(row);
  for (std::string& word : w.words) word = cp437ToUtf8(word);
  return w;
}

const std::vector<Word> kColours = {
    {"RED", {0, 0, 0, 1, 3}},        {"YELLOW", {2, 5, 1, 1, 6}},   {"GREEN", {20, 1, -1, 0, 5}},
    {"BLUE", {10, 22, 0, -1, 4}},    {"ORANGE", {15, 10, -1, 1, 6}}, {"\x90" "CRU", {21, 18, 0, 1, 4}},
    {"TURQUOISE", {4, 20, 1, 0, 9}},
};

// A grid row as it reads off the page: its cells without the holes.
std::string readsAs(const std::string& row) { return withoutBlanks(row); }

// The grid's rows on a page as poppler reads them, top to bottom: each row
// one piece of text, its letters a blank apart.
std::vector<test::PdfWord> gridRows(const std::string& pdf, int page) {
  std::vector<test::PdfWord> rows;
  for (const test::PdfWord& w : test::pdfWords(pdf))
    if (w.page == page && w.text.find(' ') != std::string::npos) rows.push_back(w);
  return rows;
}

bool hasLine(const std::string& page, const std::string& wanted) {
  std::size_t start = 0;
  while (start <= page.size()) {
    std::size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    if (withoutBlanks(page.substr(start, end - start)) == wanted) return true;
    start = end + 1;
  }
  return false;
}

TEST(Worksheets, SheetsThenKeysEachWithEveryRowAndWord) {
  std::vector<Worksheet> sheets = {
      puzzle("COLOURS", 22, 23, kColours),
      puzzle("SMALL", 15, 15, {{"CAT", {0, 0, 1, 1, 3}}, {"DOG", {14, 14, 0, -1, 3}}}, {}, 99),
  };
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    sheets[i].number = static_cast<int>(i) + 1;
    sheets[i].seed = std::to_string(1006 + i);
  }
  const std::string pdf = worksheetsPdf(sheets, a4(), true);
  EXPECT_EQ(pdfFacts(pdf).pages, 4);
  const std::vector<std::string> pages = pdfPages(pdf);
  ASSERT_EQ(pages.size(), 4u);
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    for (const std::size_t p : {i, i + sheets.size()}) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const bool key = p >= sheets.size();
      EXPECT_NE(pages[p].find(sheets[i].title), std::string::npos);
      // Each sheet's number, and the key's with its seed, so that the two are
      // matched at a glance.
      const std::string number = std::to_string(i + 1);
      EXPECT_NE(pages[p].find(key ? "Answer key, puzzle " + number + " (seed " + sheets[i].seed + ")" : "Puzzle " + number),
                std::string::npos);
      // Every row on a line of its own, the key's as much as the sheet's.
      for (const std::string& row : sheets[i].rows) EXPECT_TRUE(hasLine(pages[p], readsAs(row))) << row;
      EXPECT_NE(pages[p].find("page " + std::to_string(p + 1) + " of 4"), std::string::npos);
      EXPECT_NE(pages[p].find(sheets[i].footer), std::string::npos);
    }
    const std::string listed = withoutBlanks(pages[i]);
    for (const std::string& word : sheets[i].words) EXPECT_NE(listed.find(word), std::string::npos) << word;
  }
  // The accented word is text, not a picture of it.
  EXPECT_NE(pages[0].find("\xC3\x89" "CRU"), std::string::npos);
}

TEST(Worksheets, WithoutKeysOnePagePerPuzzleOnEitherPaper) {
  const std::vector<Worksheet> sheets(3, puzzle("COLOURS", 22, 23, kColours));
  for (const PaperSize& paper : {a4(), letter()}) {
    const test::PdfFacts facts = pdfFacts(worksheetsPdf(sheets, paper, false));
    EXPECT_EQ(facts.pages, 3) << paper.name;
    EXPECT_NEAR(facts.width, paper.width, 0.5) << paper.name;
    EXPECT_NEAR(facts.height, paper.height, 0.5) << paper.name;
  }
}

TEST(Worksheets, ShapeDrawsOnlyItsCellsWherePutInTheGrid) {
  // A diamond in the lower right of a box-sized grid, NUL and blank holes.
  std::vector<std::string> holes(22, std::string(23, ' '));
  for (int r = 12; r < 21; ++r)
    for (int c = 12; c < 21; ++c)
      if (std::abs(r - 16) + std::abs(c - 16) <= 4) holes[r][c] = 'x';
  Worksheet shape = puzzle("DIAMOND", 22, 23, {{"SUN", {16, 13, 0, 1, 3}}}, holes);
  shape.rows[16][12] = '\0';
  const std::vector<std::string> pages = pdfPages(worksheetsPdf({shape}, letter(), true));
  ASSERT_EQ(pages.size(), 2u);
  for (const std::string& page : pages) {
    for (const std::string& row : shape.rows) {
      std::string cells;
      for (char c : row)
        if (c != '\0') cells.push_back(c);
      if (readsAs(cells).empty()) continue;
      EXPECT_TRUE(hasLine(page, readsAs(cells))) << cells;
    }
  }
}

TEST(Worksheets, ListOfThirtyLongWordsStaysOnTheSheet) {
  // Thirty words of fifteen letters fill the list's columns; none may be
  // cut or pushed off the page.
  std::vector<Word> words;
  for (int i = 0; i < 22; ++i) words.push_back({std::string(15, static_cast<char>('A' + i)), {i, 0, 0, 1, 15}});
  Worksheet w = puzzle("LONG WORDS", 22, 23, words);
  for (int i = 22; i < 30; ++i) w.words.push_back(std::string(14, static_cast<char>('A' + i - 22)) + "Z");
  for (const PaperSize& paper : {a4(), letter()}) {
    const std::vector<std::string> pages = pdfPages(worksheetsPdf({w}, paper, false));
    ASSERT_EQ(pages.size(), 1u);
    for (const std::string& word : w.words) EXPECT_TRUE(pages[0].find(word) != std::string::npos) << paper.name << " " << word;
  }
}


TEST(Worksheets, KeyNamesTheWordsNotInTheGridWithinThePage) {
  // Twenty long words left out: the note breaks into lines between words,
  // every line within the margins and above the footer; the sheet itself
  // does not mention them.
  Worksheet w = puzzle("LEFT OUT", 22, 23, kColours);
  for (int i = 0; i < 20; ++i) w.notInGrid.push_back(std::string(14, static_cast<char>('A' + i)) + "Q");
  w.notInGrid.back() = "\xC3\x89" "T\xC3\x89";  // ÉTÉ
  for (const PaperSize& paper : {a4(), letter()}) {
    SCOPED_TRACE(paper.name);
    const std::string pdf = worksheetsPdf({w}, paper, true);
    const std::vector<std::string> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].find("Not in the grid"), std::string::npos);
    EXPECT_NE(pages[1].find("Not in the grid:"), std::string::npos);
    std::vector<std::string> named;
    double footerTop = paper.height;
    for (const test::PdfWord& word : test::pdfWords(pdf))
      if (word.page == 2 && word.text == "seed") footerTop = word.top;
    for (const test::PdfWord& word : test::pdfWords(pdf)) {
      // The note's words: those above the footer, not the title's.
      if (word.page != 2 || word.text.size() < 5 || word.text.back() == ':' || word.text == "Answer") continue;
      if (word.text.find(' ') != std::string::npos) continue;  // a grid row
      if (word.bottom >= footerTop) continue;
      std::string text = word.text;
      if (text.back() == ',') text.pop_back();
      named.push_back(text);
      EXPECT_LE(word.right, paper.width - 40) << text;
      EXPECT_GE(word.left, 40) << text;
    }
    std::vector<std::string> wanted;
    for (const std::string& word : w.notInGrid) wanted.push_back(word);
    EXPECT_EQ(named, wanted);
  }
}

TEST(Worksheets, KeyShowsPlacedLettersDarkFillerLightAndABandAroundEachWord) {
  // CAT across the top row from the left, DOG down the last column.
  const Worksheet w = puzzle("KEY", 15, 15, {{"CAT", {0, 0, 0, 1, 3}}, {"DOG", {0, 14, 1, 0, 3}}}, {}, 3);
  const std::string pdf = worksheetsPdf({w}, a4(), true);
  // The top row reads as one line on both pages, whatever its colours on
  // the key; its cells share its width.
  const std::vector<test::PdfWord> rows = gridRows(pdf, 2);
  ASSERT_EQ(rows.size(), 15u);
  const test::PdfWord& top = rows.front();
  EXPECT_EQ(withoutBlanks(top.text), w.rows[0]);
  EXPECT_EQ(withoutBlanks(gridRows(pdf, 1).front().text), w.rows[0]);
  // The row spans 14 cells from the first letter's middle to the last's,
  // and about half a letter's width beyond each (a capital is some 0.45 of
  // a cell wide).
  const double cell = (top.right - top.left) / 14.45;
  auto centre = [&](int i) { return top.left + 0.225 * cell + i * cell; };
  const test::GreyPage sheet = test::pdfPageInGrey(pdf, 1), key = test::pdfPageInGrey(pdf, 2);
  for (int i = 0; i < 15; ++i) {
    const double from = centre(i) - 0.25 * cell, to = centre(i) + 0.25 * cell;
    const int ink = key.darkest(from, top.top, to, top.bottom);
    const bool placed = i < 3 || i == 14;
    if (placed) EXPECT_LT(ink, 60) << i;
    else EXPECT_GT(ink, 110) << i;
    // On the sheet every letter is dark.
    EXPECT_LT(sheet.darkest(from, top.top, to, top.bottom), 60) << i;
  }
  // The band's round end passes through the gap after the word's last
  // letter, at the height of the letters' middle; the sheet has no band,
  // and the key none between two filler letters.
  const double middle = (top.top + top.bottom) / 2;
  auto gapInk = [&](const test::GreyPage& page, int after) {
    return page.darkest(centre(after) + 0.38 * cell, middle - 2, centre(after) + 0.62 * cell, middle + 2);
  };
  EXPECT_LT(gapInk(key, 2), 120);
  EXPECT_GT(gapInk(sheet, 2), 200);
  EXPECT_GT(gapInk(key, 6), 200);
}

// The words of a page whose text is made only of the given character.
std::vector<test::PdfWord> wordsOf(const std::string& pdf, int page, char only) {
  std::vector<test::PdfWord> found;
  for (const test::PdfWord& w : test::pdfWords(pdf))
    if (w.page == page && !w.text.empty() && w.text.find_first_not_of(only) == std::string::npos) found.push_back(w);
  return found;
}

TEST(Worksheets, SheetLinesStandInOrderAndTheKeyLeavesThemOut) {
  Worksheet w = puzzle("MY TITLE", 15, 15, {{"CAT", {0, 0, 0, 1, 3}}}, {}, 5);
  w.words = {"TCA", "GDO"};
  w.number = 7;
  w.seed = "1006";
  w.instructions = "Find the words. They run across and down, and this line is long enough to be broken in two "
                   "between its words, so that it stays within the margins of the page.";
  w.nameLine = true;
  w.scrambled = true;
  const std::string pdf = worksheetsPdf({w}, a4(), true);
  const std::vector<std::string> pages = pdfPages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::string> lines = test::plainLines(pages[0]);
  auto lineOf = [&](const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
  };
  // Title, number, name line, instructions, grid, note, list: top to bottom.
  const std::vector<int> order = {lineOf("MY TITLE"), lineOf("Puzzle 7"), lineOf("Name"), lineOf("Find the words."),
                                  lineOf(readsAs(w.rows[0]).substr(0, 1)),
                                  lineOf("Some or all of the words in the list are scrambled."), lineOf("TCA")};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_GE(order[i], 0) << i;
    if (i > 0) {
      EXPECT_LT(order[i - 1], order[i]) << i;
    }
  }
  EXPECT_NE(pages[0].find("Date"), std::string::npos);
  // The long instructions broken into lines, not one word lost.
  std::string text;
  for (const std::string& line : lines) text += withoutBlanks(line);
  EXPECT_NE(text.find(withoutBlanks(w.instructions)), std::string::npos);
  EXPECT_EQ(lineOf("between its words") - lineOf("Find the words."), 1);
  for (const test::PdfWord& word : test::pdfWords(pdf)) {
    EXPECT_GE(word.left, 40) << word.text;
    EXPECT_LE(word.right, a4().width - 40) << word.text;
  }
  EXPECT_NE(pages[1].find("Answer key, puzzle 7 (seed 1006)"), std::string::npos);
  for (const char* onlyOnTheSheet : {"Name", "Date", "Find the words", "scrambled", "Puzzle 7"})
    EXPECT_EQ(pages[1].find(onlyOnTheSheet), std::string::npos) << onlyOnTheSheet;
  // The key's grid lies where the sheet's does.
  const std::vector<test::PdfWord> words = test::pdfWords(pdf);
  const test::PdfWord sheetRow = gridRows(pdf, 1).at(0), keyRow = gridRows(pdf, 2).at(0);
  EXPECT_NEAR(sheetRow.top, keyRow.top, 0.5);
  EXPECT_NEAR(sheetRow.left, keyRow.left, 0.5);
  EXPECT_NEAR(sheetRow.right, keyRow.right, 0.5);
}

TEST(Worksheets, EveryMarkOfABlankWordCanBeCounted) {
  // Underscores set edge to edge make one line; each must be a stroke of
  // its own, with paper between it and the next.
  for (const char mark : {'_', '.'}) {
    SCOPED_TRACE(std::string(1, mark));
    Worksheet w = puzzle("MARKS", 8, 8, {});
    w.words = {std::string(5, mark), std::string(3, mark)};
    w.mark = mark;
    const std::string pdf = worksheetsPdf({w}, a4(), false);
    const std::vector<test::PdfWord> marks = wordsOf(pdf, 1, mark);
    ASSERT_FALSE(marks.empty());
    double left = a4().width, right = 0, top = a4().height, bottom = 0;
    for (const test::PdfWord& m : marks) {
      left = std::min(left, m.left);
      right = std::max(right, m.right);
      top = std::min(top, m.top);
      bottom = std::max(bottom, m.bottom);
    }
    const test::GreyPage page = test::pdfPageInGrey(pdf, 1);
    int strokes = 0;
    bool inStroke = false;
    for (int x = static_cast<int>(left) - 2; x <= static_cast<int>(right) + 2; ++x) {
      const bool ink = page.darkest(x, top, x + 1, bottom) < 200;
      if (ink && !inStroke) ++strokes;
      inStroke = ink;
    }
    EXPECT_EQ(strokes, 8);
  }
}

TEST(Worksheets, LargerTypeGrowsTheListAndTheGridLetters) {
  // A small grid leaves the room for its letters to grow; the full grid
  // fills the width already and keeps its cells.
  auto heights = [](int rows, double size) {
    Worksheet w = puzzle("LARGE", rows, rows, {{"CAT", {0, 0, 0, 1, 3}}});
    w.words = {"KANGAROO"};
    w.listSize = size;
    const std::string pdf = worksheetsPdf({w}, a4(), false);
    double list = 0, letter = 0;
    for (const test::PdfWord& word : test::pdfWords(pdf))
      if (word.text == "KANGAROO") list = word.bottom - word.top;
    const std::vector<test::PdfWord> grid = gridRows(pdf, 1);
    if (!grid.empty()) letter = grid.front().bottom - grid.front().top;
    return std::make_pair(list, letter);
  };
  const auto normal = heights(12, Worksheet::kListSize), large = heights(12, 16);
  ASSERT_GT(normal.first, 0);
  ASSERT_GT(normal.second, 0);
  EXPECT_GT(large.first, normal.first * 1.3);
  EXPECT_GT(large.second, normal.second * 1.2);
  EXPECT_GT(heights(22, 16).first, normal.first * 1.3);
}

// A class set: 30 sheets, each numbered and with its seed.
std::vector<Worksheet> classSet(int count) {
  std::vector<Worksheet> sheets;
  for (int i = 0; i < count; ++i) {
    sheets.push_back(puzzle("COLOURS", 22, 23, kColours, {}, static_cast<unsigned>(i + 1)));
    sheets.back().number = i + 1;
    sheets.back().seed = std::to_string(5000 + i);
  }
  return sheets;
}

// The pages (from 1) on which each match of the pattern's first group
// stands, in the order they are read.
std::vector<std::pair<int, std::string>> found(const std::vector<std::string>& pages, const std::regex& pattern) {
  std::vector<std::pair<int, std::string>> out;
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const std::string& line : test::plainLines(pages[p]))
      for (std::sregex_iterator m(line.begin(), line.end(), pattern), end; m != end; ++m)
        out.emplace_back(static_cast<int>(p) + 1, (*m)[1].str());
  return out;
}

TEST(Worksheets, SeveralToAPageEachSheetAndKeyOnceInOrderAndPagesCounted) {
  const std::vector<Worksheet> sheets = classSet(30);
  struct Case {
    SheetsPerPage perPage;
    int pages;
  };
  const std::vector<Case> cases = {
      {{1, 1}, 60}, {{1, 4}, 38}, {{1, 2}, 45}, {{2, 4}, 23}, {{4, 4}, 16}, {{4, 1}, 38}, {{3, 5}, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.perPage.sheets) + " and " + std::to_string(c.perPage.keys));
    const std::string pdf = worksheetsPdf(sheets, a4(), true, c.perPage);
    const test::PdfFacts facts = pdfFacts(pdf);
    EXPECT_EQ(facts.pages, c.pages);
    // Two to a page turn the first page sideways.
    EXPECT_EQ(facts.width > facts.height, c.perPage.sheets == 2);
    const std::vector<std::string> pages = pdfPages(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), c.pages);
    const int sheetsPer = c.perPage.sheets == 3 ? 1 : c.perPage.sheets;
    const int keysPer = c.perPage.keys == 5 ? 1 : c.perPage.keys;
    const int sheetPages = (30 + sheetsPer - 1) / sheetsPer;

    const auto numbers = found(pages, std::regex(R"(Puzzle (\d+)\b)"));
    ASSERT_EQ(numbers.size(), 30u);
    const auto keys = found(pages, std::regex(R"(Answer key, puzzle (\d+ \(seed \d+\)))"));
    ASSERT_EQ(keys.size(), 30u);
    for (int i = 0; i < 30; ++i) {
      EXPECT_EQ(numbers[static_cast<std::size_t>(i)], std::make_pair(i / sheetsPer + 1, std::to_string(i + 1)));
      EXPECT_EQ(keys[static_cast<std::size_t>(i)],
                std::make_pair(sheetPages + i / keysPer + 1, std::to_string(i + 1) + " (seed " + std::to_string(5000 + i) + ")"));
    }
    // Every footer on a page names that page of all the pages printed.
    const auto footers = found(pages, std::regex(R"(page (\d+ of \d+))"));
    ASSERT_EQ(footers.size(), 60u);
    for (const auto& [page, text] : footers) EXPECT_EQ(text, std::to_string(page) + " of " + std::to_string(c.pages));
  }
}

TEST(Worksheets, SeveralToAPageEachInItsPartInsideTheMargins) {
  constexpr double kMargin = 15 * 72 / 25.4;
  // Two sheets and two keys: a full page of each for two to a page; four to
  // a page fill half of theirs.
  std::vector<Worksheet> sheets = classSet(4);
  sheets[1].notInGrid = {"PURPLE", "MAGENTA"};
  for (const int per : {2, 4}) {
    SCOPED_TRACE(per);
    const std::string pdf = worksheetsPdf(sheets, a4(), true, {per, per});
    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    for (const int pageNumber : {1, per == 2 ? 3 : 2}) {
      SCOPED_TRACE(pageNumber);
      const test::GreyPage page = test::pdfPageInGrey(pdf, pageNumber);
      const double middleX = page.width / 2.0, middleY = page.height / 2.0;
      // The parts as they are read: left to right, then top to bottom.
      struct Part {
        double left, top, right, bottom;
      };
      std::vector<Part> parts;
      const int down = per == 4 ? 2 : 1;
      for (int r = 0; r < down; ++r) {
        for (int c = 0; c < 2; ++c) {
          const double top = r == 0 ? kMargin : middleY, bottom = r == down - 1 ? page.height - kMargin : middleY;
          parts.push_back({c == 0 ? kMargin : middleX, top, c == 0 ? middleX : page.width - kMargin, bottom});
        }
      }
      // No ink outside the margins, nor in a strip 8 mm wide between the
      // parts; each part has its sheet's ink.
      int outside = 0;
      const double strip = 4 * 72 / 25.4;
      for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
          if (page.at(x, y) > 200) continue;
          const bool inMargins = x >= kMargin - 1 && x <= page.width - kMargin + 1 && y >= kMargin - 1 &&
                                 y <= page.height - kMargin + 1;
          const bool inGutter = std::abs(x + 0.5 - middleX) < strip || (per == 4 && std::abs(y + 0.5 - middleY) < strip);
          if (!inMargins || inGutter) ++outside;
        }
      }
      EXPECT_EQ(outside, 0);
      for (const Part& p : parts) EXPECT_LT(page.darkest(p.left, p.top, p.right, p.bottom), 60);
      // Each part holds one sheet's title and footer.
      for (std::size_t i = 0; i < parts.size(); ++i) {
        int titles = 0, footers = 0;
        for (const test::PdfWord& w : words) {
          const Part& p = parts[i];
          if (w.page != pageNumber || w.left < p.left - 0.5 || w.right > p.right + 0.5 || w.top < p.top - 0.5 ||
              w.bottom > p.bottom + 0.5)
            continue;
          titles += w.text == "COLOURS";
          footers += w.text == "seed";
        }
        EXPECT_EQ(titles, 1) << i;
        EXPECT_EQ(footers, 1) << i;
      }
    }
  }
}

}  // namespace
}  // namespace vonk::paper

namespace vonk::paper {
namespace {

// The letters of a grid row as plain text reads them: a blank apart.
std::string spaced(const std::string& row) {
  std::string out;
  for (char c : row) {
    if (c == ' ' || c == '\0') continue;
    const bool continues = (static_cast<unsigned char>(c) & 0xC0) == 0x80;  // of a UTF-8 character
    if (!out.empty() && !continues) out += ' ';
    out += c;
  }
  return out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(TaggedWorksheets, TaggedTitledInEnglishAndTheSameBytesFromTheSameDate) {
  std::vector<Worksheet> sheets = classSet(2);
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  const std::string pdf = worksheetsPdf(sheets, a4(), true, {1, 1});
  const std::string again = worksheetsPdf(sheets, a4(), true, {1, 1});
  ::unsetenv("SOURCE_DATE_EPOCH");
  EXPECT_TRUE(pdf == again) << "two runs with one date differ";

  const std::string info = test::pdfInfo(pdf);
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nTagged:\s+yes\n)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"((^|\n)Title:\s+COLOURS\n)"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex(R"(\nPages:\s+4\n)"))) << info;
  EXPECT_EQ(info.find("rror"), std::string::npos) << info;

  // The language is an update after cairo's file: its cross-reference
  // section stands where the last startxref says, and its one entry points
  // at the catalog again, now with /Lang.
  const std::size_t last = pdf.rfind("startxref\n");
  ASSERT_NE(last, std::string::npos);
  const std::size_t xref = std::stoul(pdf.substr(last + 10));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  std::smatch m;
  const std::string section = pdf.substr(xref);
  ASSERT_TRUE(std::regex_search(section, m, std::regex(R"(xref\n0 1\n0000000000 65535 f \n(\d+) 1\n(\d{10}) 00000 n \n)")));
  const std::size_t catalog = std::stoul(m[2].str());
  EXPECT_EQ(pdf.compare(catalog, m[1].length() + 6, m[1].str() + " 0 obj"), 0);
  const std::string object = pdf.substr(catalog, pdf.find("endobj", catalog) - catalog);
  EXPECT_NE(object.find("/Type /Catalog"), std::string::npos);
  EXPECT_NE(object.find("/StructTreeRoot"), std::string::npos);
  EXPECT_NE(object.find("/Lang (en)"), std::string::npos);
  // The update's trailer leads back to cairo's own cross-references.
  const std::size_t previous = std::stoul(pdf.substr(pdf.rfind("startxref\n", last - 1) + 10));
  EXPECT_NE(section.find("/Prev " + std::to_string(previous) + "\n"), std::string::npos);
  EXPECT_EQ(pdf.compare(previous, 5, "xref\n"), 0);

  // The structure: a section a sheet and a key, each with its headings;
  // the sheets' word lists, an item a word; a paragraph a grid row.
  EXPECT_EQ(count(pdf, "/S /Sect"), 4u);
  EXPECT_EQ(count(pdf, "/S /H1"), 4u);
  EXPECT_EQ(count(pdf, "/S /H2"), 4u);
  EXPECT_EQ(count(pdf, "/S /L\n"), 2u);
  EXPECT_EQ(count(pdf, "/S /LI"), 2 * kColours.size());
  EXPECT_GE(count(pdf, "/S /P\n"), 4u * 22);
}

TEST(TaggedWorksheets, PlainTextReadsTitleInstructionsEveryRowInOrderAndEveryWord) {
  for (const PaperSize& paper : {a4(), letter()}) {
    SCOPED_TRACE(paper.name);
    Worksheet w = puzzle("COLOURS", 22, 23, kColours);
    w.instructions = "Find the words.";
    w.number = 3;
    const std::vector<std::string> pages = test::pagesOfText(test::pdfText(worksheetsPdf({w}, paper, true)));
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t p = 0; p < 2; ++p) {
      SCOPED_TRACE(p);
      const std::vector<std::string> lines = test::plainLines(pages[p]);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "COLOURS");
      EXPECT_EQ(lines[1], p == 0 ? "Puzzle 3" : "Answer key, puzzle 3");
      if (p == 0) {
        EXPECT_EQ(lines[2], "Find the words.");
      }
      // Each row one line of its letters, the rows in order, on the key
      // too, where the placed letters are of another colour.
      std::size_t at = 0;
      for (const std::string& row : w.rows) {
        while (at < lines.size() && lines[at] != spaced(row)) ++at;
        EXPECT_LT(at, lines.size()) << row;
      }
      if (p == 0) {
        for (const std::string& word : w.words) EXPECT_NE(withoutBlanks(pages[p]).find(word), std::string::npos) << word;
      }
    }
  }
}

// A PNG's pixels in grey, as a page from the PDF is; each pixel of a
// picture `times` the resolution the average of its times by times.
test::GreyPage greyOf(const std::string& png, int times = 1) {
  const test::Png picture(png);
  test::GreyPage g;
  if (!picture.ok()) return g;
  g.width = picture.width() / times;
  g.height = picture.height() / times;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      int sum = 0;
      for (int dy = 0; dy < times; ++dy)
        for (int dx = 0; dx < times; ++dx) {
          const std::uint32_t px = picture.at(x * times + dx, y * times + dy);
          sum += static_cast<int>((px >> 16 & 255) + (px >> 8 & 255) + (px & 255)) / 3;
        }
      g.pixels.push_back(static_cast<char>(sum / (times * times)));
    }
  return g;
}

struct Picture {
  bool key;
  int page;
  std::string bytes;
};

std::vector<Picture> picturesOf(const std::vector<Worksheet>& sheets, const PaperSize& paper, SheetsPerPage perPage,
                                PictureFormat format) {
  std::vector<Picture> out;
  worksheetPictures(sheets, paper, true, perPage, format,
                    [&](bool key, int page, std::string bytes) { out.push_back({key, page, std::move(bytes)}); });
  return out;
}

TEST(WorksheetPictures, APictureAPageInOrderAtThePagesSize) {
  const std::vector<Worksheet> sheets = classSet(5);
  // Two sheets to a page (sideways), four keys: 3 pages and 2.
  const std::vector<std::pair<bool, int>> order = {{false, 1}, {false, 2}, {false, 3}, {true, 1}, {true, 2}};
  const std::vector<Picture> svgs = picturesOf(sheets, a4(), {2, 4}, {PictureKind::Svg, 150});
  ASSERT_EQ(svgs.size(), order.size());
  test::TempDir dir;
  for (std::size_t i = 0; i < svgs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::make_pair(svgs[i].key, svgs[i].page), order[i]);
    dir.write("page.svg", svgs[i].bytes);
    EXPECT_EQ(std::system(("xmllint --noout '" + dir.file("page.svg") + "'").c_str()), 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svgs[i].bytes, m, std::regex(R"re(<svg [^>]*width="([\d.]+)pt" height="([\d.]+)pt")re")));
    const bool sideways = !svgs[i].key;
    EXPECT_NEAR(std::stod(m[1]), sideways ? a4().height : a4().width, 0.01);
    EXPECT_NEAR(std::stod(m[2]), sideways ? a4().width : a4().height, 0.01);
  }
  // PNG: the page's points at the resolution, rounded.
  for (const int dpi : {PictureFormat::kLeastDpi, 100}) {
    const std::vector<Picture> pngs = picturesOf(sheets, letter(), {2, 4}, {PictureKind::Png, dpi});
    ASSERT_EQ(pngs.size(), order.size());
    for (const Picture& p : pngs) {
      const test::Png png(p.bytes);
      ASSERT_TRUE(png.ok());
      const double w = p.key ? letter().width : letter().height, h = p.key ? letter().height : letter().width;
      EXPECT_EQ(png.width(), std::lround(w * dpi / 72)) << dpi;
      EXPECT_EQ(png.height(), std::lround(h * dpi / 72)) << dpi;
    }
  }
  for (const int dpi : {PictureFormat::kLeastDpi - 1, PictureFormat::kMostDpi + 1})
    EXPECT_THROW(picturesOf(sheets, a4(), {}, {PictureKind::Png, dpi}), std::runtime_error) << dpi;
}

TEST(WorksheetPictures, APngShowsWhatThePdfsPageShows) {
  // At 144 dots per inch, two by two pixels are a point, as the PDF's page
  // is drawn: the two differ only at the edges of the ink, whatever the
  // layout.
  std::vector<Worksheet> sheets = classSet(4);
  sheets[0].instructions = "Find the words.";
  sheets[0].nameLine = true;
  for (const SheetsPerPage perPage : {SheetsPerPage{1, 1}, SheetsPerPage{4, 4}}) {
    SCOPED_TRACE(perPage.sheets);
    const std::string pdf = worksheetsPdf(sheets, a4(), true, perPage);
    const std::vector<Picture> pngs = picturesOf(sheets, a4(), perPage, {PictureKind::Png, 144});
    ASSERT_EQ(static_cast<int>(pngs.size()), test::pdfFacts(pdf).pages);
    for (const int page : {1, static_cast<int>(pngs.size())}) {
      SCOPED_TRACE(page);
      const test::GreyPage fromPdf = test::pdfPageInGrey(pdf, page), fromPng = greyOf(pngs[page - 1].bytes, 2);
      ASSERT_EQ(fromPng.width, fromPdf.width);
      ASSERT_EQ(fromPng.height, fromPdf.height);
      // Blocks of 6 by 6 pixels, each as grey as its pixels on average:
      // a block with ink on one and not the other is a thing moved.
      constexpr int kBlock = 6;
      int inked = 0, differ = 0;
      for (int by = 0; by + kBlock <= fromPdf.height; by += kBlock)
        for (int bx = 0; bx + kBlock <= fromPdf.width; bx += kBlock) {
          int a = 0, b = 0;
          for (int y = by; y < by + kBlock; ++y)
            for (int x = bx; x < bx + kBlock; ++x) {
              a += fromPdf.at(x, y);
              b += fromPng.at(x, y);
            }
          a /= kBlock * kBlock;
          b /= kBlock * kBlock;
          inked += a < 230;
          differ += std::abs(a - b) > 40;
        }
      EXPECT_GT(inked, 300);
      EXPECT_LT(differ, inked / 50 + 1);
    }
  }
}

TEST(WorksheetPictures, TheWriterStopsWhereTheSinkFails) {
  int pages = 0;
  EXPECT_THROW(worksheetPictures(classSet(3), a4(), true, {}, {PictureKind::Svg, 150},
                                 [&](bool, int, std::string) {
                                   if (++pages == 2) throw std::invalid_argument("disk full");
                                 }),
               std::invalid_argument);
  EXPECT_EQ(pages, 2);
}

TEST(TaggedWorksheets, NoTextOverlapsAndNoInkOutsideTheMarginsInAnyLayout) {
  constexpr double kMargin = 15 * 72 / 25.4;
  std::vector<std::string> holes(22, std::string(23, ' '));
  for (int r = 2; r < 20; ++r)
    for (int c = 2; c < 21; ++c)
      if (std::abs(r - 11) + std::abs(c - 11) <= 9) holes[r][c] = 'x';
  struct Case {
    const char* name;
    PaperSize paper;
    SheetsPerPage perPage;
    double listSize;
    bool shape;
  };
  const Case cases[] = {
      {"a4", a4(), {1, 1}, Worksheet::kListSize, false},     {"letter", letter(), {1, 1}, Worksheet::kListSize, false},
      {"large", a4(), {1, 1}, 16, false},                   {"largest", letter(), {1, 1}, 32, false},
      {"two", letter(), {2, 2}, Worksheet::kListSize, false}, {"four", a4(), {4, 4}, Worksheet::kListSize, false},
      {"shape", a4(), {1, 4}, Worksheet::kListSize, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Worksheet> sheets;
    for (int i = 0; i < 4; ++i) {
      Worksheet w = c.shape ? puzzle("DIAMOND", 22, 23, {{"SUN", {11, 5, 0, 1, 3}}}, holes, 5u + i)
                            : puzzle("COLOURS", 22, 23, kColours, {}, 5u + i);
      w.number = i + 1;
      w.seed = std::to_string(100 + i);
      w.instructions = "Find the words. They run across, down and diagonally, forwards and backwards.";
      w.nameLine = true;
      w.listSize = c.listSize;
      w.notInGrid = {"MAGENTA"};
      sheets.push_back(w);
    }
    const std::string pdf = worksheetsPdf(sheets, c.paper, true, c.perPage);
    const std::vector<test::PdfWord> words = test::pdfWords(pdf);
    int overlaps = 0;
    for (std::size_t i = 0; i < words.size(); ++i)
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        const test::PdfWord &a = words[i], &b = words[j];
        if (a.page != b.page) continue;
        const bool apart = a.right - 0.5 <= b.left || b.right - 0.5 <= a.left || a.bottom - 0.5 <= b.top ||
                           b.bottom - 0.5 <= a.top;
        if (!apart) {
          ++overlaps;
          ADD_FAILURE() << "page " << a.page << ": '" << a.text << "' over '" << b.text << "'";
        }
      }
    EXPECT_EQ(overlaps, 0);
    // Every page's ink, drawn as a PNG, within the margins.
    const std::vector<Picture> pngs = picturesOf(sheets, c.paper, c.perPage, {PictureKind::Png, 72});
    for (const Picture& p : pngs) {
      const test::GreyPage g = greyOf(p.bytes);
      int outside = 0;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
          if (g.at(x, y) < 200 && (x < kMargin - 1 || x > g.width - kMargin + 1 || y < kMargin - 1 ||
                                   y > g.height - kMargin + 1))
            ++outside;
      EXPECT_EQ(outside, 0) << (p.key ? "key page " : "page ") << p.page;
    }
  }
}

}  // namespace
}  // namespace vonk::paper
