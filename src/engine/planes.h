// Where things stand in a grid, as bit masks: one mask per row, bit k for
// column 2k, of the cells in use that are free (empty or open) and of those
// holding a given character code. Made once for a grid and kept up to date
// by the letters the engine writes into it, so that the words of one hiding
// run do not each look at the whole grid again.
//
// A change made to the grid by anything else is found by comparing the grid
// with the copy kept here; the masks are then made again. So the masks
// always describe the grid they are asked about, whoever changed it.
#pragma once
#include <cstdint>

#include "engine/grid.h"

namespace vonk {

class GridPlanes {
 public:
  // Rows 1 .. gridRows are the grid's; the rows after them, up to kRows - 1,
  // are 0, so that a walk from every start row of a block of eight may be
  // followed to its last letter.
  static constexpr int kRows = kGridRows + 8;
  // Codes with a mask of their own at one time; a word has fewer distinct
  // letters than this.
  static constexpr int kSlots = 64;

  // Describe g from now on: nothing is done if the masks still describe it.
  void sync(const PuzzleGrid& g);

  // The masks of these codes (0 .. 255), made where missing. Each code's
  // slot is written to slots[j]. At most 24 codes.
  void slotsOf(const std::uint8_t* codes, int count, std::uint8_t* slots);

  // The engine wrote a letter of a word it placed into cell (row, column)
  // of the grid last synced: code, whose mask is slot's. The cell held
  // that code already, or was free.
  void place(int row, int column, std::int16_t code, int slot) {
    std::int16_t& seen = seen_[row][column];
    const std::int16_t old = seen;
    const int k = column / 2;
    const std::uint32_t bit = std::uint32_t{1} << k;
    seen = code;
    cells_[row][k] = code;
    same_[slot][row] |= bit;
    if (old != code) {
      if (!isFree(code)) free_[row] &= ~bit;
      // An empty or open cell with a mask of its own (a word with such a
      // code) no longer holds that code.
      if (slotOfCode_[static_cast<std::uint8_t>(old)]) same_[slotOfCode_[static_cast<std::uint8_t>(old)] - 1][row] &= ~bit;
    }
  }

  int rows() const { return rows_; }
  int columns() const { return columns_; }  // letters a row
  // Bits 1 .. columns().
  std::uint32_t inUse() const { return ((std::uint32_t{1} << (columns_ + 1)) - 1) & ~std::uint32_t{1}; }
  const std::uint32_t* free() const { return free_; }
  const std::uint32_t* holding(int slot) const { return same_[slot]; }

 private:
  static bool isFree(std::int16_t cell) { return cell == kEmptyCell || cell == kOpenCell; }
  void build(const PuzzleGrid& g);
  void makeSlot(int slot, std::uint8_t code);

  bool valid_ = false;
  int rows_ = 0;
  int lastColumn_ = 0;
  int columns_ = 0;
  PuzzleGrid::Layer seen_{};  // the grid as the masks describe it

  // The cells in use, cell k of a row for column 2k; column 0 and the
  // columns past the last in use hold -1, which is no character code, no
  // empty and no open cell, so that they match nothing.
  static constexpr int kLanes = 24;
  static_assert(kLanes > kGridColumns / 2);
  alignas(16) std::int16_t cells_[kGridRows + 1][kLanes]{};

  std::uint32_t free_[kRows]{};
  int slots_ = 0;
  std::uint8_t slotOfCode_[256]{};  // slot + 1, 0 for none
  std::int16_t codeOfSlot_[kSlots]{};
  std::uint32_t same_[kSlots][kRows]{};
};

}  // namespace vonk
