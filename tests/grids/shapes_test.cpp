// The ready shapes in the puzzle maker: each shipped saved puzzle, put in
// the data folder as vonk samples puts it, chosen at grid type 2 by its file
// name, gives a puzzle of its cells that takes a class list of 20 words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/grid.h"
#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

const std::filesystem::path kShapes = VONK_SOURCE_SHAPES;

const std::vector<std::string> kClassList = {
    "ELEPHANT", "GIRAFFE", "PENGUIN", "DOLPHIN", "KANGAROO", "CROCODILE", "BUTTERFLY", "SQUIRREL", "HEDGEHOG", "OCTOPUS",
    "RABBIT",   "TURTLE",  "PARROT",  "MONKEY",  "SPIDER",   "BEAVER",    "LIZARD",    "LION",     "HORSE",    "WOODPECKER"};

std::string bytesOf(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Whether word stands in a straight line of the solution layer, any of the
// eight ways: a word the maker hid is there, letter for letter.
bool inSolution(PuzzleGrid& g, const std::string& word) {
  for (int r = 1; r <= kGridRows; ++r)
    for (int k = 1; k <= 23; ++k)
      for (int dr = -1; dr <= 1; ++dr)
        for (int dk = -1; dk <= 1; ++dk) {
          if (dr == 0 && dk == 0) continue;
          std::size_t i = 0;
          for (int rr = r, kk = k; i < word.size() && rr >= 1 && rr <= kGridRows && kk >= 1 && kk <= 23;
               rr += dr, kk += dk, ++i)
            if (g.solution(rr, 2 * kk) != static_cast<unsigned char>(word[i])) break;
          if (i == word.size()) return true;
        }
  return false;
}

TEST(ReadyShapesInThePuzzleMaker, GridTypeTwoByFileNameTakesATwentyWordList) {
  std::vector<std::filesystem::path> shapes;
  for (const auto& e : std::filesystem::directory_iterator(kShapes))
    if (e.path().extension() == ".PUZ") shapes.push_back(e.path());
  ASSERT_GE(shapes.size(), 10u);
  for (const auto& shape : shapes) {
    const std::string name = shape.filename().string();
    const std::string file = bytesOf(shape);
    int placed = 0, words = 0;
    for (const double reading : {36000.0, 45296.37, 50000.5}) {
      SCOPED_TRACE(name + " at " + std::to_string(reading));
      Context c(launcherBlock(1, 1));
      startModule(c.m);
      c.t.dir.write("DIRECTRI.TXT", "CLASS\r\n");
      c.t.dir.write("CLASS.WHL", listFile(kClassList));
      c.t.dir.write(name, file);
      c.t.m.clock.set(reading);
      // Make a puzzle of the first list, grid type 2, the file by name; a
      // word that does not fit is passed over (N).
      for (const Key& k : {Key(key::kF3), Key(key::kEnter), Key("2")}) c.t.keys().press(k);
      c.t.keys().type(name);
      c.t.keys().press(key::kEnter);
      for (int i = 0; i < 20; ++i) c.t.keys().press("N");
      runUntilIdle([&] { runMainMenu(c.m); });

      // A letter in each cell of the file and nowhere else.
      std::istringstream lines(file);
      std::string line;
      for (int l = 1; l <= 3; ++l) std::getline(lines, line);
      for (int r = 1; r <= kGridRows; ++r) {
        ASSERT_TRUE(std::getline(lines, line));
        for (int k = 1; k <= 23; ++k) {
          const std::size_t column = static_cast<std::size_t>(2 * k + 33);
          const bool cell = column <= line.size() && line[column - 1] > ' ';
          const int ch = c.m.grid.letter(r, 2 * k);
          ASSERT_EQ(ch >= 'A' && ch <= 'Z', cell) << "row " << r << " letter " << k << ": " << ch;
        }
      }
      for (const std::string& w : kClassList) {
        ++words;
        placed += inSolution(c.m.grid, w) ? 1 : 0;
      }
    }
    EXPECT_GE(placed * 100, words * 95) << name << ": " << placed << " of " << words << " words hidden";
  }
}

}  // namespace
}  // namespace vonk::test
