// What vonk make puts in a puzzle besides the list's words: the order they
// are hidden in, and a hidden message in the cells no word uses.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using nlohmann::json;

// Runs vonk's make command in a temporary folder of small word lists and checks its exit status,
// its JSON and its printed key. The seed is fixed wherever two runs are compared, so only the
// option under test can change the result. The message and size tests walk the grid from the row,
// column and direction the JSON gives for a word. That walk finds the cells left free in one test
// and reads the words back in the other. In these tests status 2 answers an argument that is
// refused outright, and status 1 a request that fails once the puzzle is tried.
struct Folder {
  TempDir d;
  Folder() {
    d.write("DIRECTRI.TXT", "MIXED\r\nSORTED\r\n");
    // Both lists hold the same eight words. Taking MIXED longest first, with equal lengths kept in
    // list order, gives exactly SORTED: 12, 11, 9 and 7 letters, then OWL, EMU, YAK, ANT.
    d.write("MIXED.WHL", listFile({"OWL", "CATERPILLAR", "EMU", "HIPPOPOTAMUS", "YAK", "CROCODILE", "ANT", "GIRAFFE"}));
    d.write("SORTED.WHL", listFile({"HIPPOPOTAMUS", "CATERPILLAR", "CROCODILE", "GIRAFFE", "OWL", "EMU", "YAK", "ANT"}));
  }
  Ran make(std::vector<std::string> args) const {
    args.insert(args.begin(), "make");
    return runVonk(args, d.path());
  }
};

TEST(Order, LongestFirstHidesInAnotherOrderButListsInTheListsOrder) {
  Folder f;
  // A list in the order longest first is hidden the same either way.
  const Ran sortedLongest = f.make({"SORTED", "--seed", "4", "--count", "5", "--solution"});
  // The four words of three letters tie, so the two outputs match only if the sort by length
  // leaves ties in list order.
  const Ran sortedList = f.make({"SORTED", "--seed", "4", "--count", "5", "--solution", "--order", "list"});
  ASSERT_EQ(sortedLongest.status, 0) << sortedLongest.err;
  EXPECT_EQ(sortedLongest.out, sortedList.out);
  // Another list is hidden in another order, and still listed in its own.
  const Ran longest = f.make({"MIXED", "--seed", "4", "--format", "json"});
  const Ran listed = f.make({"MIXED", "--seed", "4", "--format", "json", "--order", "list"});
  const json a = validJson(longest.out)["puzzles"][0], b = validJson(listed.out)["puzzles"][0];
  // The seed and the words are the same in both runs, so the hiding order alone makes the grids
  // differ.
  EXPECT_NE(a["grid"], b["grid"]);
  std::vector<std::string> order;
  for (const json& w : a["words"]) order.push_back(w["word"]);
  EXPECT_EQ(order, (std::vector<std::string>{"OWL", "CATERPILLAR", "EMU", "HIPPOPOTAMUS", "YAK", "CROCODILE", "ANT",
                                             "GIRAFFE"}));
  EXPECT_EQ(f.make({"MIXED", "--order", "shortest"}).status, 2);
  EXPECT_EQ(f.make({"MIXED", "--keep-trying", "-1"}).status, 2);
}

TEST(Message, TheFreeCellsSpellItInReadingOrderAndTheKeyShowsIt) {
  Folder f;
  for (const char* grid : {"full", "reduced"}) {
    const Ran made = f.make({"MIXED", "--seed", "9", "--count", "3", "--grid", grid, "--format", "json", "--solution",
                          "--message", "Well done, class 4!"});
    ASSERT_EQ(made.status, 0) << made.err;
    const json doc = validJson(made.out);
    // Only letters are kept, as capitals: the blanks, the comma, the 4 and the ! drop out, which
    // leaves 13 letters.
    EXPECT_EQ(doc["options"]["message"], "WELLDONECLASS");
    for (const json& p : doc["puzzles"]) {
      const auto rows = p["grid"].get<std::vector<std::string>>();
      const auto solution = p["solution"].get<std::vector<std::string>>();
      // The cells the words take, from where the JSON says they are.
      std::vector<std::string> used(rows.size(), std::string(rows[0].size(), ' '));
      // Each pair is the row step, then the column step. Rows count downwards, so up is -1.
      static const std::map<std::string, std::pair<int, int>> kSteps = {
          {"right", {0, 1}},      {"down", {1, 0}},       {"left", {0, -1}},    {"up", {-1, 0}},
          {"down-right", {1, 1}}, {"down-left", {1, -1}}, {"up-left", {-1, -1}}, {"up-right", {-1, 1}}};
      for (const json& w : p["words"]) {
        if (!w["placed"].get<bool>()) continue;
        const auto [dr, dc] = kSteps.at(w["direction"].get<std::string>());
        std::string letters = w["word"];
        letters.erase(std::remove(letters.begin(), letters.end(), ' '), letters.end());
        // The JSON counts rows and columns from 1, the strings from 0. A word at row 3, column 5
        // going down-left has its third letter (j = 2) at index row 4, column 2.
        for (int j = 0; j < static_cast<int>(letters.size()); ++j)
          used[static_cast<std::size_t>(w["row"].get<int>() - 1 + dr * j)]
              [static_cast<std::size_t>(w["column"].get<int>() - 1 + dc * j)] = 'W';
      }
      // Cells are gathered row by row, left to right, which is the order the message must read in.
      // A blank in the grid holds no letter and is passed over.
      std::string free;
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
          if (used[r][c] == ' ' && rows[r][c] != ' ') free += rows[r][c];
      // Only the first 13 free cells are compared, because the free cells after them hold other
      // letters.
      EXPECT_EQ(free.substr(0, 13), "WELLDONECLASS") << grid;
      // The key shows the message's letters as it shows the words'.
      std::string shown;
      for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
          if (used[r][c] == ' ' && solution[r][c] != '.' && solution[r][c] != ' ') shown += solution[r][c];
      // The whole string is compared here, so a free cell beyond the message that showed its
      // letter in the key would fail the test.
      EXPECT_EQ(shown, "WELLDONECLASS") << grid;
    }
  }
  const Ran tooLong = f.make({"MIXED", "--seed", "9", "--grid", "reduced", "--message", std::string(300, 'A'), "-o", "x"});
  EXPECT_EQ(tooLong.status, 1);
  EXPECT_NE(tooLong.err.find("the message has 300 letters, but only"), std::string::npos) << tooLong.err;
  // The refused run must not leave its output file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(f.d.path() / "x"));
  // No letter is left of this message, so it is refused as an argument, with 2 and not the 1 of a
  // message that is too long.
  EXPECT_EQ(f.make({"MIXED", "--message", "4 2!"}).status, 2);
}

// Every box from 5 x 5 to the whole grid is that size, and its words read
// back where the JSON says they are.
TEST(Sizes, EveryBoxIsItsSizeAndItsWordsReadBack) {
  Folder f;
  // This takes the place of the directory Folder wrote, so SMALL is the list it names.
  f.d.write("DIRECTRI.TXT", "SMALL\r\n");
  // With no word longer than four letters, each can fit along a side of five cells. None has a
  // blank, so letters and cells match one to one below.
  f.d.write("SMALL.WHL", listFile({"CAT", "DOG", "SUN", "HAT", "PIG", "MOON", "TREE", "FISH"}));
  static const std::map<std::string, std::pair<int, int>> kSteps = {
      {"right", {0, 1}},      {"down", {1, 0}},       {"left", {0, -1}},    {"up", {-1, 0}},
      {"down-right", {1, 1}}, {"down-left", {1, -1}}, {"up-left", {-1, -1}}, {"up-right", {-1, 1}}};
  // The smallest and largest of each side are here, 5 and 22 rows, 5 and 23 columns. Unequal sides
  // such as 10 x 12 would show rows and columns being swapped.
  for (const auto& [rows, columns] : {std::pair{5, 5}, {8, 8}, {10, 12}, {5, 23}, {22, 5}, {15, 15}, {22, 23}}) {
    const std::string size = std::to_string(rows) + "x" + std::to_string(columns);
    const Ran r = runVonk({"make", "SMALL", "--seed", "2", "--count", "4", "--grid", size, "--format", "json"}, f.d.path());
    ASSERT_EQ(r.status, 0) << size << ": " << r.err;
    const json doc = validJson(r.out);
    EXPECT_EQ(doc["options"]["rows"], rows);
    for (const json& p : doc["puzzles"]) {
      const auto grid = p["grid"].get<std::vector<std::string>>();
      ASSERT_EQ(grid.size(), static_cast<std::size_t>(rows)) << size;
      for (const std::string& row : grid) EXPECT_EQ(row.size(), static_cast<std::size_t>(columns)) << size;
      int placed = 0;
      for (const json& w : p["words"]) {
        if (!w["placed"].get<bool>()) continue;
        ++placed;
        const auto [dr, dc] = kSteps.at(w["direction"].get<std::string>());
        const std::string word = w["word"];
        std::string read;
        // The at() calls throw on a position outside the grid, so a wrong row or column fails the
        // test instead of reading past a string.
        for (int j = 0; j < static_cast<int>(word.size()); ++j)
          read += grid.at(static_cast<std::size_t>(w["row"].get<int>() - 1 + dr * j))
                      .at(static_cast<std::size_t>(w["column"].get<int>() - 1 + dc * j));
        EXPECT_EQ(read, word) << size;
      }
      // Without this, a puzzle that placed no word would pass, since the loop above would have
      // compared nothing.
      EXPECT_GT(placed, 0) << size;
    }
    // The printed page of a box is a page as any other.
    EXPECT_EQ(runVonk({"make", "SMALL", "--seed", "2", "--grid", size}, f.d.path()).status, 0) << size;
  }
  // One step past each limit: 4 is below the least side, 23 rows and 24 columns are above the
  // greatest, and 0 is no size.
  for (const char* bad : {"4x4", "23x5", "22x24", "0x9"})
    EXPECT_EQ(runVonk({"make", "SMALL", "--grid", bad}, f.d.path()).status, 2) << bad;
}

}  // namespace
}  // namespace vonk::test
