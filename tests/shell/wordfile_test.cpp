// vonk make --word-file: words of any alphabet from a UTF-8 file or from
// standard input, read back from the JSON and the PDF in their own letters,
// the code-page formats refusing what they cannot print, and the lines that
// are no words.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

#include "paper/pdfread.h"
#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using nlohmann::json;

// Well-formed UTF-8 as its code points.
std::u32string codePoints(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // n counts the continuation bytes that follow the lead byte: none below 0x80, one below 0xE0,
    // two below 0xF0, else three. Nothing is checked here, so the text must end on a whole
    // character or the loop below reads past it.
    const int n = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    // The mask strips the length bits of the lead byte. For Σ, the bytes CE A3: n is 1, the mask
    // 0x1F leaves 0x0E, and adding the six bits 0x23 of the second byte gives 0x3A3.
    char32_t cp = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

// Every line gets its line feed, the last one too.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// The arguments come by value, as the subcommand is put in front of them. Tests pass bare file
// names, which are those they wrote through d.
Ran make(const TempDir& d, std::vector<std::string> args) {
  args.insert(args.begin(), "make");
  return runVonk(args, d.path());
}

// vonk make with input on standard input through a pipe.
Ran makeFromPipe(const TempDir& d, const std::string& input, std::vector<std::string> args) {
  args.insert(args.begin(), "make");
  int fds[2];
  if (::pipe(fds) != 0) return {};
  // The output goes to files rather than to more pipes, so that the parent can write the input and
  // wait without having to drain the child's output at the same time.
  const std::string outFile = d.file("pipe.out"), errFile = d.file("pipe.err");
  const pid_t pid = ::fork();
  // The child closes its copy of the write end first. While any copy stays open, a reader of
  // standard input never sees its end, and the parent would wait for a child that waits for more.
  if (pid == 0) {
    ::close(fds[1]);
    // _exit rather than exit: the child is a copy of the test program and must not run its exit
    // handlers or flush its buffered output a second time.
    if (::chdir(d.path().c_str()) != 0) ::_exit(126);
    ::dup2(fds[0], 0);
    ::dup2(::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    ::dup2(::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    execProgram(VONK_BINARY, args);
  }
  ::close(fds[0]);
  // The input goes in one write, and closing the descriptor afterwards is what gives the child its
  // end of file. A short write is not resumed but turns the status below into -1.
  const ssize_t written = ::write(fds[1], input.data(), input.size());
  ::close(fds[1]);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  Ran r;
  // -1 is no exit code a program can give, so a child ended by a signal, or one that got only part
  // of its input, cannot pass for a run that succeeded or refused properly.
  r.status = WIFEXITED(wstatus) && written == static_cast<ssize_t>(input.size()) ? WEXITSTATUS(wstatus) : -1;
  // The files are read only after waitpid, when the child has ended and its output is complete.
  r.out = slurp(outFile);
  r.err = slurp(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return r;
}

const std::u32string kLatin = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The 24 bare capitals. Accented ones such as Ά are not here: they join the expected filler only
// when a word of the list holds them.
const std::u32string kGreek = U"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ";
const std::u32string kCyrillic = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";

// lines and words run in parallel: line i of the file must come back as words[i]. The stem of file
// counts too, since its capitals are the list name expected in the JSON.
struct Language {
  const char* file;
  std::vector<std::string> lines;  // as a teacher types them
  std::vector<std::string> words;  // as the puzzle must list them: capitals, composed
  std::u32string alphabet;         // the capitals the filler draws besides the words' letters
};

// Some lines in small letters, some decomposed (a letter and its combining
// mark), some already as they must stand.
const std::vector<Language>& languages() {
  // The escapes spell combining marks, so that a decomposed letter can be told from a composed one
  // in the source: е followed by CC 88 (U+0308) must come back as the single letter Ё. Capitals
  // can also change the length: straße has six letters, STRASSE seven.
  static const std::vector<Language> kLanguages = {
      {"greek.txt", {"καλημέρα", "θάλασσα", "οδός", "μη\xCC\x81λο", "ΨΆΡΙ"},
       {"ΚΑΛΗΜΈΡΑ", "ΘΆΛΑΣΣΑ", "ΟΔΌΣ", "ΜΉΛΟ", "ΨΆΡΙ"}, kGreek},
      {"russian.txt", {"ёжик", "молоко", "е\xCC\x88лка", "Москва", "щука"},
       {"ЁЖИК", "МОЛОКО", "ЁЛКА", "МОСКВА", "ЩУКА"}, kCyrillic},
      {"polish.txt", {"źdźbło", "gęś", "z\xCC\x87o\xCC\x81\xC5\x82w", "Łódź"}, {"ŹDŹBŁO", "GĘŚ", "ŻÓŁW", "ŁÓDŹ"}, kLatin},
      // A Turkish text (it holds ı or İ) has the Turkish capitals: i is İ.
      {"turkish.txt", {"kırmızı", "istanbul", "ŞİŞE", "ılık", "göz"}, {"KIRMIZI", "İSTANBUL", "ŞİŞE", "ILIK", "GÖZ"}, kLatin},
      {"german.txt", {"straße", "Äpfel", "Bro\xCC\x88tchen", "müde"}, {"STRASSE", "ÄPFEL", "BRÖTCHEN", "MÜDE"}, kLatin},
      {"spanish.txt", {"niño", "canción", "pingüino", "árbol"}, {"NIÑO", "CANCIÓN", "PINGÜINO", "ÁRBOL"}, kLatin},
      // A phrase keeps its blank in the list; the grid hides its letters.
      {"dutch.txt", {"ijsje", "café", "ruïne", "goede morgen"}, {"IJSJE", "CAFÉ", "RUÏNE", "GOEDE MORGEN"}, kLatin},
  };
  return kLanguages;
}

// The steps of a JSON direction, in rows and letter columns.
std::pair<int, int> stepOf(const std::string& direction) {
  // Each value is the row step, then the column step. at() throws for a name not listed, so an
  // unknown direction fails the test instead of being read with a step of 0, 0.
  static const std::map<std::string, std::pair<int, int>> kSteps = {
      {"right", {0, 1}},     {"down", {1, 0}},       {"left", {0, -1}},    {"up", {-1, 0}},
      {"down-right", {1, 1}}, {"down-left", {1, -1}}, {"up-left", {-1, -1}}, {"up-right", {-1, 1}}};
  return kSteps.at(direction);
}

// Each word is followed through the grid from its stated row, column and direction, and the cells
// that belong to no word are gathered to see which letters the filler uses.
TEST(WordFile, EveryLanguageReadsBackInItsOwnLettersAndTheFillerGivesNoWordAway) {
  TempDir d;
  for (const Language& lang : languages()) {
    SCOPED_TRACE(lang.file);
    d.write(lang.file, joined(lang.lines));
    // --solution is needed for the filler check: the solution grid has a dot wherever the puzzle's
    // grid holds a filler letter.
    const std::vector<std::string> args = {"--word-file", lang.file, "--seed", "500", "--count", "3",
                                           "--solution", "-f", "json"};
    const Ran a = make(d, args), b = make(d, args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << "the same seed, the same puzzles";
    const json doc = validJson(a.out);
    std::string name = lang.file;
    // greek.txt becomes GREEK. The cast to unsigned char matters, as toupper is undefined for
    // negative values.
    name = name.substr(0, name.find('.'));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(doc["options"]["list"], name);

    // The letters of the words must be in the filler as well: if Ź never came up there, each Ź in
    // a Polish grid would point to a word. For the Greek list Έ, Ά, Ό and Ή join the 24 capitals,
    // which makes 28; the blank of a phrase is left out.
    std::u32string expected = lang.alphabet;
    for (const std::string& w : lang.words)
      for (char32_t c : codePoints(w))
        if (c != U' ' && expected.find(c) == std::u32string::npos) expected.push_back(c);
    std::set<char32_t> filler;
    for (const json& p : doc["puzzles"]) {
      // The rows are decoded before they are indexed, because a column is a letter and not a byte:
      // each Greek or Cyrillic letter takes two bytes in UTF-8.
      std::vector<std::u32string> grid, solution;
      for (const json& row : p["grid"]) grid.push_back(codePoints(row.get<std::string>()));
      for (const json& row : p["solution"]) solution.push_back(codePoints(row.get<std::string>()));
      ASSERT_EQ(grid.size(), 22u);
      ASSERT_EQ(p["words"].size(), lang.words.size());
      for (std::size_t i = 0; i < lang.words.size(); ++i) {
        const json& w = p["words"][i];
        EXPECT_EQ(w["word"], lang.words[i]);
        ASSERT_TRUE(w["placed"].get<bool>()) << lang.words[i];
        std::u32string letters = codePoints(lang.words[i]);
        // GOEDE MORGEN stands in the grid as GOEDEMORGEN, 11 cells without a gap, so the blank
        // must go before the letters are counted off.
        std::erase(letters, U' ');
        const auto [rowStep, columnStep] = stepOf(w["direction"]);
        std::u32string read;
        for (std::size_t k = 0; k < letters.size(); ++k) {
          // The JSON counts rows and columns from 1, the vectors from 0. A word at row 5, column 9
          // going up-left has its third letter (k = 2) at r = 4 - 2 = 2 and c = 8 - 2 = 6.
          const int r = w["row"].get<int>() - 1 + rowStep * static_cast<int>(k);
          const int c = w["column"].get<int>() - 1 + columnStep * static_cast<int>(k);
          // This must come before the read below: ASSERT leaves the test, so a wrong place is
          // reported and never used as an index.
          ASSERT_TRUE(r >= 0 && r < 22 && c >= 0 && c < static_cast<int>(grid[static_cast<std::size_t>(r)].size()));
          read.push_back(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        }
        EXPECT_TRUE(read == letters) << lang.words[i] << " at its place";
      }
      for (std::size_t r = 0; r < grid.size(); ++r) {
        // 22 rows of 23 letters are 506 cells. The five Greek words have 27 letters together, so
        // at least 479 cells of each grid are left to the filler.
        ASSERT_EQ(grid[r].size(), 23u);
        for (std::size_t c = 0; c < grid[r].size(); ++c)
          if (solution[r][c] == U'.') filler.insert(grid[r][c]);
      }
    }
    // Three grids of some 450 filler cells each draw every letter of an
    // alphabet of 40 or fewer, and nothing else.
    const std::set<char32_t> wanted(expected.begin(), expected.end());
    // The sets must be equal, so a letter the filler never drew fails just as a stray one does.
    // The draw is random but the seed is fixed, so the outcome does not vary between runs of the
    // same program.
    EXPECT_TRUE(filler == wanted) << "the filler draws the alphabet and the words' letters, nothing else";
  }
}

// Two runs differ in --case alone, so the same seed lets their grids be compared cell by cell.
TEST(WordFile, SmallLettersAreTheLanguagesOwn) {
  TempDir d;
  d.write("tr.txt", "KIRMIZI\nİSTANBUL\n");
  d.write("el.txt", "ΟΔΌΣ\nΣΤΆΣΗ\n");
  for (const auto& [file, small] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"tr.txt", {"kırmızı", "istanbul"}}, {"el.txt", {"οδός", "στάση"}}}) {
    SCOPED_TRACE(file);
    const Ran upper = make(d, {"--word-file", file, "--seed", "9", "-f", "json"});
    const Ran lower = make(d, {"--word-file", file, "--seed", "9", "-f", "json", "--case", "lower"});
    ASSERT_EQ(lower.status, 0) << lower.err;
    const json u = validJson(upper.out)["puzzles"][0], l = validJson(lower.out)["puzzles"][0];
    for (std::size_t i = 0; i < small.size(); ++i) EXPECT_EQ(l["words"][i]["word"], small[i]);
    // The grid's cells each in its small form, the same letters as in capitals.
    const std::u32string firstUpper = codePoints(u["grid"][0].get<std::string>());
    const std::u32string firstLower = codePoints(l["grid"][0].get<std::string>());
    ASSERT_EQ(firstUpper.size(), firstLower.size());
    // Only the first row is compared. A cell has no word end, so Σ is σ here even in the last
    // column, where the list would write ς. Every cell must change, which also means that the row
    // holds nothing without a small form.
    for (std::size_t c = 0; c < firstUpper.size(); ++c) {
      if (firstUpper[c] == U'I') {
        EXPECT_EQ(firstLower[c], file == "tr.txt" ? U'ı' : U'i');
      }
      if (firstUpper[c] == U'Σ') {
        EXPECT_EQ(firstLower[c], U'σ');
      }
      EXPECT_NE(firstUpper[c], firstLower[c]);
    }
  }
}

// The row must be a whole line of the page's text, not just a part of one. Both sides pass through
// withoutBlanks, so the spacing between the letters does not count.
bool hasRow(const std::string& page, const std::string& row) {
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);)
    if (withoutBlanks(line) == withoutBlanks(row)) return true;
  return false;
}

// The JSON made with the same seed describes the puzzle of the PDF, and so tells which rows to
// look for on its page.
TEST(WordFile, APdfOfGreekOrCyrillicHoldsItsWordsAndRows) {
  TempDir d;
  for (const Language& lang : languages()) {
    // file is a const char*, so one side is made a std::string; comparing two pointers would
    // compare addresses, not names.
    if (std::string(lang.file) != "greek.txt" && std::string(lang.file) != "russian.txt") continue;
    SCOPED_TRACE(lang.file);
    d.write(lang.file, joined(lang.lines));
    const Ran pdf = make(d, {"--word-file", lang.file, "--seed", "77", "-f", "pdf", "-o", "sheet.pdf"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    const Ran described = make(d, {"--word-file", lang.file, "--seed", "77", "-f", "json"});
    const std::vector<std::string> pages = pdfPages(d.read("sheet.pdf"));
    ASSERT_EQ(pages.size(), 1u);
    for (const std::string& w : lang.words)
      EXPECT_NE(withoutBlanks(pages[0]).find(withoutBlanks(w)), std::string::npos) << w;
    // The document needs a name of its own: a range-for over an element of a temporary would go on
    // reading after the temporary is gone.
    const json document = validJson(described.out);
    for (const json& row : document["puzzles"][0]["grid"]) EXPECT_TRUE(hasRow(pages[0], row.get<std::string>())) << row;
  }
}

TEST(WordFile, TheCodePageFormatsRefuseALetterBeyondItAndWriteNothing) {
  TempDir d;
  d.write("greek.txt", "ΣΩΣ\nλάμπα\n");
  for (const char* format : {"page", "puz"}) {
    SCOPED_TRACE(format);
    d.write("old.txt", "the old file\n");
    // Taken once old.txt is in place, so that it shows both a new file left behind and the old one
    // emptied or replaced by the refused run.
    const Snapshot before = snapshot(d.path());
    for (const bool toFile : {false, true}) {
      std::vector<std::string> args = {"--word-file", "greek.txt", "--seed", "1", "-f", format};
      if (toFile) args.insert(args.end(), {"-o", "old.txt"});
      const Ran r = make(d, args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      // The whole of standard error is compared, so the refusal must be its only message and name
      // just the first letter that does not fit.
      EXPECT_EQ(r.err, std::string("vonk make: greek.txt:2: the letter Λ (U+039B) is not in code page 437, which "
                                   "--format ") + format + " writes; use json or pdf\n");
    }
    EXPECT_EQ(snapshot(d.path()), before);
  }
  // The letters of a German list are all of the code page: it prints.
  d.write("german.txt", "Äpfel\nmüde\n");
  const Ran page = make(d, {"--word-file", "german.txt", "--seed", "1"});
  ASSERT_EQ(page.status, 0) << page.err;
  EXPECT_NE(page.out.find("ÄPFEL"), std::string::npos);
  EXPECT_NE(page.out.find("MÜDE"), std::string::npos);
}

TEST(WordFile, StandardInputIsTheFileOfADash) {
  TempDir d;
  const std::string words = "кошка\nсобака\n\nмолоко\n";
  d.write("tiere.txt", words);
  const Ran piped = makeFromPipe(d, words, {"--word-file", "-", "--seed", "40", "-f", "json"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  const Ran fromFile = make(d, {"--word-file", "tiere.txt", "--seed", "40", "-f", "json"});
  const json p = validJson(piped.out), f = json::parse(fromFile.out);
  // Standard input has no name to take the list's name from, so the options differ by design and
  // only the puzzles are compared as a whole.
  EXPECT_EQ(p["options"]["list"], "WORDS");
  EXPECT_EQ(f["options"]["list"], "TIERE");
  EXPECT_EQ(p["puzzles"], f["puzzles"]);
  ASSERT_EQ(p["puzzles"][0]["words"].size(), 3u) << "the empty line skipped";
  EXPECT_EQ(p["puzzles"][0]["words"][2]["word"], "МОЛОКО");
  // A fault names standard input.
  const Ran bad = makeFromPipe(d, "кот\n\xC3\x28\n", {"--word-file", "-", "--seed", "40", "-f", "json"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("vonk make: standard input:2: not UTF-8 text\n"), std::string::npos) << bad.err;
}

TEST(WordFile, LinesThatAreNoWordsAreNamedAndNothingIsMade) {
  std::string tooMany, tooManyLetters;
  // 31 different words, each valid alone, so that only their number is at fault: i = 7 gives
  // котCC, and i = 30 gives кот with seven A, 10 characters of the 15 allowed.
  for (int i = 0; i < 31; ++i) tooMany += "кот" + std::string(static_cast<std::size_t>(i / 5 + 1), 'A' + static_cast<char>(i % 5)) + "\n";
  // 30 words of 15 different ideographs each: more characters than codes.
  for (int w = 0; w < 30; ++w) {
    for (int k = 0; k < 15; ++k) {
      // The code points run from U+4E00 to U+4FC1, 450 in all, and each takes three bytes: U+4E00
      // becomes E4 B8 80. Thirty words of 15 letters stay within both other limits, so the count
      // of characters is what fails.
      const char32_t cp = 0x4E00 + static_cast<char32_t>(w * 15 + k);
      tooManyLetters += {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                         static_cast<char>(0x80 | (cp & 0x3F))};
    }
    tooManyLetters += "\n";
  }
  struct Case {
    const char* what;
    std::string text;
    std::string said;
  };
  // said is looked for as a part of the output, so a message may go on after it. C3 opens a
  // two-byte letter and 28 cannot continue one. The literal after \x01 is split because \x01b
  // would be read as one escape. The word of 17 characters has 34 bytes, so the limit must count
  // letters.
  const std::vector<Case> cases = {
      {"punctuation alone", "кот\n!?!\n", "words.txt:2: no letter or digit: not a word"},
      {"a word too long", "кот\nабвгдеёжзийклмноп\n", "words.txt:2: 'абвгдеёжзийклмноп' has 17 characters; a word has at most 15"},
      {"31 words", tooMany, "words.txt:31: the 31st word: a list holds at most 30, and the file has 31"},
      {"not UTF-8", "кот\n\xC3\x28\n", "words.txt:2: not UTF-8 text"},
      {"a mark of no letter", "кот\nq\xCC\x81\n", "words.txt:2: the mark U+0301 makes no single letter with the letter before it"},
      {"an empty file", "", "words.txt holds no words"},
      {"blank lines alone", "\n  \n\t\n", "words.txt holds no words"},
      {"the same word twice", "кот\nКОТ\n", "words.txt:2: КОТ stands twice, on lines 1 and 2"},
      {"a dot", "st. louis\n", "words.txt:1: a dot cannot stand in a word"},
      {"a control code", "a\x01" "b\n", "words.txt:1: the character U+0001 is not one a word list can hold"},
      {"a sign beyond the code page", "10€\n", "words.txt:1: the character € (U+20AC) is neither a letter nor one a word list can hold"},
      {"more letters than codes", tooManyLetters, "words.txt: the words and the filler need 450 different characters"},
  };
  TempDir d;
  // The output file exists beforehand, so the snapshot also catches a run that empties or replaces
  // it before it finds the fault.
  d.write("out.json", "kept\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.write("words.txt", c.text);
    const Snapshot before = snapshot(d.path());
    const Ran r = make(d, {"--word-file", "words.txt", "--seed", "1", "-f", "json", "-o", "out.json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("vonk make: " + c.said), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(d.path()), before);
  }
}

TEST(WordFile, MarksAreWarnedShownInTheListAndLeftOutOfTheGrid) {
  TempDir d;
  d.write("words.txt", "rock'n'roll\nfrère\nex-libris\n");
  const Ran r = make(d, {"--word-file", "words.txt", "--seed", "3", "-f", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("vonk make: words.txt:1: warning: ROCK'N'ROLL holds ', not a letter, digit or blank"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("words.txt:3: warning: EX-LIBRIS holds -"), std::string::npos) << r.err;
  const json doc = validJson(r.out);
  // p and the w below are references into doc, which must outlive them.
  const json& p = doc["puzzles"][0];
  std::vector<std::u32string> grid;
  for (const json& row : p["grid"]) {
    grid.push_back(codePoints(row.get<std::string>()));
    // A search by bytes is enough: in UTF-8 an ASCII byte such as ' or - never occurs inside a
    // longer character.
    EXPECT_EQ(row.get<std::string>().find_first_of("'-"), std::string::npos) << row;
  }
  // The word as listed, then its letters in the grid. A mark takes no cell: ROCK'N'ROLL has 11
  // characters in the list and 9 cells.
  const std::pair<std::string, std::u32string> kWords[] = {{"ROCK'N'ROLL", U"ROCKNROLL"}, {"EX-LIBRIS", U"EXLIBRIS"}};
  for (std::size_t i = 0; i < 2; ++i) {
    // The marked words are entries 0 and 2; frère, between them, has nothing to leave out.
    const json& w = p["words"][i == 0 ? 0 : 2];
    const auto& [listed, letters] = kWords[i];
    EXPECT_EQ(w["word"], listed);
    EXPECT_EQ(w["shown"], listed);
    ASSERT_TRUE(w["placed"].get<bool>()) << listed;
    const auto [rowStep, columnStep] = stepOf(w["direction"]);
    std::u32string read;
    for (std::size_t k = 0; k < letters.size(); ++k) {
      const int row = w["row"].get<int>() - 1 + rowStep * static_cast<int>(k);
      const int column = w["column"].get<int>() - 1 + columnStep * static_cast<int>(k);
      ASSERT_TRUE(row >= 0 && row < 22 && column >= 0 && column < 23) << listed;
      read.push_back(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    }
    EXPECT_TRUE(read == letters) << listed << " reads at its place without its marks";
  }
}

// The readings of word in the grids of a document, in any direction, that
// take at least one filler cell.
int fillerReadings(const json& doc, const std::u32string& word) {
  int found = 0;
  for (const json& p : doc["puzzles"]) {
    std::vector<std::u32string> grid, solution;
    for (const json& row : p["grid"]) grid.push_back(codePoints(row.get<std::string>()));
    for (const json& row : p["solution"]) solution.push_back(codePoints(row.get<std::string>()));
    const int rows = static_cast<int>(grid.size()), columns = static_cast<int>(grid[0].size());
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            // Without a step the loop below would stay on one cell.
            if (dr == 0 && dc == 0) continue;
            bool reads = true, filler = false;
            for (int k = 0; k < static_cast<int>(word.size()) && reads; ++k) {
              const int rr = r + dr * k, cc = c + dc * k;
              // The bounds are tested before the grid is indexed, and the next line looks at the
              // solution only while reads holds, so neither is read outside.
              reads = rr >= 0 && rr < rows && cc >= 0 && cc < columns &&
                      grid[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] == word[static_cast<std::size_t>(k)];
              filler = filler || (reads && solution[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] == U'.');
            }
            // Adds 1 for a start and direction that spell the word with at least one filler cell.
            // A word spelt wholly by letters of placed words is not counted, as the filler did not
            // make it.
            found += reads && filler;
          }
  }
  return found;
}

TEST(WordFile, BlockedWordsStayOutOfALatinFiller) {
  TempDir d;
  d.write("polish.txt", "źdźbło\ngęś\nżółw\n");
  d.write("block.txt", "ABE\nERA\nTOR\nNIE\nOKA\n");
  const std::vector<std::u32string> blocked = {U"ABE", U"ERA", U"TOR", U"NIE", U"OKA"};
  // fillerReadings needs the solution grids, which -S must put in the JSON. Both runs share these
  // arguments, and --block is added only for the second.
  std::vector<std::string> args = {"--word-file", "polish.txt", "--seed", "20", "--count", "20", "-S", "-f", "json"};
  const Ran free = make(d, args);
  args.insert(args.end(), {"--block", "block.txt"});
  const Ran kept = make(d, args);
  ASSERT_EQ(kept.status, 0) << kept.err;
  int readings = 0, left = 0;
  for (const std::u32string& w : blocked) {
    readings += fillerReadings(validJson(free.out), w);
    left += fillerReadings(validJson(kept.out), w);
  }
  // The check below would prove nothing if such words hardly ever came up, so the free grids must
  // first show some.
  EXPECT_GT(readings, 0) << "twenty grids drawn freely spell some of them";
  EXPECT_EQ(left, 0);
}

TEST(WordFile, TheReducedGridTakesFifteenAsOfAList) {
  TempDir d;
  std::vector<std::string> lines;
  // The words are ΛΟΓΟΣA to ΛΟΓΟΣT, different only in the last letter.
  for (int i = 0; i < 20; ++i) lines.push_back("ΛΟΓΟΣ" + std::string(1, static_cast<char>('A' + i)));
  d.write("words.txt", joined(lines));
  // The half, the index of its first word and the number of words: half 1 takes 0 to 14, half 2
  // the five left from 15, which starts with ΛΟΓΟΣP.
  for (const auto& [half, first, count] : {std::tuple{"1", 0, 15}, std::tuple{"2", 15, 5}}) {
    SCOPED_TRACE(half);
    const Ran r = make(d, {"--word-file", "words.txt", "-g", "reduced", "-H", half, "--seed", "2", "-f", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json words = validJson(r.out)["puzzles"][0]["words"];
    ASSERT_EQ(words.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(words[0]["word"], lines[static_cast<std::size_t>(first)]);
  }
  // Half 2 starts at the 16th word, so a file of one word leaves it nothing, which must be refused
  // rather than give an empty puzzle.
  d.write("few.txt", "ΛΟΓΟΣ\n");
  const Ran few = make(d, {"--word-file", "few.txt", "-g", "reduced", "-H", "2", "--seed", "2", "-f", "json"});
  EXPECT_EQ(few.status, 1);
  EXPECT_EQ(few.err, "vonk make: --half 2 takes words 16 to 30, and few.txt has 1\n");
}

TEST(WordFile, GoesInPlaceOfAListNotBesideIt) {
  TempDir d;
  d.write("words.txt", "кот\n");
  const Ran both = make(d, {"ANIMALS", "--word-file", "words.txt"});
  // Arguments that contradict each other end with 2, a file that cannot be read with 1. words.txt
  // is a good list, so only its standing beside ANIMALS can be the cause here.
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("--word-file takes the place of a list"), std::string::npos) << both.err;
  const Ran missing = make(d, {"--word-file", "nothere.txt", "--seed", "1"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("vonk make: cannot read nothere.txt: No such file or directory"), std::string::npos)
      << missing.err;
}

}  // namespace
}  // namespace vonk::test
