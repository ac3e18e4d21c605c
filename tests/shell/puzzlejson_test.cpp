#include "shell/puzzlejson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "shell/jsonschema.h"

namespace vonk::shell {
namespace {

PuzzleRecord record(std::int64_t hundredths) {
  PuzzleRecord r;
  r.seed = Seed{hundredths};
  r.rows = {"CAT\x82", " AB "};
  r.solutionRows = {"CAT.", " .. "};
  r.words = {{"CAT", "C__", true, {1, 2, 1}}, {"CAF\x82", "C___", true, {1, 8, 3}}, {"ZEBRA", "Z____", false, {}}};
  r.repeats = {{"AT", {1, 4, 1}, true}, {"CAT", {2, 2, 2}, false}};
  return r;
}

TEST(Json, TheDocumentHoldsTheOptionsAndEachPuzzle) {
  MakeOptions o;
  o.list = "ANIMALS";
  o.grid = GridKind::Reduced;
  o.half = 2;
  o.listingOption = 2;
  o.count = 2;
  JsonWriter w(o);
  std::string text = w.begin();
  text += w.puzzle(record(100));
  text += w.puzzle(record(4529637));
  text += w.end();
  const auto doc = test::validJson(text);

  EXPECT_EQ(doc["version"], kJsonVersion);
  EXPECT_EQ(text.rfind("{\"version\":1,", 0), 0u) << "the version comes first";
  EXPECT_EQ(doc["options"]["list"], "ANIMALS");
  EXPECT_EQ(doc["options"]["grid"], "reduced");
  EXPECT_EQ(doc["options"]["half"], 2);
  EXPECT_EQ(doc["options"]["words"], "letters");
  EXPECT_EQ(doc["options"]["repeats"], "removed");
  ASSERT_EQ(doc["puzzles"].size(), 2u);

  const auto& p = doc["puzzles"][0];
  EXPECT_TRUE(p["seed"].is_number_integer());
  EXPECT_EQ(p["seed"], 1);
  EXPECT_EQ(doc["puzzles"][1]["seed"].dump(), "45296.37");
  EXPECT_EQ(p["grid"][0], "CAT\xC3\xA9");  // code 130 as UTF-8
  EXPECT_FALSE(p.contains("solution"));
  const auto& cat = p["words"][0];
  EXPECT_EQ(cat["word"], "CAT");
  EXPECT_EQ(cat["shown"], "C__");
  EXPECT_EQ(cat["placed"], true);
  EXPECT_EQ(cat["row"], 1);
  EXPECT_EQ(cat["column"], 1);  // letter columns, not screen columns
  EXPECT_EQ(cat["direction"], "right");
  EXPECT_EQ(p["words"][1]["column"], 4);
  EXPECT_EQ(p["words"][1]["direction"], "left");
  EXPECT_FALSE(p["words"][2].contains("row"));
  EXPECT_EQ(p["notPlaced"], nlohmann::json::array({"ZEBRA"}));
  EXPECT_EQ(p["repeats"][0]["word"], "AT");
  EXPECT_EQ(p["repeats"][0]["column"], 2);
  EXPECT_EQ(p["repeats"][0]["hiddenLettersOnly"], true);
  EXPECT_EQ(p["repeats"][1]["hiddenLettersOnly"], false);
}

TEST(Json, SolutionRowsOnlyWhenAsked) {
  MakeOptions o;
  o.solution = true;
  JsonWriter w(o);
  const auto doc = test::validJson(w.begin() + w.puzzle(record(0)) + w.end());
  EXPECT_EQ(doc["puzzles"][0]["solution"][1], " .. ");
  const char* names[] = {"right", "down", "left", "up", "down-right", "down-left", "up-left", "up-right"};
  for (int d = 1; d <= 8; ++d) EXPECT_STREQ(directionName(d), names[d - 1]);
}

}  // namespace
}  // namespace vonk::shell

namespace vonk::shell {
namespace {

// Each puzzle is written straight into text: it must be the library's own
// compact form of the same values, escapes and key order included.
TEST(Json, EachPuzzleIsTheCompactFormOfItsValues) {
  for (const bool solution : {false, true}) {
    MakeOptions o;
    o.solution = solution;
    JsonWriter w(o);
    PuzzleRecord r = record(4529637);
    r.words.push_back({"BACK\\SLASH", "SLASH\\BACK", false, {}});
    r.words.push_back({std::string("NUL\0TAB\tDEL\x7F", 12), "\x01\x1F", true, {22, 46, 8}});
    r.repeats.push_back({"A\\B", {3, 6, 5}, false});
    w.puzzle(r);  // the second puzzle starts with its separator
    std::string text = w.puzzle(r);
    ASSERT_EQ(text.substr(0, 2), ",\n");
    text.erase(0, 2);
    EXPECT_EQ(nlohmann::json::parse(text).dump(), text);
  }
}

}  // namespace
}  // namespace vonk::shell
