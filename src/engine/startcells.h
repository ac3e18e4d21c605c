// Which start cells a word's tries would accept, worked out for the whole
// grid at once: for each direction one bit mask per drawn row, bit k for the
// drawn column 2k. The edge tests, the move up at the bottom edge and the
// limit of two letters already there are folded in, so that the try at a
// drawn (row, column) fits exactly when its bit is set.
//
// The engine builds this for every word from the masks of the grid
// (planes.h): each try is then one look-up, and a direction (or a whole
// word) with no accepted cell needs no tries at all, only the draws they
// would have made.
#pragma once
#include <cstdint>

#include "engine/grid.h"
#include "engine/plainrules.h"
#include "engine/planes.h"

namespace vonk {

// The directions are those of the plain rules (plainrules.h): how each
// walks the grid from its start cell, and which read backwards. The edge
// tests below follow the column step (a walk to the right is rejected at
// the right edge, one to the left at the left edge); a walk that runs down
// is moved up at the bottom edge.
using plain::Direction;
using plain::kDirections;

// Longer than the grid is wide or deep: a walk that passes the edge tests
// never has more cells than this.
inline constexpr int kMaxWalk = 24;
static_assert(kMaxWalk > kGridRows && kMaxWalk > kGridColumns / 2);

class StartCells {
 public:
  // A word of `length` letters, their character codes in reading order,
  // in the grid that planes describe (the letters of a word longer than the
  // grid is wide and deep are not read: it fits nowhere). Nothing is worked
  // out yet: each direction is worked out the first time it is asked about.
  // The grid must stay as it is while this is in use.
  void reset(GridPlanes& planes, const std::uint8_t* codes, int length);

  // Bit k of entry r (r = 1 .. gridRows): the try that draws row r and
  // column 2k fits in direction d (1 .. 8). Only for a direction with some
  // start cell (!noneIn(d)).
  const std::uint32_t* accepted(int d) {
    if (!((known_ >> d) & 1)) work(d);
    return accepted_[d];
  }
  // Bit r: entry r of accepted(d) is not 0.
  std::uint32_t rowsAccepting(int d) {
    accepted(d);
    return rowsAccepting_[d];
  }
  // No try fits in direction d.
  bool noneIn(int d) {
    accepted(d);
    return (empty_ >> d) & 1;
  }
  // Directions 1 .. count have all been asked about, and no try fits in any
  // of them. (A direction is worked out only once it is drawn: a word that
  // finds its place soon needs few of them.)
  bool knownNoneInFirst(int count) const {
    const std::uint32_t all = ((std::uint32_t{1} << (count + 1)) - 1) & ~std::uint32_t{1};
    return (known_ & empty_ & all) == all;
  }

  // The planes slot of letter j (in reading order) of a word that fits somewhere.
  int slotOf(int j) const { return slotOf_[j]; }

  // Whether the start cells are worked out eight rows at a time where the
  // processor can (the default); false, four at a time. Returns the
  // setting before. For comparing the two.
  static bool useWideVectors(bool wide);

 private:
  void work(int d);
  template <int RowStep, int Shift>
  bool combine(int d, bool backwards);
  template <int RowStep, int Shift, int Blocks>
  bool startCells(bool backwards, int lastStart, std::uint32_t* out, std::uint32_t& rows) const;
  template <int RowStep, int Shift, int Blocks>
  bool startCellsWide(bool backwards, int lastStart, std::uint32_t* out, std::uint32_t& rows) const;

  const GridPlanes* planes_ = nullptr;
  int length_ = 0;
  int rows_ = 0;
  int columns_ = 0;          // letters a row
  std::uint32_t known_ = 0;  // bit d: direction d worked out
  std::uint32_t empty_ = 0;  // bit d: ... and no try fits

  // Letter j of the word is the code of planes slot slotOf_[j].
  std::uint8_t slotOf_[kMaxWalk];

  // Entries 1 .. gridRows; the blocks of start rows may reach entry 24.
  std::uint32_t accepted_[9][kGridRows + 6];  // [0] unused
  std::uint32_t rowsAccepting_[9];
};

}  // namespace vonk
