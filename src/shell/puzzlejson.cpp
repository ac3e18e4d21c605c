/*
 * Builds the JSON document as strings that are valid only when joined in order. begin() writes the
 * options and leaves the puzzles array open, puzzle() returns one element with its own separator,
 * and end() closes both brackets. The flag first_ is the only state that changes between calls, so
 * a writer serves one document.
 */
#include "shell/puzzlejson.h"

#include <nlohmann/json.hpp>

#include "console/cp437.h"

namespace vonk::shell {

namespace {

using nlohmann::json;

// Whole seconds become an integer: 1200 hundredths give 12, while 1250 takes the value of
// seconds().
json seedValue(const Seed& s) {
  if (s.hundredths % 100 == 0) return json(s.hundredths / 100);
  return json(s.seconds());
}

json text(const std::string& codes) { return json(cp437ToUtf8(codes)); }

json rowsOf(const std::vector<std::string>& rows) {
  json out = json::array();
  for (const std::string& r : rows) out.push_back(text(r));
  return out;
}

// Cells as the puzzle shows them: rows from 1, letter columns from 1.
void place(json& j, const Position& p) {
  j["row"] = p.row;
  // Halving turns grid column 2 into letter column 1, and 10 into 5.
  j["column"] = p.column / 2;
  j["direction"] = directionName(p.direction);
}

const char* gridName(GridKind g) {
  switch (g) {
    case GridKind::Full: return "full";
    case GridKind::Reduced: return "reduced";
    case GridKind::Shape: return "shape";
  }
  // Reached when no case matches, so the option still gets a name.
  return "full";
}

}  // namespace

const char* directionName(int direction) {
  static constexpr const char* kNames[] = {"",           "right",     "down",    "left",    "up",
                                           "down-right", "down-left", "up-left", "up-right"};
  // Entry 0 is a filler so that the direction is the index; numbers outside 1 to 8 give "".
  return direction >= 1 && direction <= 8 ? kNames[direction] : "";
}

std::string JsonWriter::begin() const {
  static constexpr const char* kForms[] = {"", "listed", "letters", "blanks", "scrambled"};
  const MakeOptions& o = options_;
  json opts;
  opts["list"] = o.list;
  opts["path"] = o.path;
  opts["grid"] = gridName(o.grid);
  if (o.grid == GridKind::Shape) opts["shape"] = o.shapeFile;
  if (o.grid == GridKind::Reduced) opts["half"] = o.half;
  opts["directions"] = o.directionCount;
  // A number outside 1 to 4 is written as "listed".
  opts["words"] = kForms[o.listingOption >= 1 && o.listingOption <= 4 ? o.listingOption : 1];
  opts["mark"] = o.blankMark;
  opts["count"] = o.count;
  opts["solution"] = o.solution;
  opts["repeats"] = o.allowRepeats ? "allowed" : "removed";
  return "{\"options\":" + opts.dump() + ",\"puzzles\":[\n";
}

std::string JsonWriter::puzzle(const PuzzleRecord& r) {
  json p;
  p["seed"] = seedValue(r.seed);
  p["grid"] = rowsOf(r.rows);
  if (options_.solution) p["solution"] = rowsOf(r.solutionRows);
  json words = json::array();
  json notPlaced = json::array();
  for (const WordRecord& w : r.words) {
    json j;
    j["word"] = text(w.entry);
    j["shown"] = text(w.shown);
    j["placed"] = w.placed;
    // A word that was not placed has no position keys, and its entry appears a second time under
    // notPlaced.
    if (w.placed) place(j, w.first);
    else notPlaced.push_back(text(w.entry));
    words.push_back(std::move(j));
  }
  p["words"] = std::move(words);
  p["notPlaced"] = std::move(notPlaced);
  json repeats = json::array();
  for (const RepeatRecord& rep : r.repeats) {
    json j;
    j["word"] = text(rep.word);
    place(j, rep.first);
    j["hiddenLettersOnly"] = rep.hiddenLettersOnly;
    repeats.push_back(std::move(j));
  }
  p["repeats"] = std::move(repeats);
  // The comma goes before an element, since no call knows whether another puzzle follows.
  std::string out = first_ ? "" : ",\n";
  first_ = false;
  return out + p.dump();
}

std::string JsonWriter::end() const { return "\n]}\n"; }

}  // namespace vonk::shell
