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

const char* gridName(GridKind g) {
  switch (g) {
    case GridKind::Full: return "full";
    case GridKind::Reduced: return "reduced";
    case GridKind::Shape: return "shape";
    case GridKind::Box: return "box";
  }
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
  if (o.grid == GridKind::Box) {
    opts["rows"] = o.boxRows;
    opts["columns"] = o.boxColumns;
  }
  if (o.grid == GridKind::Reduced) opts["half"] = o.half;
  opts["directions"] = o.directionCount;
  opts["words"] = kForms[o.listingOption >= 1 && o.listingOption <= 4 ? o.listingOption : 1];
  opts["mark"] = o.blankMark;
  opts["count"] = o.count;
  opts["solution"] = o.solution;
  opts["repeats"] = o.allowRepeats ? "allowed" : "removed";
  opts["order"] = o.longestFirst ? "longest" : "list";
  if (!o.message.empty()) opts["message"] = o.message;
  if (o.lowerCase) opts["case"] = "lower";
  if (!o.wordFile.empty()) opts["wordFile"] = o.wordFile;
  opts["keepTrying"] = o.keepTrying;
  // The version first, so that a reader knows the format before the rest.
  return "{\"version\":" + std::to_string(kJsonVersion) + ",\"options\":" + opts.dump() + ",\"puzzles\":[\n";
}

// The document of each puzzle is written straight into its text, as the
// JSON library's compact form writes it (keys in order, no blanks), which a
// thousand puzzles an instant want: the library builds a tree of every
// value first. The options, once a document, still go through it.
namespace {

// A string as the compact form writes it: quotes and backslashes escaped,
// and every control code as its escape.
// A row's cells are small letters one by one, a word's as a word.
void appendString(std::string& out, std::string_view codes, const PuzzleRecord& r, bool word = true) {
  const std::string utf8 = r.letters ? r.letters->utf8(codes, r.small, word) : cp437ToUtf8(codes);
  out += '"';
  for (const char ch : utf8) {
    const auto u = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void appendRows(std::string& out, const std::vector<std::string>& rows, const PuzzleRecord& r) {
  out += '[';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ',';
    appendString(out, rows[i], r, false);
  }
  out += ']';
}

// "column":C,"direction":"D" and, after the caller's keys between them,
// "row":R: the keys of a place in the document's order.
void appendColumnAndDirection(std::string& out, const Position& p) {
  out += "\"column\":";
  out += std::to_string(p.column / 2);
  out += ",\"direction\":\"";
  out += directionName(p.direction);
  out += '"';
}

void appendRow(std::string& out, const Position& p) {
  out += ",\"row\":";
  out += std::to_string(p.row);
}

}  // namespace

std::string JsonWriter::puzzle(const PuzzleRecord& r) {
  std::string out = first_ ? "" : kSeparator;
  first_ = false;
  return out + body(r);
}

std::string JsonWriter::body(const PuzzleRecord& r) const {
  std::string out;
  out.reserve(4096);
  out += "{\"blocked\":[";
  for (std::size_t i = 0; i < r.blocked.size(); ++i) {
    out += i > 0 ? ",{" : "{";
    appendColumnAndDirection(out, r.blocked[i].first);
    appendRow(out, r.blocked[i].first);
    out += ",\"word\":";
    appendString(out, r.blocked[i].word, r);
    out += '}';
  }
  out += "],\"grid\":";
  appendRows(out, r.rows, r);
  out += ",\"notPlaced\":[";
  bool firstNotPlaced = true;
  for (const WordRecord& w : r.words) {
    if (w.placed) continue;
    if (!firstNotPlaced) out += ',';
    firstNotPlaced = false;
    appendString(out, w.entry, r);
  }
  out += "],\"repeats\":[";
  for (std::size_t i = 0; i < r.repeats.size(); ++i) {
    const RepeatRecord& rep = r.repeats[i];
    out += i > 0 ? ",{" : "{";
    appendColumnAndDirection(out, rep.first);
    out += rep.hiddenLettersOnly ? ",\"hiddenLettersOnly\":true" : ",\"hiddenLettersOnly\":false";
    appendRow(out, rep.first);
    out += ",\"word\":";
    appendString(out, rep.word, r);
    out += '}';
  }
  out += "],\"seed\":";
  out += seedValue(r.seed).dump();
  if (options_.solution) {
    out += ",\"solution\":";
    appendRows(out, r.solutionRows, r);
  }
  out += ",\"words\":[";
  for (std::size_t i = 0; i < r.words.size(); ++i) {
    const WordRecord& w = r.words[i];
    out += i > 0 ? ",{" : "{";
    if (w.placed) {
      appendColumnAndDirection(out, w.first);
      out += ",\"placed\":true";
      appendRow(out, w.first);
    } else {
      out += "\"placed\":false";
    }
    out += ",\"shown\":";
    appendString(out, w.shown, r);
    out += ",\"word\":";
    appendString(out, w.entry, r);
    out += '}';
  }
  out += "]}";
  return out;
}

std::string JsonWriter::end() const { return "\n]}\n"; }

}  // namespace vonk::shell
