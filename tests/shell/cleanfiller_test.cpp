// The clean filler: no blocked word reads in a puzzle's grid, in any of the
// eight directions, but where placed letters alone spell it, and then it is
// named. The shipped list, the data path's BLOCKED.TXT and --block add up;
// VONK_BLOCKED=none gives the filler as drawn.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using nlohmann::json;

std::vector<std::string> shippedWords() {
  std::ifstream in(VONK_SHIPPED_BLOCKED);
  std::vector<std::string> words;
  for (std::string l; std::getline(in, l);)
    if (!l.empty() && l[0] != '#') words.push_back(l);
  return words;
}

// Every line of the grid in the eight directions, as text.
std::vector<std::string> readings(const std::vector<std::string>& grid) {
  const int rows = static_cast<int>(grid.size()), columns = static_cast<int>(grid[0].size());
  std::vector<std::string> out;
  for (const auto& [dr, dc] : {std::pair{0, 1}, {1, 0}, {1, 1}, {1, -1}})
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const int pr = r - dr, pc = c - dc;
        if (pr >= 0 && pr < rows && pc >= 0 && pc < columns) continue;  // not the start of a line
        std::string line;
        for (int rr = r, cc = c; rr >= 0 && rr < rows && cc >= 0 && cc < columns; rr += dr, cc += dc)
          line += grid[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)];
        out.push_back(line);
        out.emplace_back(line.rbegin(), line.rend());
      }
  return out;
}

// The blocked words a grid shows.
std::set<std::string> shown(const std::vector<std::string>& grid, const std::vector<std::string>& words) {
  std::set<std::string> found;
  const std::vector<std::string> lines = readings(grid);
  for (const std::string& w : words)
    for (const std::string& l : lines)
      if (l.find(w) != std::string::npos) found.insert(w);
  return found;
}

struct Folder {
  TempDir d;
  Folder() {
    std::ifstream in(std::string(VONK_SOURCE_SAMPLES) + "/ANIMALS.WHL", std::ios::binary);
    d.write("ANIMALS.WHL", std::string(std::istreambuf_iterator<char>(in), {}));
    d.write("DIRECTRI.TXT", "ANIMALS\r\n");
  }
};

TEST(CleanFiller, NoBlockedWordReadsButThoseOfPlacedLettersAloneWhichAreNamed) {
  Folder f;
  const std::vector<std::string> words = shippedWords();
  ASSERT_GT(words.size(), 20u);
  const Ran plain = runVonk({"make", "ANIMALS", "--seed", "1", "--count", "400", "--format", "json"}, f.d.path(),
                            {"VONK_BLOCKED=none"});
  const Ran clean = runVonk({"make", "ANIMALS", "--seed", "1", "--count", "400", "--format", "json"}, f.d.path());
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(clean.status, 0) << clean.err;
  int plainShows = 0, named = 0;
  const json a = validJson(plain.out), b = validJson(clean.out);
  for (std::size_t k = 0; k < 400; ++k) {
    plainShows += shown(a["puzzles"][k]["grid"].get<std::vector<std::string>>(), words).empty() ? 0 : 1;
    const json& p = b["puzzles"][k];
    std::set<std::string> names;
    for (const json& n : p["blocked"]) names.insert(n["word"].get<std::string>());
    named += static_cast<int>(p["blocked"].size());
    EXPECT_EQ(shown(p["grid"].get<std::vector<std::string>>(), words), names) << "puzzle " << k;
    // The words hidden are the same: only filler letters are drawn again.
    EXPECT_EQ(p["words"], a["puzzles"][k]["words"]) << "puzzle " << k;
  }
  EXPECT_GT(plainShows, 100) << "the filler as drawn shows blocked words often";
  std::size_t lines = 0;
  for (std::size_t at = clean.err.find("which no filler letter can change"); at != std::string::npos;
       at = clean.err.find("which no filler letter can change", at + 1))
    ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(named)) << clean.err;
}

// RAPE reads inside GRAPE in every puzzle that hides GRAPE: the JSON names
// it in each, standard error once for the run; what placed letters of two
// words spell is still said puzzle by puzzle (the test above).
TEST(CleanFiller, AListedWordThatHoldsABlockedWordIsSaidOnceARun) {
  TempDir d;
  d.write("DIRECTRI.TXT", "FRUIT\r\n");
  d.write("FRUIT.WHL", listFile({"GRAPE", "LEMON", "MELON", "PEAR", "KIWI", "PLUM"}));
  const Ran r = runVonk({"make", "FRUIT", "--seed", "1", "--count", "30", "--format", "json"}, d.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const json doc = validJson(r.out);
  for (const json& p : doc["puzzles"]) {
    ASSERT_TRUE(p["words"][0]["placed"].get<bool>());
    int rape = 0;
    for (const json& b : p["blocked"]) rape += b["word"] == "RAPE";
    EXPECT_EQ(rape, 1) << p["seed"];
  }
  const std::string said = "vonk make: seed 1: GRAPE holds the blocked word RAPE, which reads wherever GRAPE is hidden";
  EXPECT_EQ(r.err.rfind(said, 0), 0u) << r.err;
  EXPECT_EQ(r.err.find("RAPE", said.size()), std::string::npos) << r.err;
}

TEST(CleanFiller, WordsOfTheDataPathAndOfBlockAreKeptOutToo) {
  Folder f;
  // Readings a filler makes often: two of them in BLOCKED.TXT, in small
  // letters with a note, and one in the file of --block.
  f.d.write("BLOCKED.TXT", "# ours\r\nqxz\r\nvvk\r\n");
  f.d.write("more.txt", "JJW\n");
  const std::vector<std::string> ours = {"QXZ", "VVK", "JJW"};
  const std::vector<std::string> args = {"make", "ANIMALS", "--seed", "5", "--count", "300", "--format", "json"};
  const Ran before = runVonk(args, f.d.path(), {"VONK_BLOCKED=none"});
  ASSERT_EQ(before.status, 0) << before.err;
  std::vector<std::string> withBlock = args;
  withBlock.insert(withBlock.end(), {"--block", "more.txt"});
  const Ran after = runVonk(withBlock, f.d.path());
  ASSERT_EQ(after.status, 0) << after.err;
  int shownBefore = 0;
  const json drawn = validJson(before.out), clean = validJson(after.out);
  for (const json& p : drawn["puzzles"])
    shownBefore += static_cast<int>(shown(p["grid"].get<std::vector<std::string>>(), ours).size());
  EXPECT_GT(shownBefore, 10);
  for (const json& p : clean["puzzles"]) EXPECT_TRUE(shown(p["grid"].get<std::vector<std::string>>(), ours).empty());
  const Ran missing = runVonk({"make", "ANIMALS", "--block", "none.txt", "-o", "out"}, f.d.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read none.txt"), std::string::npos) << missing.err;
}

// An accented letter of the list stands in the filler too, so that no cell
// with it gives its word away; the filler as drawn has A to Z alone.
TEST(CleanFiller, TheListsAccentedLettersStandInTheFillerToo) {
  Folder f;
  f.d.write("DIRECTRI.TXT", "ACCENTS\r\n");
  f.d.write("ACCENTS.WHL", listFile({"CAF\x90", "NI\xA5O", "M\x9ASLI", "OWL"}));  // CAFÉ, NIÑO, MÜSLI
  const std::vector<std::string> accents = {"\xC3\x89", "\xC3\x91", "\xC3\x9C"};  // É Ñ Ü in UTF-8
  for (const bool clean : {true, false}) {
    const std::vector<std::string> env = clean ? std::vector<std::string>{} : std::vector<std::string>{"VONK_BLOCKED=none"};
    const Ran r = runVonk({"make", "ACCENTS", "--seed", "8", "--count", "30", "--format", "json", "--solution"},
                          f.d.path(), env);
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = validJson(r.out);
    for (const json& p : doc["puzzles"]) {
      // The filler: the letters where the solution has a dot.
      const auto grid = p["grid"].get<std::vector<std::string>>();
      const auto solution = p["solution"].get<std::vector<std::string>>();
      std::string filler;
      for (std::size_t row = 0; row < grid.size(); ++row) {
        // Cells, not bytes: an accented letter is two bytes of UTF-8.
        std::vector<std::string> letters, marks;
        for (std::size_t i = 0; i < grid[row].size();) {
          const std::size_t n = (static_cast<unsigned char>(grid[row][i]) & 0x80) ? 2 : 1;
          letters.push_back(grid[row].substr(i, n));
          i += n;
        }
        for (std::size_t i = 0; i < solution[row].size();) {
          const std::size_t n = (static_cast<unsigned char>(solution[row][i]) & 0x80) ? 2 : 1;
          marks.push_back(solution[row].substr(i, n));
          i += n;
        }
        ASSERT_EQ(letters.size(), marks.size());
        for (std::size_t c = 0; c < letters.size(); ++c)
          if (marks[c] == ".") filler += letters[c];
      }
      for (const std::string& a : accents)
        EXPECT_EQ(filler.find(a) != std::string::npos, clean) << (clean ? "clean" : "as drawn") << " " << a;
    }
  }
}

}  // namespace
}  // namespace vonk::test
