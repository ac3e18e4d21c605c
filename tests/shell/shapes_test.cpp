// The ready shapes as a teacher uses them from the shell: vonk make --grid
// with a shape's name, each shipped shape taking a class list of 20 words,
// and vonk samples putting them beside the lists for the puzzle maker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include <nlohmann/json.hpp>

#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

const std::filesystem::path kShapes = VONK_SOURCE_SAMPLES;

// The names as --grid takes them, and the files they stand for.
struct Shape {
  const char* name;
  const char* file;
};
const Shape kShipped[] = {{"apple", "APPLE.PUZ"},   {"butterfly", "BUTTERFL.PUZ"}, {"circle", "CIRCLE.PUZ"},
                          {"diamond", "DIAMOND.PUZ"}, {"fish", "FISH.PUZ"},          {"heart", "HEART.PUZ"},
                          {"house", "HOUSE.PUZ"},   {"moon", "MOON.PUZ"},          {"star", "STAR.PUZ"},
                          {"tree", "TREE.PUZ"}};

// A class list: 20 words of 4 to 10 letters.
const std::vector<std::string> kClassList = {
    "ELEPHANT", "GIRAFFE", "PENGUIN", "DOLPHIN", "KANGAROO", "CROCODILE", "BUTTERFLY", "SQUIRREL", "HEDGEHOG", "OCTOPUS",
    "RABBIT",   "TURTLE",  "PARROT",  "MONKEY",  "SPIDER",   "BEAVER",    "LIZARD",    "LION",     "HORSE",    "WOODPECKER"};

// The letter cells of a saved puzzle, read as the file is laid out: screen
// rows 1 to 22 on lines 4 to 25, letter k at screen column 2k + 33.
std::vector<std::string> cellsOf(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::size_t end = file.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  EXPECT_GE(lines.size(), 25u) << "a saved puzzle holds lines 1 to 25, each ending in CR LF";
  std::vector<std::string> rows;
  for (std::size_t line = 3; line < 25 && line < lines.size(); ++line) {
    std::string row;
    for (std::size_t k = 1; k <= 23; ++k) {
      const std::size_t column = 2 * k + 33;
      row.push_back(column <= lines[line].size() && lines[line][column - 1] > ' ' ? 'X' : ' ');
    }
    rows.push_back(row);
  }
  return rows;
}

// Row and column steps of the directions JSON names.
std::pair<int, int> stepOf(const std::string& direction) {
  int dr = 0, dc = 0;
  if (direction.find("up") != std::string::npos) dr = -1;
  if (direction.find("down") != std::string::npos) dr = 1;
  if (direction.find("left") != std::string::npos) dc = -1;
  if (direction.find("right") != std::string::npos) dc = 1;
  return {dr, dc};
}

TEST(ReadyShapes, ShippedFilesAreTheOnesNamedHere) {
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(kShapes))
    if (e.path().extension() == ".PUZ") files.insert(e.path().filename().string());
  std::set<std::string> named;
  for (const Shape& s : kShipped) named.insert(s.file);
  EXPECT_EQ(files, named);
}

// Each shape: its file is a saved puzzle of the box grid, vonk make fills
// exactly its cells, every placed word reads back where JSON says it stands,
// and a class list of 20 words nearly always goes in whole.
TEST(ReadyShapes, EachTakesAClassListOfTwentyWords) {
  TempDir d;
  d.write("DIRECTRI.TXT", "CLASS\r\n");
  d.write("CLASS.WHL", listFile(kClassList));
  for (const Shape& s : kShipped) {
    SCOPED_TRACE(s.name);
    const std::string file = slurp(kShapes / s.file);
    ASSERT_EQ(file.rfind(std::string(28, ' ') + "*** WORD SEARCH PUZZLE ***\r\n\r\n\r\n", 0), 0u);
    const std::vector<std::string> cells = cellsOf(file);
    ASSERT_EQ(cells.size(), 22u);
    const Ran r = runVonk({"make", "CLASS", "--grid", s.name, "--count", "40", "--seed", "30000", "--solution",
                           "--format", "json"},
                          d.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = validJson(r.out);
    int placed = 0, words = 0;
    for (const auto& p : doc["puzzles"]) {
      const auto grid = p["grid"].get<std::vector<std::string>>();
      const auto solution = p["solution"].get<std::vector<std::string>>();
      ASSERT_EQ(grid.size(), 22u);
      for (std::size_t row = 0; row < 22; ++row) {
        ASSERT_EQ(grid[row].size(), 23u);
        for (std::size_t k = 0; k < 23; ++k)
          ASSERT_EQ(grid[row][k] != ' ', cells[row][k] == 'X')
              << "row " << row + 1 << " letter " << k + 1 << " of seed " << p["seed"];
      }
      for (const auto& w : p["words"]) {
        ++words;
        if (!w["placed"].get<bool>()) continue;
        ++placed;
        const std::string word = w["word"];
        const auto [dr, dc] = stepOf(w["direction"]);
        int row = w["row"].get<int>() - 1, column = w["column"].get<int>() - 1;
        for (char letter : word) {
          ASSERT_TRUE(row >= 0 && row < 22 && column >= 0 && column < 23) << word;
          EXPECT_EQ(grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], letter) << word;
          EXPECT_EQ(solution[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)], letter) << word;
          row += dr;
          column += dc;
        }
      }
    }
    EXPECT_EQ(words, 40 * 20);
    EXPECT_GE(placed * 100, words * 95) << placed << " of " << words << " words placed";
  }
}

TEST(ReadyShapes, NamedInAnyCaseOrByTheFilesEightLetters) {
  TempDir d;
  d.write("DIRECTRI.TXT", "CLASS\r\n");
  d.write("CLASS.WHL", listFile(kClassList));
  const Ran heart = runVonk({"make", "CLASS", "--grid", "heart", "--seed", "100", "--format", "json"}, d.path());
  ASSERT_EQ(heart.status, 0) << heart.err;
  const auto grid = [](const Ran& r) { return validJson(r.out)["puzzles"][0]["grid"]; };
  for (const char* name : {"HEART", "Heart", "hEaRt"}) {
    const Ran r = runVonk({"make", "CLASS", "--grid", name, "--seed", "100", "--format", "json"}, d.path());
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(grid(r), grid(heart)) << name;
  }
  // The file's name is cut to eight letters; the shape's full name and the
  // cut one are the same shape.
  const Ran cut = runVonk({"make", "CLASS", "--grid", "BUTTERFL", "--seed", "100", "--format", "json"}, d.path());
  const Ran full = runVonk({"make", "CLASS", "--grid", "Butterfly", "--seed", "100", "--format", "json"}, d.path());
  ASSERT_EQ(cut.status, 0) << cut.err;
  ASSERT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(grid(cut), grid(full));
  EXPECT_NE(grid(cut), grid(heart));
}

TEST(ReadyShapes, AFileOfTheFolderComesBeforeAShape) {
  TempDir d;
  d.write("DIRECTRI.TXT", "CLASS\r\n");
  d.write("CLASS.WHL", listFile(kClassList));
  // A saved puzzle named like a shape, here: the file given is the one used.
  d.write("heart", slurp(kShapes / "STAR.PUZ"));
  d.write("HEART.PUZ", slurp(kShapes / "MOON.PUZ"));
  const auto grid = [&](const std::string& value) {
    const Ran r = runVonk({"make", "CLASS", "--grid", value, "--seed", "100", "--format", "json"}, d.path());
    EXPECT_EQ(r.status, 0) << value << ": " << r.err;
    return validJson(r.out)["puzzles"][0]["grid"];
  };
  EXPECT_EQ(grid("heart"), grid("star"));
  EXPECT_EQ(grid("HEART.PUZ"), grid("moon"));
  EXPECT_NE(grid("heart"), grid("moon"));
}

TEST(ReadyShapes, AnUnknownNameListsTheShapes) {
  TempDir d;
  d.write("DIRECTRI.TXT", "CLASS\r\n");
  d.write("CLASS.WHL", listFile(kClassList));
  const Ran r = runVonk({"make", "CLASS", "--grid", "rocket"}, d.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("vonk make: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("rocket"), std::string::npos) << r.err;
  // Each shape by the name of its file, which --grid takes as it is.
  for (const Shape& s : kShipped) {
    std::string stem = std::string(s.file).substr(0, std::string(s.file).find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_NE(r.err.find(stem), std::string::npos) << stem << " in " << r.err;
  }
  // A name that is a file's stays a file: a saved puzzle that is not there
  // is reported as a file that is not found, as before.
  const Ran missing = runVonk({"make", "CLASS", "--grid", "ROCKET.PUZ"}, d.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("the grid file ROCKET.PUZ"), std::string::npos) << missing.err;
  const Ran path = runVonk({"make", "CLASS", "--grid", "./heart"}, d.path());
  EXPECT_EQ(path.status, 1);
  EXPECT_NE(path.err.find("the grid file ./heart"), std::string::npos) << path.err;
}

TEST(ReadyShapes, SamplesPutsThemBesideTheListsAndKeepsATeachersFile) {
  TempDir d;
  d.write("STAR.PUZ", "MY OWN STAR\r\n");
  const Ran r = runVonk({"samples"}, d.path());
  ASSERT_EQ(r.status, 0) << r.err;
  for (const Shape& s : kShipped) {
    if (std::string(s.file) == "STAR.PUZ") continue;
    EXPECT_EQ(d.read(s.file), slurp(kShapes / s.file)) << s.file;
  }
  EXPECT_EQ(d.read("STAR.PUZ"), "MY OWN STAR\r\n");
  const Snapshot before = snapshot(d.path());
  const Ran again = runVonk({"samples"}, d.path());
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(snapshot(d.path()), before);
}

}  // namespace
}  // namespace vonk::test
