// vonk make --format pdf: worksheets, then their answer keys, read back as
// text, and the paper asked for. (Bad values of --paper are in the tables
// of bad command lines.)
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "paper/pdfread.h"
#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using nlohmann::json;

// A temporary folder holding a data set of one list, ANIMALS, so that a test can run vonk on it at
// once. The list has a word with a blank, SEA HORSE, and one with a byte above 127, so blanks and
// character conversion are met along the way.
struct PdfFolder {
  TempDir d;
  PdfFolder() {
    d.write("DIRECTRI.TXT", "ANIMALS\r\n");
    d.write("ANIMALS.WHL", listFile({"CAT", "DOG", "HORSE", "SEA HORSE", "EMU", "GOAT", "OWL", "LLAMA", "YAK",
                                     "\x82LAND", "HEDGEHOG", "KANGAROO"}));
  }
  // Runs in the folder itself, so a relative name after -o lands in it and is read back through d.
  // The entries of env are NAME=value strings.
  Ran make(std::vector<std::string> args, const std::vector<std::string>& env = {}) const {
    args.insert(args.begin(), "make");
    return runVonk(args, d.path(), env);
  }
};

// True if a whole line of the page equals the row once both have lost their blanks: a page line "C
// A T" matches the row "CAT", but "C A T S" does not. The blanks have to go because the page sets
// the letters apart.
bool hasRow(const std::string& page, const std::string& row) {
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);)
    if (withoutBlanks(line) == withoutBlanks(row)) return true;
  return false;
}

TEST(MakePdf, WorksheetsThenKeysWithEveryRowAndWord) {
  PdfFolder f;
  for (const char* grid : {"full", "reduced"}) {
    SCOPED_TRACE(grid);
    // The PDF and the JSON run share these options, the seed above all, so both describe the same
    // three puzzles and the JSON can serve as the expected content of the pages.
    const std::vector<std::string> common = {"ANIMALS", "--seed", "100", "--count", "3", "--grid", grid, "-w", "scrambled"};
    std::vector<std::string> pdfArgs = common, jsonArgs = common;
    // With one key to a page, three sheets and three keys make the 6 pages expected below. Letter
    // paper is 612 by 792 points.
    for (const char* a : {"--solution", "--keys-per-page", "1", "-f", "pdf", "--paper", "letter", "-o", "class.pdf"}) pdfArgs.push_back(a);
    for (const char* a : {"-f", "json"}) jsonArgs.push_back(a);
    const Ran made = f.make(pdfArgs);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "");
    const Ran described = f.make(jsonArgs);
    ASSERT_EQ(described.status, 0) << described.err;
    const json puzzles = validJson(described.out)["puzzles"];
    ASSERT_EQ(puzzles.size(), 3u);

    const std::string pdf = f.d.read("class.pdf");
    const PdfFacts facts = pdfFacts(pdf);
    EXPECT_EQ(facts.pages, 6);
    EXPECT_NEAR(facts.width, 612, 0.5);
    EXPECT_NEAR(facts.height, 792, 0.5);
    const std::vector<std::string> pages = pdfPages(pdf);
    // Stops the test here if a page is missing, since the loop indexes pages up to k + 3 = 5.
    ASSERT_EQ(pages.size(), 6u);
    for (std::size_t k = 0; k < 3; ++k) {
      const json& p = puzzles[k];
      // The sheets come first and the keys after them in the same order, so puzzle k is on pages k
      // and k + 3. For k = 1 these are indexes 1 and 4, printed as "page 2 of 6" and "page 5 of
      // 6".
      for (const std::size_t page : {k, k + 3}) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        for (const auto& row : p["grid"]) EXPECT_TRUE(hasRow(pages[page], row.get<std::string>())) << row;
        EXPECT_NE(pages[page].find("seed " + p["seed"].dump()), std::string::npos);
        EXPECT_NE(pages[page].find("page " + std::to_string(page + 1) + " of 6"), std::string::npos);
      }
      EXPECT_NE(pages[k + 3].find("Answer key, puzzle " + std::to_string(k + 1) + " (seed " + p["seed"].dump() + ")"),
                std::string::npos);
      // The words are sought in the form the sheet shows, here scrambled, not as they stand in the
      // list. Without blanks, the spacing of the page cannot hide one.
      const std::string listed = withoutBlanks(pages[k]);
      for (const auto& w : p["words"])
        EXPECT_NE(listed.find(withoutBlanks(w["shown"].get<std::string>())), std::string::npos) << w["shown"];
    }
  }
}

// Read as plain text (in reading order, not laid out), the sheet has its
// title, its instructions, every grid row as one line of its letters in
// order and every word; the PDF says it is tagged, and its title.
TEST(MakePdf, TaggedAndReadInOrderAsPlainText) {
  PdfFolder f;
  const std::vector<std::string> common = {"ANIMALS", "--seed", "42", "--grid", "reduced"};
  std::vector<std::string> pdfArgs = common, jsonArgs = common;
  for (const char* a : {"--title", "Week 3: animals", "--instructions", "Find every animal.", "-f", "pdf", "-o", "t.pdf"})
    pdfArgs.push_back(a);
  for (const char* a : {"-f", "json"}) jsonArgs.push_back(a);
  ASSERT_EQ(f.make(pdfArgs).status, 0);
  const Ran described = f.make(jsonArgs);
  ASSERT_EQ(described.status, 0) << described.err;
  const json puzzle = json::parse(described.out)["puzzles"][0];
  const std::string pdf = f.d.read("t.pdf");

  const std::string info = pdfInfo(pdf);
  // The run of blanks is part of the text sought, so this depends on how the info output lines up
  // its columns.
  EXPECT_NE(info.find("Tagged:          yes"), std::string::npos) << info;
  EXPECT_NE(info.find("Title:           Week 3: animals"), std::string::npos) << info;
  const std::vector<std::string> lines = plainLines(pdfText(pdf));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Week 3: animals");
  EXPECT_EQ(lines[2], "Find every animal.");
  // Kept from one row to the next, so the search goes forward only and the rows must come in grid
  // order. A row that is not found leaves it at the end, and the rows after it fail too.
  std::size_t at = 0;
  for (const auto& row : puzzle["grid"]) {
    std::string spaced;
    for (char c : row.get<std::string>()) {
      if (c == ' ') continue;
      // A blank goes before each character but the first, not before each byte: bytes of the form
      // 10xxxxxx continue a UTF-8 character. For C3 A9, C3 gets a blank before it and A9 does not,
      // so the letter stays whole.
      if (!spaced.empty() && (static_cast<unsigned char>(c) & 0xC0) != 0x80) spaced += ' ';
      spaced += c;
    }
    while (at < lines.size() && lines[at] != spaced) ++at;
    EXPECT_LT(at, lines.size()) << spaced;
  }
  // All lines are joined without blanks, so a word is found even if it is broken over two lines.
  std::string all;
  for (const std::string& line : lines) all += withoutBlanks(line);
  for (const auto& w : puzzle["words"])
    EXPECT_NE(all.find(withoutBlanks(w["shown"].get<std::string>())), std::string::npos) << w["shown"];
}

TEST(MakePdf, PaperAsAskedElseTheSystemsElseA4) {
  PdfFolder f;
  f.d.write("papersize", "letter\n");
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> env;
    double width;
  };
  // The second name is of a file that is not written, so no paper size can come from there.
  const std::string conf = "PAPERCONF=" + f.d.file("papersize"), none = "PAPERCONF=" + f.d.file("none");
  // In order: the option beats PAPERSIZE, its value may be in capitals, PAPERSIZE works without a
  // file, the file that PAPERCONF names works without PAPERSIZE, and PAPERSIZE beats that file. A4
  // is 595 points wide and letter 612.
  const std::vector<Case> cases = {
      {{"--paper", "a4"}, {"PAPERSIZE=letter"}, 595},
      {{"--paper", "LETTER"}, {}, 612},
      {{}, {"PAPERSIZE=letter", none}, 612},
      {{}, {conf}, 612},
      {{}, {"PAPERSIZE=a4", conf}, 595},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"ANIMALS", "--seed", "1", "-f", "pdf", "-o", "one.pdf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    // The check below looks at the first entry alone, so a case that sets PAPERSIZE must put it
    // first. The case with just the file gets an empty PAPERSIZE after it, which must count as not
    // set.
    std::vector<std::string> env = c.env;
    // Unset, PAPERSIZE would come from the test's own environment.
    if (env.empty() || env[0].rfind("PAPERSIZE=", 0) != 0) env.push_back("PAPERSIZE=");
    const Ran r = f.make(args, env);
    ASSERT_EQ(r.status, 0) << r.err;
    const PdfFacts facts = pdfFacts(f.d.read("one.pdf"));
    EXPECT_EQ(facts.pages, 1);
    // A4 is really a little over 595 points wide, hence the tolerance of 1, far less than the 17
    // points between the two papers.
    EXPECT_NEAR(facts.width, c.width, 1) << testing::PrintToString(c.options) << testing::PrintToString(c.env);
  }
}

// Long words on the reduced grid, two directions: some do not fit. The
// worksheet lists exactly the hidden ones; the key names the others.
TEST(MakePdf, WorksheetListsOnlyTheHiddenWordsAndTheKeyNamesTheRest) {
  TempDir d;
  // Every word has 13 letters or more, the length by which the words are picked out of the PDF
  // below. A shorter word added here would be missed there.
  const std::vector<std::string> words = {"ACCOMPLISHMENTS", "CHARACTERISTICS", "ENVIRONMENTALLY", "INTERNATIONALS",
                                          "RESPONSIBILITY",  "TRANSFORMATION",  "UNDERSTANDINGS",  "EXTRAORDINARILY",
                                          "CONGRATULATIONS", "INDEPENDENTLY",   "MISUNDERSTANDS",  "PHOTOSYNTHESIS",
                                          "REFRIGERATORS",   "QUESTIONNAIRES",  "THUNDERSTORMS"};
  d.write("DIRECTRI.TXT", "LONG\r\n");
  d.write("LONG.WHL", listFile(words));
  const std::vector<std::string> common = {"make", "LONG", "--seed", "1", "--grid", "reduced", "--directions", "2"};
  std::vector<std::string> pdfArgs = common, jsonArgs = common;
  for (const char* a : {"--solution", "-f", "pdf", "-o", "long.pdf"}) pdfArgs.push_back(a);
  for (const char* a : {"-f", "json"}) jsonArgs.push_back(a);
  const Ran described = runVonk(jsonArgs, d.path());
  ASSERT_EQ(described.status, 0) << described.err;
  std::set<std::string> hidden, left;
  const json puzzles = validJson(described.out)["puzzles"];
  // The JSON run says which words found a place. The PDF run has the same seed and options, so its
  // pages must divide the words in the same way.
  for (const auto& w : puzzles[0]["words"])
    (w["placed"].get<bool>() ? hidden : left).insert(w["word"].get<std::string>());
  ASSERT_FALSE(left.empty()) << "every word fitted: the case shows nothing";
  ASSERT_FALSE(hidden.empty());

  const Ran made = runVonk(pdfArgs, d.path());
  ASSERT_EQ(made.status, 0) << made.err;
  // The list's words are the page's words of 13 letters or more (a grid
  // row reads as its letters a blank apart); on the key, the note's words
  // end in commas.
  std::set<std::string> sheet, key;
  // Pages count from 1 here, so page 1 is the worksheet and the other is the key. "THUNDERSTORMS,"
  // loses its comma and is taken at 13 letters. Being sets, sheet and key hold a word once however
  // often its page has it.
  for (const PdfWord& w : pdfWords(d.read("long.pdf"))) {
    std::string text = w.text;
    if (text.find(' ') != std::string::npos) continue;
    if (!text.empty() && text.back() == ',') text.pop_back();
    if (text.size() >= 13) (w.page == 1 ? sheet : key).insert(text);
  }
  EXPECT_EQ(sheet, hidden);
  EXPECT_EQ(key, left);
  EXPECT_NE(pdfPages(d.read("long.pdf")).at(1).find("Not in the grid:"), std::string::npos);

  // When every word is in the grid, the key has no note.
  const Ran all = runVonk({"make", "LONG", "--seed", "1", "--solution", "-f", "pdf", "-o", "all.pdf"}, d.path());
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(pdfPages(d.read("all.pdf")).at(1).find("Not in the grid"), std::string::npos);
}

// Without the fonts (a font configuration of no folders) no PDF is made:
// one line, exit status 1, the old file as it was, no noise from Pango.
TEST(MakePdf, NoFontsIsAnErrorAndTheOldFileStays) {
  PdfFolder f;
  // The cache folder is named inside the temporary folder, so the run has no need of the user's
  // own font cache.
  f.d.write("fonts.conf",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>" +
                f.d.file("cache") + "</cachedir></fontconfig>\n");
  f.d.write("old.pdf", "%PDF-1.5 the old one");
  // Both variables are set, so that neither the system's configuration file nor its folder brings
  // the fonts back.
  const std::vector<std::string> env = {"FONTCONFIG_FILE=" + f.d.file("fonts.conf"),
                                        "FONTCONFIG_PATH=" + f.d.path().string()};
  // "--seed" only labels the run without a key, as the seed is in the arguments anyway;
  // "--solution" is really added. Both kinds of run must fail alike.
  for (const char* solution : {"--seed", "--solution"}) {
    SCOPED_TRACE(solution);
    std::vector<std::string> args = {"ANIMALS", "--seed", "1", "-f", "pdf", "-o", "old.pdf"};
    if (std::string(solution) == "--solution") args.push_back(solution);
    const Ran r = f.make(args, env);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("vonk make: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("DejaVu Sans"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(f.d.read("old.pdf"), "%PDF-1.5 the old one");
  }
}

}  // namespace
}  // namespace vonk::test
