/*
 * Turns a grid's letter codes into one 32-bit mask per row, with bit k standing for column 2k. A
 * sync compares the grid with the kept copy and rebuilds only on a difference, which refreshes the
 * packed cells and the free masks and drops the per-code masks. Those are made later, from the
 * packed cells, when slotsOf first meets a code. So sync has to come before slotsOf, and slot
 * numbers obtained before a rebuild no longer count. The vector and the plain branches give the
 * same masks.
 */
#include "engine/planes.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vonk {

namespace {

constexpr std::int16_t kNoCell = -1;

}  // namespace

// The row counts are compared before the memory, so rows_ is a valid length for both grids.
// Letters reported through place are already in seen_ and cause no rebuild.
void GridPlanes::sync(const PuzzleGrid& g) {
  // The engine reads no row past gridRows.
  if (valid_ && rows_ == g.gridRows && lastColumn_ == g.gridLastColumn &&
      std::memcmp(&seen_[1], &g.letterGrid[1], sizeof seen_[0] * static_cast<std::size_t>(rows_)) == 0)
    return;
  build(g);
}

void GridPlanes::build(const PuzzleGrid& g) {
  seen_ = g.letterGrid;
  rows_ = g.gridRows;
  lastColumn_ = g.gridLastColumn;
  columns_ = lastColumn_ / 2;
  // Row 0 and the rows past rows_ are not written below, so this is what clears bits left by a
  // taller grid.
  std::memset(free_, 0, sizeof free_);
#if defined(__SSE2__)
  // Lane k of the three vectors of a row: column 2k is in use.
  alignas(16) std::int16_t keep[kLanes];
  for (int k = 0; k < kLanes; ++k) keep[k] = k >= 1 && k <= columns_ ? -1 : 0;
  const auto* keeps = reinterpret_cast<const __m128i*>(keep);
  const __m128i none = _mm_set1_epi16(kNoCell);
  const __m128i empty = _mm_set1_epi16(kEmptyCell);
  const __m128i open = _mm_set1_epi16(kOpenCell);
  // The even-indexed codes of eight, sign-extended to 32 bits.
  auto evens = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
  for (int r = 1; r <= rows_; ++r) {
    const std::int16_t* row = g.letterGrid[r].data();
    auto load = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i)); };
    // Columns 0 .. 46: codes 0, 2, ..., 38 from five loads, 40 .. 46 from
    // one that ends at the row's last code.
    __m128i lane[3] = {_mm_packs_epi32(evens(load(0)), evens(load(8))),
                       _mm_packs_epi32(evens(load(16)), evens(load(24))),
                       _mm_packs_epi32(evens(load(32)), evens(_mm_srli_si128(load(39), 2)))};
    // A row of 24 cells is 48 bytes, exactly three vectors, so every row starts on a 16-byte
    // boundary as the aligned stores need.
    auto* out = reinterpret_cast<__m128i*>(cells_[r]);
    __m128i isFree[3];
    for (int i = 0; i < 3; ++i) {
      const __m128i k = _mm_load_si128(keeps + i);
      // Picks the grid's code where the lane is in use and -1 elsewhere, without a branch.
      lane[i] = _mm_or_si128(_mm_and_si128(k, lane[i]), _mm_andnot_si128(k, none));
      _mm_store_si128(out + i, lane[i]);
      isFree[i] = _mm_or_si128(_mm_cmpeq_epi16(lane[i], empty), _mm_cmpeq_epi16(lane[i], open));
    }
    // Packing shrinks each lane's all-ones or zero to one byte, and movemask takes one bit per
    // byte: lanes 0 to 15 give the low half, 16 to 23 the bits above. A free cell in column 6 is
    // lane 3 and sets bit 3, value 8.
    free_[r] = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(isFree[0], isFree[1]))) |
               static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(isFree[2], _mm_setzero_si128()))) << 16;
  }
#else
  for (int r = 1; r <= rows_; ++r) {
    std::uint32_t free = 0;
    for (int k = 0; k < kLanes; ++k) {
      const std::int16_t cell = k >= 1 && k <= columns_ ? g.letterGrid[r][2 * k] : kNoCell;
      cells_[r][k] = cell;
      free |= static_cast<std::uint32_t>(isFree(cell)) << k;
    }
    free_[r] = free;
  }
#endif
  // The codes' masks are made again as they are asked for.
  std::memset(slotOfCode_, 0, sizeof slotOfCode_);
  slots_ = 0;
  valid_ = true;
}

void GridPlanes::makeSlot(int slot, std::uint8_t code) {
  codeOfSlot_[slot] = code;
  slotOfCode_[code] = static_cast<std::uint8_t>(slot + 1);
  std::uint32_t* same = same_[slot];
  same[0] = 0;
#if defined(__SSE2__)
  const __m128i x = _mm_set1_epi16(static_cast<short>(code));
  const __m128i zero = _mm_setzero_si128();
  for (int r = 1; r <= rows_; ++r) {
    const auto* row = reinterpret_cast<const __m128i*>(cells_[r]);
    const __m128i a = _mm_cmpeq_epi16(_mm_load_si128(row), x);
    const __m128i b = _mm_cmpeq_epi16(_mm_load_si128(row + 1), x);
    const __m128i c = _mm_cmpeq_epi16(_mm_load_si128(row + 2), x);
    same[r] = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b))) |
              static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(c, zero))) << 16;
  }
#else
  for (int r = 1; r <= rows_; ++r) {
    std::uint32_t m = 0;
    for (int k = 0; k < kLanes; ++k) m |= static_cast<std::uint32_t>(cells_[r][k] == code) << k;
    same[r] = m;
  }
#endif
  // A slot is reused after a wipe, so rows past the grid may still hold another code's bits.
  for (int r = rows_ + 1; r < kRows; ++r) same[r] = 0;
}

// A wipe also voids the slots already written for this word, so the loop starts over; j = -1
// becomes 0 through the increment. With 63 slots taken and two new codes, the first gets slot 63,
// the second finds all 64 full, and after the wipe they get slots 0 and 1. With at most 24 codes
// the second pass cannot fill up again.
void GridPlanes::slotsOf(const std::uint8_t* codes, int count, std::uint8_t* slots) {
  for (int j = 0; j < count; ++j) {
    if (slotOfCode_[codes[j]] == 0) {
      if (slots_ == kSlots) {
        // Full: start again with this word's codes.
        std::memset(slotOfCode_, 0, sizeof slotOfCode_);
        slots_ = 0;
        j = -1;
        continue;
      }
      makeSlot(slots_++, codes[j]);
    }
    slots[j] = static_cast<std::uint8_t>(slotOfCode_[codes[j]] - 1);
  }
}

}  // namespace vonk
