// vonk make on a hand-edited list item longer than a list word: the grid
// holds the word as the list shows it, and no letter more.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using nlohmann::json;

TEST(Hostile, AnItemLongerThanAListWordIsHiddenAsTheListShowsIt) {
  TempDir d;
  d.write("DIRECTRI.TXT", "LONG\r\n");
  // Written by hand: the program itself writes no item longer than 15.
  std::string file = "\"VERYLONGWORDTHATGOESON\"\r\n\"CAT\"\r\n";
  for (int i = 0; i < 28; ++i) file += "\"\"\r\n";
  d.write("LONG.WHL", file);
  for (const char* grid : {"full", "reduced"}) {
    const Ran r = runVonk({"make", "LONG", "--seed", "3", "--format", "json", "--solution", "--grid", grid}, d.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const json p = validJson(r.out)["puzzles"][0];
    EXPECT_EQ(p["words"][0]["word"], "VERYLONGWORDTHA");
    std::size_t letters = 0;
    for (const auto& row : p["solution"]) {
      const std::string s = row.get<std::string>();
      letters += static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return c != ' ' && c != '.'; }));
    }
    EXPECT_EQ(letters, 15u + 3u) << grid;
  }
}

}  // namespace
}  // namespace vonk::test
