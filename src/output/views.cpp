#include "output/views.h"

#include "core/layout.h"

namespace vonk {

namespace {

// Text written on the rows as the text screen writes it: from a row and
// column on, a bell rings rather than standing in a cell, and the text goes
// on at the start of the next row after column 80.
struct Rows {
  std::vector<std::string> rows;
  Rows() : rows(layout::kPuzzleBottom, std::string(kColumns, ' ')) {}
  void write(int row, int column, std::string_view text) {
    for (char ch : text) {
      if (ch == '\a') continue;
      if (column > kColumns) {
        ++row;
        column = 1;
      }
      if (row >= 1 && row <= layout::kPuzzleBottom) rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = ch;
      ++column;
    }
  }
};

}  // namespace

std::vector<std::string> puzzleScreenRows(const Puzzle& p, const ScreenPlaces& places, bool solution) {
  Rows r;
  r.write(layout::kListTitleRow, layout::kListTitleColumn + places.titleShift, places.listName);
  // Every entry that stayed in the puzzle takes the next line of the list,
  // 15 to a column: a word left out gave its line to the next.
  const bool plain = solution || p.options.form == ListForm::Listed;
  int line = 0;
  for (const PuzzleEntry& e : p.entries) {
    if (e.outcome == PuzzleEntry::Outcome::LeftOut) continue;
    const layout::ListPlace at = layout::listLine(line, places.listShift);
    r.write(at.row, at.column, plain ? e.listed : e.shown);
    ++line;
  }
  const PuzzleGrid& g = p.grid;
  const PuzzleGrid::Layer& layer = solution ? g.solutionGrid : g.letterGrid;
  for (int row = 1; row <= g.gridRows; ++row)
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      const char ch = static_cast<char>(layer[row][c]);
      r.write(row + g.screenRowOffset, c + g.screenColumnOffset, std::string_view(&ch, 1));
    }
  return r.rows;
}

std::vector<std::string> layerRows(const PuzzleGrid& grid, const PuzzleGrid::Layer& layer) {
  std::vector<std::string> rows;
  for (int r = 1; r <= grid.gridRows; ++r) {
    std::string row;
    for (int c = 2; c <= grid.gridLastColumn; c += 2) {
      const int code = layer[r][c];
      row.push_back(code == 0 ? ' ' : static_cast<char>(code));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace vonk
