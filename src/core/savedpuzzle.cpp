/*
 * Turns the puzzle screen into the lines of a saved file and cuts the grid columns back out of
 * such a line. The screen overload only collects the rows; the other one alone decides the layout.
 */
#include "core/savedpuzzle.h"

namespace vonk::savedpuzzle {

namespace {

// The printed page carries the same sentences one column further right.
constexpr const char* kMayRun = "                     THE WORDS HIDDEN IN THIS GRID MAY RUN:";
constexpr const char* kForward = "        HORIZONTALLY FROM LEFT TO RIGHT AND VERTICALLY FROM TOP TO BOTTOM";
constexpr const char* kBackward = "        HORIZONTALLY FROM RIGHT TO LEFT AND VERTICALLY FROM BOTTOM TO TOP";
constexpr const char* kDiagonal = "        DIAGONALLY IN ALL DIRECTIONS.";
constexpr const char* kScrambled = "         [ONLY IN THE WORD LIST ARE SOME OR ALL OF THE WORDS SCRAMBLED.]";

}  // namespace

std::vector<std::string> lines(const TextScreen& screen, int directionChoice, bool scrambled) {
  std::vector<std::string> rows;
  for (int row = layout::kPuzzleTop; row <= layout::kPuzzleBottom; ++row) rows.push_back(screen.rowText(row, 1, kColumns));
  return lines(rows, directionChoice, scrambled);
}

std::vector<std::string> lines(const std::vector<std::string>& screenRows, int directionChoice, bool scrambled) {
  std::vector<std::string> out = {kHeading};
  while (static_cast<int>(out.size()) < kFirstScreenLine - 1) out.emplace_back();
  for (const std::string& row : screenRows) out.push_back(row.substr(0, kRowLength));
  out.insert(out.end(), {"", "", kMayRun, "", kForward, ""});
  // Choice 2 adds the backward sentence, 3 adds backward and diagonal; any other value leaves the
  // forward one alone.
  if (directionChoice == 2 || directionChoice == 3) out.insert(out.end(), {kBackward, ""});
  if (directionChoice == 3) out.emplace_back(kDiagonal);
  if (scrambled) out.insert(out.end(), {"", kScrambled});
  return out;
}

std::string_view gridPart(std::string_view line) {
  const std::size_t first = layout::kGridAreaFirst - 1;
  // The size test keeps substr from throwing on a short line: 40 characters give the 7 from index
  // 33, 33 or fewer an empty view. The result points into the caller's text.
  return line.size() > first ? line.substr(first, kGridColumns) : std::string_view();
}

}  // namespace vonk::savedpuzzle
