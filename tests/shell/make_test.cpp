// vonk make as a shell runs it: reproducible by seed, the layouts it
// copies, no word read twice, and every bad input refused with nothing
// written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>
#include <set>

#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using nlohmann::json;

// Counts CR LF pairs, so a last line without one is not counted: "a\r\nb" gives 1. The search goes
// on two characters further, past the pair just found.
std::size_t lineCount(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2)) ++n;
  return n;
}

// A fresh folder for each object, so no test sees another's files. The lists differ on purpose:
// ANIMALS has a word with a blank, NESTED has words inside one another (CAT, PILLAR and ILL in
// CATERPILLAR) and reversed (RAT, TAR), and LONG has twelve words of 15 letters, as long as a side
// of the reduced grid.
struct Folder {
  TempDir d;
  Folder() {
    d.write("DIRECTRI.TXT", "ANIMALS\r\nLONG\r\nNESTED\r\n");
    d.write("ANIMALS.WHL", listFile({"CAT", "DOG", "HORSE", "SEA HORSE", "EMU", "GOAT", "OWL", "LLAMA", "YAK"}));
    d.write("NESTED.WHL", listFile({"CATERPILLAR", "CAT", "PILLAR", "ILL", "RED", "REDWOOD", "WOOD", "DO", "A",
                                    "SEAHORSE", "HORSE", "ORE", "SHORE", "HE", "RAT", "TAR", "ART"}));
    d.write("LONG.WHL", listFile({"ABCDEFGHIJKLMNO", "PQRSTUVWXYZABCD", "EFGHIJKLMNOPQRS", "TUVWXYZABCDEFGH",
                                  "IJKLMNOPQRSTUVW", "XYZABCDEFGHIJKL", "MNOPQRSTUVWXYZA", "BCDEFGHIJKLMNOP",
                                  "QRSTUVWXYZABCDE", "FGHIJKLMNOPQRST", "UVWXYZABCDEFGHI", "JKLMNOPQRSTUVWX"}));
  }
  // Takes args by value, since the command's name is put in front of them. It runs in the folder
  // itself, so a relative name such as small.puz or out.txt is looked up there.
  Ran make(std::vector<std::string> args, const std::vector<std::string>& env = {}) const {
    args.insert(args.begin(), "make");
    return runVonk(args, d.path(), env);
  }
};

TEST(Make, TheSameSeedGivesTheSameBytesAndTheClockSeedIsShown) {
  Folder f;
  for (const char* format : {"page", "puz", "json"}) {
    const std::vector<std::string> args = {"ANIMALS", "--seed", "100", "--count", "3", "--solution", "--format", format};
    const Ran a = f.make(args), b = f.make(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out) << format;
    // Silence here means two things: a seed that was given is not announced, and no word was left
    // out, as that would be named on standard error.
    EXPECT_EQ(a.err, "") << format;
    // Seeds 100, 101, 102: the second puzzle of seed 100 is the first of 101.
    const Ran c = f.make({"ANIMALS", "--seed", "101", "--count", "2", "--solution", "--format", format});
    if (std::string(format) != "json") {
      // Pages and saved puzzles follow one another with nothing around them, so the run of 101 and
      // 102 must be the tail of the run of 100 to 102. A JSON document wraps its puzzles, so its
      // text has no such tail.
      EXPECT_EQ(a.out.substr(a.out.size() - c.out.size()), c.out) << format;
    } else {
      EXPECT_EQ(schemaFaults({a.out, c.out}), "");
    }
  }
  const Ran clock = f.make({"ANIMALS", "--format", "json"});
  ASSERT_EQ(clock.status, 0);
  // The prefix is 16 characters long, and the cut below starts at 16 and runs to the line's end.
  // It must stop here on other text, or the second run would be given a seed that is none.
  ASSERT_EQ(clock.err.rfind("vonk make: seed ", 0), 0u) << clock.err;
  // The first line names the seed (a word that did not fit may follow).
  const std::string seed = clock.err.substr(16, clock.err.find('\n') - 16);
  const Ran again = f.make({"ANIMALS", "--format", "json", "--seed", seed});
  EXPECT_EQ(validJson(again.out)["puzzles"][0]["grid"], validJson(clock.out)["puzzles"][0]["grid"]);
  // dump() gives a JSON number as its bare digits, so this also fails if the seed is written as a
  // quoted string.
  EXPECT_EQ(validJson(again.out)["puzzles"][0]["seed"].dump(), seed);
}

TEST(Make, PagesHaveThePrintersLengthAndTheSavedPuzzleLoadsBackAsItsShape) {
  Folder f;
  EXPECT_EQ(lineCount(f.make({"ANIMALS", "--seed", "1", "--count", "2"}).out), 2u * 66);
  // One puzzle, but --solution adds a page of its own, hence two pages of 60 lines.
  EXPECT_EQ(lineCount(f.make({"ANIMALS", "--seed", "1", "--printer", "2", "--solution"}).out), 2u * 60);
  // Written after the two runs above, so that the first of them, which names no printer, still
  // gets the 66 lines used without this file.
  f.d.write("PSWITCH.DAT", "2\r\n");
  EXPECT_EQ(lineCount(f.make({"ANIMALS", "--seed", "1"}).out), 60u) << "the printer type of PSWITCH.DAT";
  EXPECT_EQ(lineCount(f.make({"ANIMALS", "--seed", "1", "-d", "2", "-f", "puz"}).out), 31u);
  EXPECT_EQ(lineCount(f.make({"ANIMALS", "--seed", "1", "-w", "scrambled", "-f", "puz"}).out), 36u);

  // A reduced puzzle saved as text is the shape of 15 rows of 15 letters in
  // the middle of the full grid.
  ASSERT_EQ(f.make({"ANIMALS", "--seed", "7", "--grid", "reduced", "-f", "puz", "-o", "small.puz"}).status, 0);
  const Ran shaped = f.make({"ANIMALS", "--seed", "7", "--grid", "small.puz", "-f", "json"});
  ASSERT_EQ(shaped.status, 0) << shaped.err;
  const auto rows = validJson(shaped.out)["puzzles"][0]["grid"].get<std::vector<std::string>>();
  ASSERT_EQ(rows.size(), 22u);
  for (int r = 0; r < 22; ++r)
    for (int c = 0; c < 23; ++c) {
      // Counted from 0, rows and columns 4 to 18 are the 15 by 15 block. That leaves 4 rows above
      // and 3 below in the 22, and 4 columns on either side in the 23.
      const bool inside = r >= 4 && r < 19 && c >= 4 && c < 19;
      const char ch = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      EXPECT_EQ(ch != ' ', inside) << "row " << r + 1 << " column " << c + 1;
    }
}

// Where each placed word of a puzzle stands, as cells, from its JSON.
using Cells = std::vector<std::pair<int, int>>;
// Row and column count from 1, as in the JSON. The cells come back sorted, so start and direction
// no longer matter and two readings over the same cells compare equal: 3 letters up-left from
// (5,3) give (3,1), (4,2), (5,3). An unknown direction makes at() throw.
Cells walk(int row, int column, const std::string& direction, std::size_t length) {
  static const std::map<std::string, std::pair<int, int>> kSteps = {
      {"right", {0, 1}},      {"down", {1, 0}},       {"left", {0, -1}},    {"up", {-1, 0}},
      {"down-right", {1, 1}}, {"down-left", {1, -1}}, {"up-left", {-1, -1}}, {"up-right", {-1, 1}}};
  const auto [dr, dc] = kSteps.at(direction);
  Cells cells;
  for (std::size_t j = 0; j < length; ++j)
    cells.push_back({row + dr * static_cast<int>(j), column + dc * static_cast<int>(j)});
  std::sort(cells.begin(), cells.end());
  return cells;
}

// A word is hidden without its blanks: SEA HORSE takes 8 cells, not 9. Both the length given to
// walk and the letters looked for in the grid depend on this.
std::string noBlanks(std::string w) {
  w.erase(std::remove(w.begin(), w.end(), ' '), w.end());
  return w;
}

// Every reading of a word in the eight directions, as the set of its cells.
std::set<Cells> readings(const std::vector<std::string>& rows, const std::string& w) {
  // A set, because one place can be read more than once: the one-letter word A matches in all
  // eight directions from its cell and must count as one reading.
  std::set<Cells> out;
  const int n = static_cast<int>(w.size());
  // The width is taken from the first row, so there must be at least one row and the others must
  // be as long.
  const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows[0].size());
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          if (dr == 0 && dc == 0) continue;
          Cells cells;
          for (int j = 0; j < n; ++j) {
            const int rr = r + dr * j, cc = c + dc * j;
            // Leaving the grid or meeting a wrong letter ends the loop with too few cells, and the
            // size check below then drops the reading.
            if (rr < 0 || rr >= height || cc < 0 || cc >= width) break;
            if (rows[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] != w[static_cast<std::size_t>(j)]) break;
            // Turned to counting from 1, so that these cells compare with those of walk.
            cells.push_back({rr + 1, cc + 1});
          }
          if (static_cast<int>(cells.size()) != n) continue;
          std::sort(cells.begin(), cells.end());
          out.insert(cells);
        }
  return out;
}

// The tally for one puzzle. reported starts true and turns false at the first reading in hidden
// letters that the JSON does not name, so a puzzle without such readings passes.
struct RepeatCount {
  int inFiller = 0;    // readings beyond the hidden places with a filler letter
  int hiddenOnly = 0;  // readings of hidden letters alone
  bool reported = true;
};

// Finds the repeats from the grid alone and then holds the program's own report against them. With
// CATERPILLAR hidden rightwards from (1,1) and CAT elsewhere, the CAT at (1,1) to (1,3) is not one
// of CAT's own places, but its cells are all hidden ones, so it adds to hiddenOnly and must be
// among the named repeats.
RepeatCount countRepeats(const json& p) {
  const auto rows = p["grid"].get<std::vector<std::string>>();
  std::map<std::string, std::set<Cells>> hidden;
  // The cells of all placed words together: a reading may be pieced together from the letters of
  // several words and still hold no filler.
  std::set<std::pair<int, int>> hiddenCells;
  for (const auto& w : p["words"]) {
    // A word that was not placed has no place to walk, and is not searched for either.
    if (!w["placed"].get<bool>()) continue;
    const std::string letters = noBlanks(w["word"].get<std::string>());
    const Cells cells = walk(w["row"], w["column"], w["direction"], letters.size());
    hidden[letters].insert(cells);
    hiddenCells.insert(cells.begin(), cells.end());
  }
  std::set<std::pair<std::string, Cells>> named;
  for (const auto& rep : p["repeats"]) {
    // Repeats with a filler letter are left out, so a reading in hidden letters that the JSON
    // lists under the wrong flag counts as not reported.
    if (!rep["hiddenLettersOnly"].get<bool>()) continue;
    const std::string letters = noBlanks(rep["word"].get<std::string>());
    named.insert({letters, walk(rep["row"], rep["column"], rep["direction"], letters.size())});
  }
  RepeatCount n;
  for (const auto& [word, places] : hidden)
    for (const Cells& cells : readings(rows, word)) {
      // The word where it was hidden is no repeat.
      if (places.count(cells)) continue;
      const bool onlyHidden =
          std::all_of(cells.begin(), cells.end(), [&](const auto& cell) { return hiddenCells.count(cell) > 0; });
      if (!onlyHidden) {
        ++n.inFiller;
        continue;
      }
      ++n.hiddenOnly;
      n.reported = n.reported && named.count({word, cells}) > 0;
    }
  return n;
}

// 1000 puzzles of each list: no listed word reads more often than it was
// hidden except in hidden letters alone, and each such reading is named.
TEST(Make, NoWordIsFoundTwiceOverAThousandSeedsOfEachList) {
  Folder f;
  for (const std::vector<std::string>& grid :
       {std::vector<std::string>{"--grid", "full", "-d", "8"}, {"--grid", "reduced", "-d", "4"}}) {
    for (const char* list : {"ANIMALS", "NESTED", "LONG"}) {
      // Seeds 5000 to 5999, in one run and one document for each pairing of grid and list.
      std::vector<std::string> args = {list, "--seed", "5000", "--count", "1000", "--format", "json"};
      args.insert(args.end(), grid.begin(), grid.end());
      const Ran r = f.make(args);
      ASSERT_EQ(r.status, 0) << r.err;
      const json doc = validJson(r.out);
      ASSERT_EQ(doc["puzzles"].size(), 1000u);
      int hiddenOnly = 0;
      for (const auto& p : doc["puzzles"]) {
        const RepeatCount n = countRepeats(p);
        ASSERT_EQ(n.inFiller, 0) << list << " seed " << p["seed"];
        ASSERT_TRUE(n.reported) << list << " seed " << p["seed"];
        // The check before shows that every reading found is named; equal counts add that the JSON
        // names nothing else. The three are ASSERTs, so the test ends at the first bad seed and
        // shows its number.
        ASSERT_EQ(static_cast<int>(p["repeats"].size()), n.hiddenOnly) << list << " seed " << p["seed"];
        hiddenOnly += n.hiddenOnly;
      }
      if (std::string(list) == "NESTED") {
        // Keeps the checks above from passing merely because no repeat in hidden letters ever came
        // up.
        EXPECT_GT(hiddenOnly, 0) << "CAT in CATERPILLAR must show up";
      }
    }
  }
  // Without it the filler spells listed words again, as the puzzle maker's does.
  const Ran loose = f.make({"ANIMALS", "--seed", "5000", "--count", "200", "--format", "json", "--allow-repeats"});
  const json looseDoc = validJson(loose.out);
  int inFiller = 0, namedInFiller = 0;
  for (const auto& p : looseDoc["puzzles"]) {
    inFiller += countRepeats(p).inFiller;
    for (const auto& rep : p["repeats"]) namedInFiller += rep["hiddenLettersOnly"].get<bool>() ? 0 : 1;
  }
  // Shows that countRepeats does find readings in the filler, so the zeros above mean something.
  EXPECT_GT(inFiller, 0);
  EXPECT_EQ(namedInFiller, inFiller) << "the JSON names the repeats it left in the filler too";
}

TEST(Make, OutputFileIsWholeKeepsItsPermissionsAndFollowsALink) {
  Folder f;
  const Ran out = f.make({"ANIMALS", "--seed", "3"});
  f.d.write("old.txt", "old");
  ::chmod(f.d.file("old.txt").c_str(), 0640);
  // The target is relative, so it is resolved from the link's own folder.
  std::filesystem::create_symlink("old.txt", f.d.path() / "link.txt");
  ASSERT_EQ(f.make({"ANIMALS", "--seed", "3", "-o", "link.txt"}).status, 0);
  // Renaming a finished file over link.txt would put a plain file in place of the link and leave
  // old.txt with its old text.
  EXPECT_TRUE(std::filesystem::is_symlink(f.d.path() / "link.txt"));
  EXPECT_EQ(f.d.read("old.txt"), out.out);
  struct stat st{};
  ::stat(f.d.file("old.txt").c_str(), &st);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  ASSERT_EQ(f.make({"ANIMALS", "--seed", "3", "-o", "new.txt"}).status, 0);
  EXPECT_EQ(f.d.read("new.txt"), out.out);
}

TEST(Make, AWordThatDoesNotFitIsNamedAndStrictMakesItStatus3) {
  Folder f;
  // A shape of 5 rows of 5 letters: SEA HORSE and LLAMA's neighbours do not
  // all fit.
  std::string tiny = "\r\n\r\n\r\n";
  // Three lines, then the 22 rows of the grid. The first five hold an X at every second character,
  // one for each cell, and the rest are empty. No line through 5 by 5 cells takes the 8 letters of
  // SEA HORSE, so a word is left over whatever the seed.
  for (int r = 1; r <= 22; ++r) tiny += (r <= 5 ? std::string(34, ' ') + "X X X X X" : std::string()) + "\r\n";
  f.d.write("tiny.puz", tiny);
  const Ran loose = f.make({"ANIMALS", "--seed", "1", "--grid", "tiny.puz", "-f", "json"});
  ASSERT_EQ(loose.status, 0) << loose.err;
  const auto notPlaced = validJson(loose.out)["puzzles"][0]["notPlaced"];
  // An ASSERT, since the first entry is read next.
  ASSERT_FALSE(notPlaced.empty());
  EXPECT_NE(loose.err.find("vonk make: seed 1: " + notPlaced[0].get<std::string>() + " did not fit"), std::string::npos)
      << loose.err;
  const Ran strict = f.make({"ANIMALS", "--seed", "1", "--grid", "tiny.puz", "-f", "json", "--strict"});
  EXPECT_EQ(strict.status, 3);
  EXPECT_EQ(strict.out, loose.out) << "the puzzles are still written";
  // --strict alone changes nothing: with every word placed the status stays 0.
  EXPECT_EQ(f.make({"ANIMALS", "--seed", "1", "--strict"}).status, 0);
}

TEST(Make, BadInputGetsItsErrorAndLeavesEveryFileAsItWas) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 1 is for a file, folder or list that cannot be used, status 2 for a command line that
  // is wrong in itself.
  const Case cases[] = {
      {{"ZEBRA", "-o", "out.txt"}, 1, "no list ZEBRA"},
      {{"GONE", "-o", "out.txt"}, 1, "vonk make: GONE.WHL: File not found"},
      {{"ANIMALS", "--path", "Q:", "-o", "out.txt"}, 1, "Disk not ready"},
      {{"ANIMALS", "--grid", "short.puz", "-o", "out.txt"}, 1, "short.puz: Input past end of file"},
      {{"ANIMALS", "--grid", "none.puz", "-o", "out.txt"}, 1, "none.puz: File not found"},
      {{"ANIMALS", "-o", "nofolder/out.txt"}, 1, "cannot write nofolder/out.txt"},
      {{"ANIMALS", "-o", "."}, 1, "cannot write .: is a folder"},
      {{"ANIMALS", "--seed", "x", "-o", "out.txt"}, 2, "--seed"},
      {{"ANIMALS", "--format", "pdf", "--paper", "a3", "-o", "out.txt"}, 2, "--paper must be a4 or letter"},
      {{"ANIMALS", "--count", "-1", "-o", "out.txt"}, 2, "--count"},
      {{"ANIMALS", "--what", "-o", "kept.txt"}, 2, "unknown option '--what'"},
      {{"-o", "out.txt"}, 2, "which list"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that a file written by one cannot hide in the snapshot of the
    // next.
    Folder f;
    // GONE is listed but has no GONE.WHL, unlike ZEBRA, which is not listed at all.
    f.d.write("DIRECTRI.TXT", "ANIMALS\r\nGONE\r\n");
    // One row after the three leading lines, so the file ends long before the 22 rows of a grid.
    f.d.write("short.puz", "\r\n\r\n\r\n" + std::string(80, 'X') + "\r\n");
    f.d.write("kept.txt", "kept");
    const Snapshot before = snapshot(f.d.path());
    const Ran r = f.make(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << what << ": " << r.err;
    // Exactly one line: the error and nothing after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(snapshot(f.d.path()), before) << what;
  }
}

}  // namespace
}  // namespace vonk::test

namespace vonk::test {
namespace {

// Many puzzles are made at once, a batch at a time: each must be the
// puzzle its seed makes alone, in its place, across the batches.
TEST(Make, ManyPuzzlesAreEachThePuzzleOfItsSeedInOrder) {
  Folder f;
  for (const char* format : {"json", "page"}) {
    const Ran all = f.make({"LONG", "--seed", "7", "--count", "600", "--format", format, "--solution"});
    ASSERT_EQ(all.status, 0) << all.err;
    std::string alone, said;
    for (int k = 0; k < 600; ++k) {
      // Ten of the 600 are made alone, to keep the test short: the multiples of 97 from 0 to 582,
      // the neighbours 255 and 256, and the last.
      if (k % 97 != 0 && k != 255 && k != 256 && k != 599) continue;
      const Ran one = f.make({"LONG", "--seed", std::to_string(7 + k), "--format", format, "--solution"});
      ASSERT_EQ(one.status, 0) << one.err;
      if (std::string(format) == "json") {
        EXPECT_EQ(validJson(all.out)["puzzles"][static_cast<std::size_t>(k)], validJson(one.out)["puzzles"][0]) << k;
      } else {
        // Pages have a fixed size, so puzzle k starts at k times the bytes of one puzzle, its
        // solution page included.
        const std::size_t pageBytes = one.out.size();
        EXPECT_EQ(all.out.substr(static_cast<std::size_t>(k) * pageBytes, pageBytes), one.out) << k;
      }
      // What a puzzle says alone, such as a word that did not fit, must also be said in the long
      // run. One with nothing to say gives an empty text, which is found anywhere.
      EXPECT_NE(all.err.find(one.err), std::string::npos) << k;
    }
  }
}

}  // namespace
}  // namespace vonk::test
