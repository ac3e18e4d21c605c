// vonk make against the puzzle maker itself: the whole program on the
// headless machine with its clock standing at a reading, and the built vonk
// with that reading as its seed, hiding in list order and answering N to a
// word that does not fit as the script does, in the same folder. The grid,
// the printed page (P) and the saved file (A), of the puzzle and of its
// solution, must be the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "flows/mainmenu.h"
#include "flows/makepuzzle.h"
#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "shell/wedge.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

const std::vector<std::string> kThirty = {
    "RED",       "ORANGE", "YELLOW",   "GREEN",    "BLUE",   "INDIGO",   "VIOLET",   "PINK",
    "BROWN",     "BLACK",  "WHITE",    "GREY",     "PURPLE", "TURQUOISE", "GOLD",    "SILVER",
    "CRIMSON",   "AMBER",  "SCARLET",  "MAGENTA",  "CYAN",   "OCHRE",    "SEPIA",    "TEAL",
    "LAVENDER",  "IVORY",  "NAVY BLUE", "OLIVE",   "MAROON", "CORAL"};

struct Scenario {
  const char* name;
  int printerType;
  std::vector<Key> setup;  // from the main menu to the finished puzzle
  std::vector<std::string> makeArgs;
};

std::vector<std::string> rowsOf(const PuzzleGrid& g, const PuzzleGrid::Layer& layer) {
  std::vector<std::string> rows;
  for (int r = 1; r <= g.gridRows; ++r) {
    std::string row;
    for (int c = 2; c <= g.gridLastColumn; c += 2) row.push_back(static_cast<char>(layer[r][c]));
    rows.push_back(row);
  }
  return rows;
}

TEST(MakeMatchesThePuzzleMaker, GridPageAndSavedFileOfPuzzleAndSolution) {
  const std::vector<Key> noes(30, "N");  // next word, for each word that does not fit
  auto keys = [&](std::initializer_list<Key> k) {
    std::vector<Key> v(k);
    v.insert(v.end(), noes.begin(), noes.end());
    return v;
  };
  const Scenario scenarios[] = {
      {"full box grid, the start-up settings", 1, keys({key::kF3, key::kEnter, "1"}), {}},
      {"reduced grid, second column, first letters with dots, 4 directions, single sheet", 2,
       keys({key::kF2, key::kEnter, "R", "2", "2", "2", key::kF3, key::kEnter, "1", "2"}),
       {"--grid", "reduced", "--half", "2", "--words", "letters", "--mark", ".", "--directions", "4"}},
      {"a shape from a saved puzzle, scrambled, 2 directions, words that do not fit", 1,
       keys({key::kF2, key::kEnter, "F", "4", "1", key::kF3, key::kEnter, "2", "S", "H", "A", "P", "E", ".", "P",
             "U", "Z", key::kEnter}),
       {"--grid", "SHAPE.PUZ", "--words", "scrambled", "--directions", "2"}},
  };
  const double reading = 45296.37;
  // The puzzle maker keeps its filler as drawn, as vonk make does with
  // --allow-repeats; with VONK_NO_REPEATS=1 it takes repeats out as vonk
  // make does by default.
  for (const bool noRepeats : {false, true})
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name + std::string(noRepeats ? ", VONK_NO_REPEATS=1" : ", the filler as drawn"));
    Context c(launcherBlock(1, sc.printerType));
    if (noRepeats) ::setenv("VONK_NO_REPEATS", "1", 1);
    startModule(c.m);
    ::unsetenv("VONK_NO_REPEATS");
    c.t.dir.write("DIRECTRI.TXT", "COLOURS\r\n");
    c.t.dir.write("COLOURS.WHL", listFile(kThirty));
    c.t.dir.write("SHAPE.PUZ", wedgeFile());
    c.t.dir.write("PSWITCH.DAT", std::to_string(sc.printerType) + "\r\n");
    c.t.m.clock.set(reading);
    auto script = [&](const std::vector<Key>& ks) {
      for (const Key& k : ks) c.t.keys().press(k);
    };
    auto type = [&](const std::string& text) { c.t.keys().type(text); };
    script(sc.setup);
    runUntilIdle([&] { runMainMenu(c.m); });
    const std::vector<std::string> grid = rowsOf(c.m.grid, c.m.grid.letterGrid);
    const std::vector<std::string> solution = rowsOf(c.m.grid, c.m.grid.solutionGrid);
    auto step = [&](const std::vector<Key>& ks, const std::string& text = {}) {
      script(ks);
      if (!text.empty()) {
        type(text);
        c.t.keys().press(key::kEnter);
      }
      runUntilIdle([&] { actionMenu(c.m); });
    };
    step({"A"}, "PUZ1.TXT");
    step({"P"}, "1");
    step({"S"});
    step({"A"}, "SOL1.TXT");
    step({"P"}, "1");
    const std::string printed = c.t.dir.read("PRINTER.TXT");
    const std::string saved = c.t.dir.read("PUZ1.TXT") + c.t.dir.read("SOL1.TXT");
    ASSERT_FALSE(printed.empty());
    ASSERT_FALSE(saved.empty());

    std::vector<std::string> args = {"make", "COLOURS", "--seed", "45296.37", "--solution", "--order", "list", "--keep-trying", "0"};
    if (!noRepeats) args.push_back("--allow-repeats");
    args.insert(args.end(), sc.makeArgs.begin(), sc.makeArgs.end());
    const Ran page = runVonk(args, c.t.dir.path());
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_EQ(page.out, printed);
    args.insert(args.end(), {"--format", "puz"});
    const Ran puz = runVonk(args, c.t.dir.path());
    EXPECT_EQ(puz.out, saved);
    args.back() = "json";
    const Ran json = runVonk(args, c.t.dir.path());
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = validJson(json.out);
    const auto& p = doc["puzzles"][0];
    EXPECT_EQ(p["grid"].get<std::vector<std::string>>(), grid);
    EXPECT_EQ(p["solution"].get<std::vector<std::string>>(), solution);
    if (std::string(sc.name).find("do not fit") != std::string::npos) {
      EXPECT_FALSE(p["notPlaced"].empty()) << "the scenario should leave words out";
      EXPECT_NE(page.err.find("did not fit"), std::string::npos);
    }
  }
}

// VONK_SEED=N gives the puzzle maker the puzzles of seeds N, N+1, ...:
// those vonk make makes of the same seeds, byte for byte, in list order, or
// with VONK_ORDER=longest as a default class set (longest first). Scrambled,
// so that the list is seeded with the seed too; on the wedge, so that words
// are left out (and every K is answered as vonk make answers it).
TEST(MakeMatchesThePuzzleMaker, ASeedSettingGivesThePuzzlesOfThatSeed) {
  for (const bool longest : {false, true}) {
    SCOPED_TRACE(longest ? "VONK_ORDER=longest" : "list order");
    Context c(launcherBlock(1, 1));
    ::setenv("VONK_SEED", "777.5", 1);
    if (longest) ::setenv("VONK_ORDER", "longest", 1);
    startModule(c.m);
    ::unsetenv("VONK_SEED");
    ::unsetenv("VONK_ORDER");
    c.t.dir.write("DIRECTRI.TXT", "COLOURS\r\n");
    c.t.dir.write("COLOURS.WHL", listFile(kThirty));
    c.t.dir.write("SHAPE.PUZ", wedgeFile());
    c.t.dir.write("PSWITCH.DAT", "1\r\n");
    c.t.m.clock.set(100);  // not the seed
    const std::vector<Key> answers(120, "N");
    for (const Key& k : {key::kF2, key::kEnter, Key("F"), Key("4"), Key("1"), key::kF3, key::kEnter, Key("2"), Key("S"),
                         Key("H"), Key("A"), Key("P"), Key("E"), Key("."), Key("P"), Key("U"), Key("Z"), key::kEnter})
      c.t.keys().press(k);
    for (const Key& k : answers) c.t.keys().press(k);
    runUntilIdle([&] { runMainMenu(c.m); });
    auto print = [&] {
      c.t.keys().press("P");
      c.t.keys().type("1");
      c.t.keys().press(key::kEnter);
      runUntilIdle([&] { actionMenu(c.m); });
    };
    print();
    // H hides again, with the next seed.
    c.t.keys().press("H");
    for (const Key& k : answers) c.t.keys().press(k);
    runUntilIdle([&] { actionMenu(c.m); });
    print();
    std::vector<std::string> args = {"make", "COLOURS", "--seed", "777.5", "--count", "2", "--grid", "SHAPE.PUZ",
                                     "--words", "scrambled", "--directions", "2", "--allow-repeats", "--keep-trying", "0"};
    if (!longest) args.insert(args.end(), {"--order", "list"});
    const Ran page = runVonk(args, c.t.dir.path());
    ASSERT_EQ(page.status, 0) << page.err;
    EXPECT_NE(page.err.find("did not fit"), std::string::npos) << "the wedge should leave words out";
    EXPECT_EQ(page.out, c.t.dir.read("PRINTER.TXT"));
  }
}

}  // namespace
}  // namespace vonk::test
