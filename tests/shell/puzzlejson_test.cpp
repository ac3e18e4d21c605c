/*
 * Checks the JSON that vonk writes for its puzzles, from hand-made records to finished text. A
 * JsonWriter is built on the options, and its begin, one puzzle call a record, and end give the
 * pieces that joined make a document. The writer remembers whether a puzzle came before, as the
 * second starts with a separator. The tests read the text back for its values, compare it with the
 * library's own form, and break copies of it to see that the schema refuses them.
 */
#include "shell/puzzlejson.h"

#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "shell/jsonschema.h"

namespace vonk::shell {
namespace {

// A small puzzle with two placed words, one left out, and a repeat of each kind. The seed is in
// hundredths: 100 is seed 1 and 4529637 is 45296.37. A place is row, screen column and direction,
// and letter columns are half the screen ones: 8 comes out as column 4. The places need not agree
// with the letters in the rows. Other tests index into these lists, so their order matters.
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
  // Looked for in the text itself, because the parsed document keeps its keys sorted and no longer
  // shows which came first.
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
  // Compared as text, so that the two decimals are seen to be written exactly, with no rounding
  // error or zeros behind them.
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
  // ZEBRA has an empty place in the record. It must be left out of the document, not written as
  // row 0.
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
  // The blanks at both ends must stay, or the solution row would no longer line up with its grid
  // row.
  EXPECT_EQ(doc["puzzles"][0]["solution"][1], " .. ");
  const char* names[] = {"right", "down", "left", "up", "down-right", "down-left", "up-left", "up-right"};
  // Directions count from 1 and the array from 0, so direction 5 is names[4], "down-right".
  for (int d = 1; d <= 8; ++d) EXPECT_STREQ(directionName(d), names[d - 1]);
}

}  // namespace
}  // namespace vonk::shell

namespace vonk::shell {
namespace {

// Each puzzle is written straight into text: it must be the library's own
// compact form of the same values, escapes and key order included.
TEST(Json, EachPuzzleIsTheCompactFormOfItsValues) {
  // Run both ways because the solution is a further field, which must take its right place among
  // the others.
  for (const bool solution : {false, true}) {
    MakeOptions o;
    o.solution = solution;
    JsonWriter w(o);
    PuzzleRecord r = record(4529637);
    r.words.push_back({"BACK\\SLASH", "SLASH\\BACK", false, {}});
    // The length 12 is given because the text holds a NUL, at which a plain C string would end.
    // The shown form has control characters, which JSON allows only as escapes.
    r.words.push_back({std::string("NUL\0TAB\tDEL\x7F", 12), "\x01\x1F", true, {22, 46, 8}});
    r.repeats.push_back({"A\\B", {3, 6, 5}, false});
    w.puzzle(r);  // the second puzzle starts with its separator
    std::string text = w.puzzle(r);
    // The separator is checked and then cut off, as a text that starts with a comma does not
    // parse.
    ASSERT_EQ(text.substr(0, 2), ",\n");
    text.erase(0, 2);
    // The library writes an object's keys in alphabetical order and without blanks, so the writer
    // must put a puzzle's fields in that order too. A new field in the wrong place fails here. The
    // whole document could not be compared so, since its version comes first.
    EXPECT_EQ(nlohmann::json::parse(text).dump(), text);
  }
}

}  // namespace
}  // namespace vonk::shell

namespace vonk::shell {
namespace {

using nlohmann::json;

// The schema takes a whole document and refuses each fault of one: a field
// it does not know, a field missing, a value of the wrong type, range or
// set, and the fields that go together.
TEST(JsonSchema, TakesTheDocumentAndRefusesEachFault) {
  // A box grid with the solution and a blocked reading, so that the faults below have all these
  // fields to remove or spoil.
  MakeOptions o;
  o.list = "ANIMALS";
  o.grid = GridKind::Box;
  o.boxRows = 8;
  o.boxColumns = 9;
  o.solution = true;
  JsonWriter w(o);
  PuzzleRecord r = record(4529637);
  r.blocked = {{"TAC", {1, 8, 3}, true}};
  const std::string text = w.begin() + w.puzzle(r) + w.end();
  // The document must pass unchanged first; otherwise a refusal below would not show that the
  // fault was the cause.
  ASSERT_EQ(test::schemaFaults({text}), "");

  struct Fault {
    const char* what;
    std::function<void(json&)> make;
  };
  // The entries rely on the record's order: words[0] is placed and words[2] is not. An entry's
  // index here is also the number of its document in the report.
  const Fault faults[] = {
      {"no version", [](json& d) { d.erase("version"); }},
      {"another version", [](json& d) { d["version"] = 2; }},
      {"a field at the top it does not know", [](json& d) { d["extra"] = true; }},
      {"an option it does not know", [](json& d) { d["options"]["colour"] = "red"; }},
      {"a puzzle field it does not know", [](json& d) { d["puzzles"][0]["title"] = "X"; }},
      {"a word field it does not know", [](json& d) { d["puzzles"][0]["words"][0]["length"] = 3; }},
      {"a direction that is none", [](json& d) { d["puzzles"][0]["words"][0]["direction"] = "north"; }},
      {"a list form that is none", [](json& d) { d["options"]["words"] = "hidden"; }},
      {"an order that is none", [](json& d) { d["options"]["order"] = "shortest"; }},
      {"directions that are none", [](json& d) { d["options"]["directions"] = 6; }},
      {"no options", [](json& d) { d.erase("options"); }},
      {"no keepTrying", [](json& d) { d["options"].erase("keepTrying"); }},
      {"the solution asked and not there", [](json& d) { d["puzzles"][0].erase("solution"); }},
      {"the solution there and not asked", [](json& d) { d["options"]["solution"] = false; }},
      {"a box without its columns", [](json& d) { d["options"].erase("columns"); }},
      {"a box's rows on the full grid", [](json& d) { d["options"]["grid"] = "full"; }},
      {"a box too small", [](json& d) { d["options"]["rows"] = 4; }},
      {"a shaped grid without its shape",
       [](json& d) {
         // The box's rows and columns go as well, so that they cannot be the reason for the
         // refusal.
         d["options"]["grid"] = "shape";
         d["options"].erase("rows");
         d["options"].erase("columns");
       }},
      {"a placed word without its row", [](json& d) { d["puzzles"][0]["words"][0].erase("row"); }},
      {"a word not placed with a place", [](json& d) { d["puzzles"][0]["words"][2]["row"] = 1; }},
      {"a row as text", [](json& d) { d["puzzles"][0]["words"][0]["row"] = "1"; }},
      {"a column outside the grid", [](json& d) { d["puzzles"][0]["words"][0]["column"] = 24; }},
      {"a row of 0", [](json& d) { d["puzzles"][0]["repeats"][0]["row"] = 0; }},
      {"a seed below 0", [](json& d) { d["puzzles"][0]["seed"] = -1; }},
      {"a seed as text", [](json& d) { d["puzzles"][0]["seed"] = "100"; }},
      {"a grid without rows", [](json& d) { d["puzzles"][0]["grid"] = json::array(); }},
      {"a grid row too long", [](json& d) { d["puzzles"][0]["grid"][0] = std::string(24, 'A'); }},
      {"no puzzles", [](json& d) { d["puzzles"] = json::array(); }},
      {"an empty word", [](json& d) { d["puzzles"][0]["words"][0]["word"] = ""; }},
      {"a repeat without hiddenLettersOnly", [](json& d) { d["puzzles"][0]["repeats"][0].erase("hiddenLettersOnly"); }},
      {"a blocked reading without its word", [](json& d) { d["puzzles"][0]["blocked"][0].erase("word"); }},
      {"words not a list", [](json& d) { d["puzzles"][0]["notPlaced"] = "ZEBRA"; }},
  };
  std::vector<std::string> documents;
  for (const Fault& f : faults) {
    // Parsed afresh for each fault, so that a document has its own fault and none of those before
    // it.
    json d = json::parse(text);
    f.make(d);
    documents.push_back(d.dump());
  }
  // All the documents are checked in one call, and the report names those refused. The ".json:" in
  // the text sought keeps the numbers apart: "document-1.json:" is not found in
  // "document-11.json:".
  const std::string found = test::schemaFaults(documents);
  for (std::size_t i = 0; i < documents.size(); ++i)
    EXPECT_NE(found.find("document-" + std::to_string(i) + ".json:"), std::string::npos) << "taken: " << faults[i].what;
}

}  // namespace
}  // namespace vonk::shell
