// vonk make --format pdf laid out for a class: the title, the line of what
// to do, the name line, the sheets' numbers and the keys' headings, the
// list's order and type size, the same bytes for the same command when
// SOURCE_DATE_EPOCH fixes the date, and the values and formats every layout
// option (--per-page and --keys-per-page too) refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "paper/pdfread.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

// Each test makes a PDF by running vonk in a scratch folder, then reads the text or the word
// positions back out of the file's bytes and checks the layout the reader would see. SheetFolder
// supplies the folder, its one list and the run; flat and listOrder turn the PDF into something
// that can be compared. Every run in a test writes the same out.pdf, so a result is held as a
// string before the next run replaces it. The refusal test starts vonk itself, because
// SheetFolder's run expects success.
const std::vector<std::string> kAnimals = {"OWL", "CAT", "YAK", "DOG", "EMU", "GOAT", "LLAMA", "HEDGEHOG", "KANGAROO", "HORSE"};

struct SheetFolder {
  TempDir d;
  SheetFolder() {
    d.write("DIRECTRI.TXT", "ANIMALS\r\n");
    d.write("ANIMALS.WHL", listFile(kAnimals));
  }
  // The PDF of vonk make ANIMALS with the arguments, seed 100.
  std::string pdf(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) const {
    // The child changes into the folder before it starts, so the relative out.pdf lands there. The
    // caller's arguments come after the fixed ones: with --count 3 the seeds run 100, 101, 102.
    std::vector<std::string> all = {"make", "ANIMALS", "--seed", "100", "--format", "pdf", "-o", "out.pdf"};
    all.insert(all.end(), args.begin(), args.end());
    const Ran r = runVonk(all, d.path(), env);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
    // stand in a function that returns a string.
    EXPECT_EQ(r.status, 0) << r.err;
    return d.read("out.pdf");
  }
};

// A page's text with every blank and line break taken out.
std::string flat(const std::string& page) {
  // With blanks and line ends gone, a sentence is found wherever the layout wrapped it, but the
  // text searched for has to be written without blanks too.
  std::string text;
  for (const std::string& line : plainLines(page)) text += withoutBlanks(line);
  return text;
}

TEST(MakeSheets, InstructionsNameTheDirectionsOrSayWhatIsAsked) {
  SheetFolder f;
  struct Case {
    std::vector<std::string> args;
    std::string wanted;  // "" no instructions at all
  };
  const std::vector<Case> cases = {
      {{"--directions", "2"}, "Find the words. They run across and down."},
      {{"--directions", "4"}, "Find the words. They run across and down, forwards and backwards."},
      {{"--directions", "8"}, "Find the words. They run across, down and diagonally, forwards and backwards."},
      {{"--instructions", "Circle each word in red."}, "Circle each word in red."},
      {{"--no-instructions"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const std::vector<std::string> pages = pdfPages(f.pdf(c.args));
    ASSERT_EQ(pages.size(), 1u);
    if (c.wanted.empty()) {
      EXPECT_EQ(pages[0].find("Find the words"), std::string::npos);
      continue;
    }
    const std::vector<std::string> lines = plainLines(pages[0]);
    // The whole sentence must be a line of its own: a longer or a wrapped line does not match.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.wanted), lines.end()) << pages[0];
  }
}

TEST(MakeSheets, EachSheetAndKeyNumberedUnderTheTitleWithTheNameLine) {
  SheetFolder f;
  const std::string pdf = f.pdf({"--count", "3", "--solution", "--keys-per-page", "1", "--title", "Week 3: animals", "--name-line"});
  const std::vector<std::string> pages = pdfPages(pdf);
  // Three puzzles and three keys at one key to a page give six pages, sheets first. The page at
  // index 4 has k = 1, so its heading must be "Answer key, puzzle 2 (seed 101)".
  ASSERT_EQ(pages.size(), 6u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const std::vector<std::string> lines = plainLines(pages[p]);
    // Stops here on a short page, because lines[0] to lines[2] are read below.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Week 3: animals");
    const std::size_t k = p % 3;
    if (p < 3) {
      EXPECT_EQ(lines[1], "Puzzle " + std::to_string(k + 1));
      EXPECT_EQ(lines[2], "Name Date");
    } else {
      EXPECT_EQ(lines[1], "Answer key, puzzle " + std::to_string(k + 1) + " (seed " + std::to_string(100 + k) + ")");
      EXPECT_EQ(pages[p].find("Name"), std::string::npos);
    }
  }
  // Without --name-line, no such line; without --title, the list's name.
  const std::vector<std::string> plain = plainLines(pdfPages(f.pdf({}))[0]);
  EXPECT_EQ(plain[0], "ANIMALS");
  EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& l) { return l.find("Name") != std::string::npos; }), 0);
}

// The listed words on the first page in reading order of the list: down
// each column, the columns from left to right.
std::vector<std::string> listOrder(const std::string& pdf) {
  std::vector<PdfWord> found;
  // Only a whole word of the list counts, which leaves out the title ANIMALS. A word missing or
  // found twice changes the result's length, so the comparison with the list fails.
  for (const PdfWord& w : pdfWords(pdf))
    if (w.page == 1 && std::find(kAnimals.begin(), kAnimals.end(), w.text) != kAnimals.end()) found.push_back(w);
  std::sort(found.begin(), found.end(), [](const PdfWord& a, const PdfWord& b) {
    // Words whose left edges differ by at most 1 count as one column and go by height; otherwise
    // the left one comes first. This is a consistent order only while columns stand clearly
    // further apart than that tolerance.
    return std::abs(a.left - b.left) > 1 ? a.left < b.left : a.top < b.top;
  });
  std::vector<std::string> words;
  for (const PdfWord& w : found) words.push_back(w.text);
  return words;
}

TEST(MakeSheets, WordsInListOrderOrAlphabetical) {
  SheetFolder f;
  std::vector<std::string> alphabetical = kAnimals;
  std::sort(alphabetical.begin(), alphabetical.end());
  // kAnimals is not in alphabetical order (OWL comes before CAT), so the two orders cannot be
  // mistaken for each other.
  EXPECT_EQ(listOrder(f.pdf({})), kAnimals);
  EXPECT_EQ(listOrder(f.pdf({"--sort", "list"})), kAnimals);
  EXPECT_EQ(listOrder(f.pdf({"--sort", "alpha"})), alphabetical);
  // Scrambled words stand in the order of the words they hide, under a
  // note that says they are scrambled.
  const std::string scrambled = pdfPages(f.pdf({"--sort", "alpha", "--words", "scrambled"}))[0];
  EXPECT_NE(flat(scrambled).find("Someorallofthewordsinthelistarescrambled."), std::string::npos);
  EXPECT_EQ(flat(pdfPages(f.pdf({"--words", "blanks"}))[0]).find("scrambled"), std::string::npos);
}

TEST(MakeSheets, LargePrintSetsTheListLarger) {
  SheetFolder f;
  // Height of the first KANGAROO found, or 0 when there is none.
  auto listHeight = [&](const std::vector<std::string>& args) {
    for (const PdfWord& w : pdfWords(f.pdf(args)))
      if (w.text == "KANGAROO") return w.bottom - w.top;
    return 0.0;
  };
  const double normal = listHeight({}), large = listHeight({"--large"}), huge = listHeight({"--font-size", "24"});
  // Without this check a missing word would give normal = 0, and any positive height would pass
  // the comparison with it.
  ASSERT_GT(normal, 0);
  EXPECT_GT(large, normal * 1.3);
  EXPECT_GT(huge, large * 1.3);
  // Size 11 is the normal size. If height grows in step with type size, the two bounds above put
  // --large over 14.3 points and under about 18.5.
  EXPECT_NEAR(listHeight({"--font-size", "11"}), normal, 0.01);
}

TEST(MakeSheets, SourceDateEpochGivesTheSameBytesTwice) {
  SheetFolder f;
  const std::vector<std::string> args = {"--count", "2", "--solution"};
  const std::string first = f.pdf(args, {"SOURCE_DATE_EPOCH=1700000000"});
  const std::string second = f.pdf(args, {"SOURCE_DATE_EPOCH=1700000000"});
  EXPECT_EQ(first, second);
  // The date is the given count of seconds since 1970, written in UTC, so the machine's time zone
  // must not shift it.
  EXPECT_NE(first.find("/CreationDate (20231114221320Z)"), std::string::npos);
  EXPECT_NE(first.find("/ModDate (20231114221320Z)"), std::string::npos);
  // Another moment, another date: the setting is what fixes it.
  EXPECT_NE(f.pdf(args, {"SOURCE_DATE_EPOCH=0"}).find("/CreationDate (19700101000000Z)"), std::string::npos);
}

TEST(MakeSheets, BadLayoutOptionsAreUsageErrorsAndWriteNothing) {
  SheetFolder f;
  // Extra arguments and a piece of the message they must bring. Where an earlier row has the full
  // wording, later ones give only the refused value. The values sit at the edges: 5 and 33 just
  // outside 6 to 32, and 04, which is refused although it reads as 4.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--title", "X"}, "--title goes with --format pdf"},
      {{"--name-line", "--format", "json"}, "--name-line goes with --format pdf"},
      {{"--format", "pdf", "--sort", "random"}, "--sort must be list or alpha, not 'random'"},
      {{"--format", "pdf", "--font-size", "5"}, "--font-size must be a whole number of points from 6 to 32, not '5'"},
      {{"--format", "pdf", "--font-size", "33"}, "not '33'"},
      {{"--format", "pdf", "--font-size", "1x"}, "not '1x'"},
      {{"--format", "pdf", "--large", "--font-size", "12"}, "--large and --font-size exclude each other"},
      {{"--format", "pdf", "--instructions", "Go", "--no-instructions"}, "exclude each other"},
      {{"--format", "pdf", "--instructions", ""}, "--instructions needs a text"},
      {{"--format", "pdf", "--title", ""}, "--title needs a text"},
      {{"--format", "pdf", "--per-page", "3"}, "--per-page must be 1, 2 or 4, not '3'"},
      {{"--format", "pdf", "--per-page", "0"}, "not '0'"},
      {{"--format", "pdf", "--per-page", "8"}, "not '8'"},
      {{"--format", "pdf", "--per-page", "04"}, "not '04'"},
      {{"--format", "pdf", "--keys-per-page", "two"}, "--keys-per-page must be 1, 2 or 4, not 'two'"},
      {{"--format", "pdf", "--keys-per-page", ""}, "not ''"},
      {{"--per-page", "2"}, "--per-page goes with --format pdf"},
      {{"--format", "json", "--keys-per-page", "4"}, "--keys-per-page goes with --format pdf"},
  };
  for (const auto& [extra, message] : cases) {
    // No --format here, so a row without one shows the option refused under the default format.
    // The output file is named so that a run that wrote anything would leave it to be found.
    std::vector<std::string> args = {"make", "ANIMALS", "-o", "out.pdf"};
    args.insert(args.end(), extra.begin(), extra.end());
    SCOPED_TRACE(message);
    const Ran r = runVonk(args, f.d.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("vonk make: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    // The folder is shared by all rows, so a file left by one row would fail the later ones as
    // well.
    EXPECT_FALSE(f.d.exists("out.pdf"));
  }
}

}  // namespace
}  // namespace vonk::test
