#include "puzzle/startcells.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vonk {

void StartCells::reset(const PuzzleGrid& g, const std::int16_t* letters, int length) {
  grid_ = &g;
  length_ = length;
  rows_ = g.gridRows;
  columns_ = g.gridLastColumn / 2;
  inUse_ = ((std::uint32_t{1} << (columns_ + 1)) - 1) & ~std::uint32_t{1};
  known_ = 0;
  empty_ = 0;
  planes_ = 0;
  slots_ = 0;
  // A word that fits no row and no column fits nowhere: its letters are not
  // needed (every direction comes out empty before they are read).
  if (length_ > columns_ && length_ > rows_) return;

  std::uint8_t slotByCode[256];
  std::memset(slotByCode, 0xFF, sizeof slotByCode);
  for (int j = 0; j < length_; ++j) {
    // Letters are character codes 0 .. 255.
    auto code = static_cast<std::uint8_t>(letters[j]);
    if (slotByCode[code] == 0xFF) {
      slotByCode[code] = static_cast<std::uint8_t>(slots_);
      slotCode_[slots_++] = letters[j];
    }
    slotOf_[j] = slotByCode[code];
  }

#if defined(__SSE2__)
  // A byte that stands for every code outside 0 .. 255: not a letter of the
  // word (there are at most kMaxWalk), not empty (0), not open (46).
  int stranger = 1;
  while (stranger == kOpenCell || slotByCode[stranger] != 0xFF) ++stranger;
  const __m128i strangerWords = _mm_set1_epi16(static_cast<short>(stranger));
  const __m128i highByte = _mm_set1_epi16(static_cast<short>(0xFF00));
  const __m128i zero = _mm_setzero_si128();
  // The even-indexed 16-bit codes of v, sign-extended to 32 bits.
  auto evens = [](__m128i v) { return _mm_srai_epi32(_mm_slli_epi32(v, 16), 16); };
  auto bytesOnly = [&](__m128i w) {
    __m128i isByte = _mm_cmpeq_epi16(_mm_and_si128(w, highByte), zero);
    return _mm_or_si128(_mm_and_si128(isByte, w), _mm_andnot_si128(isByte, strangerWords));
  };
  auto* rowBytes = reinterpret_cast<__m128i*>(bytes_);
  for (int r = 1; r <= rows_; ++r) {
    // Columns 0 .. 46 of the row: codes 0, 2, ..., 38 from five loads, and
    // 40 .. 46 from a load that ends at the row's last code.
    const std::int16_t* p = g.letterGrid[r].data();
    auto load = [&](int i) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)); };
    __m128i tail = _mm_srli_si128(load(39), 2);
    __m128i w0 = bytesOnly(_mm_packs_epi32(evens(load(0)), evens(load(8))));
    __m128i w1 = bytesOnly(_mm_packs_epi32(evens(load(16)), evens(load(24))));
    __m128i w2 = bytesOnly(_mm_packs_epi32(evens(load(32)), evens(tail)));
    _mm_store_si128(rowBytes + 2 * r, _mm_packus_epi16(w0, w1));
    _mm_store_si128(rowBytes + 2 * r + 1, _mm_packus_epi16(w2, zero));
  }
  auto matches = [&](int r, int code) {
    __m128i x = _mm_set1_epi8(static_cast<char>(code));
    auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(rowBytes[2 * r], x)));
    auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(rowBytes[2 * r + 1], x)));
    return low | high << 16;
  };
  for (int r = 1; r <= rows_; ++r) free_[r] = (matches(r, kEmptyCell) | matches(r, kOpenCell)) & inUse_;
#else
  for (int r = 1; r <= rows_; ++r) {
    std::uint32_t m = 0;
    for (int k = 1; k <= columns_; ++k) {
      std::int16_t v = g.letterGrid[r][2 * k];
      m |= static_cast<std::uint32_t>(v == kEmptyCell || v == kOpenCell) << k;
    }
    free_[r] = m;
  }
#endif
}

void StartCells::makePlane(int slot) {
  const int code = slotCode_[slot];
  std::uint32_t* same = same_[slot];
  std::uint32_t* fits = fits_[slot];
#if defined(__SSE2__)
  const auto* rowBytes = reinterpret_cast<const __m128i*>(bytes_);
  const __m128i x = _mm_set1_epi8(static_cast<char>(code));
  for (int r = 1; r <= rows_; ++r) {
    auto low = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(rowBytes[2 * r], x)));
    auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(rowBytes[2 * r + 1], x)));
    same[r] = (low | high << 16) & inUse_;
    fits[r] = same[r] | free_[r];
  }
  for (int r = rows_ + 1; r < kPlaneRows; ++r) fits[r] = 0;
#else
  for (int r = 1; r <= rows_; ++r) {
    std::uint32_t m = 0;
    for (int k = 1; k <= columns_; ++k) m |= static_cast<std::uint32_t>(grid_->letterGrid[r][2 * k] == code) << k;
    same[r] = m;
    fits[r] = m | free_[r];
  }
  for (int r = rows_ + 1; r < kPlaneRows; ++r) fits[r] = 0;
#endif
  planes_ |= std::uint32_t{1} << slot;
}

// The start cells (after edge handling) of one kind of walk: RowStep 0 or 1,
// Shift the column step in letters (-1, 0, 1). Start row r' runs from 1 to
// the last row from which the walk stays inside; start column k accepts when
// every cell k + Shift * j of rows r' + RowStep * j may take letter j, and
// fewer than three of them already hold it. True when some start cell does;
// out then holds the accepted cells by drawn row.
//
// First the cells that may take every letter, all start rows at once and
// letter by letter, stopping when none is left (on a crowded grid after a
// few letters; the planes of the letters not reached are never made); then
// the count of letters already there, only for the start cells left.
template <int RowStep, int Shift>
bool StartCells::combine(bool backwards, std::uint32_t* out) {
  const int n = length_;
  const int lastStart = RowStep ? rows_ + 1 - n : rows_;
  // Start rows 1 .. 24 at 0 .. 23; the rows past lastStart start empty.
  alignas(16) std::uint32_t all[24];
  for (int i = 0; i < 24; ++i) all[i] = i < lastStart ? inUse_ : 0;
  auto planeOf = [&](int j) {
    const int slot = slotOf_[backwards ? n - 1 - j : j];
    if (!((planes_ >> slot) & 1)) makePlane(slot);
    return slot;
  };
#if defined(__SSE2__)
  auto* blocks = reinterpret_cast<__m128i*>(all);
  __m128i b0 = _mm_load_si128(blocks), b1 = _mm_load_si128(blocks + 1), b2 = _mm_load_si128(blocks + 2),
          b3 = _mm_load_si128(blocks + 3), b4 = _mm_load_si128(blocks + 4), b5 = _mm_load_si128(blocks + 5);
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* f = fits_[planeOf(j)] + 1 + RowStep * j;
    const __m128i count = _mm_cvtsi32_si128(j);
    auto row4 = [&](int i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 4 * i));
      if constexpr (Shift > 0) v = _mm_srl_epi32(v, count);
      if constexpr (Shift < 0) v = _mm_sll_epi32(v, count);
      return v;
    };
    b0 = _mm_and_si128(b0, row4(0));
    b1 = _mm_and_si128(b1, row4(1));
    b2 = _mm_and_si128(b2, row4(2));
    b3 = _mm_and_si128(b3, row4(3));
    b4 = _mm_and_si128(b4, row4(4));
    b5 = _mm_and_si128(b5, row4(5));
    // Cells only drop out as letters are added: none left is final.
    __m128i left = _mm_or_si128(_mm_or_si128(_mm_or_si128(b0, b1), _mm_or_si128(b2, b3)), _mm_or_si128(b4, b5));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(left, _mm_setzero_si128())) == 0xFFFF) return false;
  }
  _mm_store_si128(blocks, b0);
  _mm_store_si128(blocks + 1, b1);
  _mm_store_si128(blocks + 2, b2);
  _mm_store_si128(blocks + 3, b3);
  _mm_store_si128(blocks + 4, b4);
  _mm_store_si128(blocks + 5, b5);
#else
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* f = fits_[planeOf(j)] + 1 + RowStep * j;
    std::uint32_t left = 0;
    for (int i = 0; i < 24; ++i) {
      std::uint32_t v = f[i];
      if constexpr (Shift > 0) v >>= j;
      if constexpr (Shift < 0) v <<= j;
      left |= all[i] &= v;
    }
    if (!left) return false;
  }
#endif
  // At most two letters already there. Every plane is made by now.
  std::uint32_t start[kGridRows + 1];
  std::uint32_t any = 0;
  for (int r = 1; r <= lastStart; ++r) {
    std::uint32_t m = all[r - 1];
    if (m) {
      std::uint32_t once = 0, twice = 0, thrice = 0;
      for (int j = 0; j < n; ++j) {
        std::uint32_t s = same_[slotOf_[backwards ? n - 1 - j : j]][r + RowStep * j];
        if constexpr (Shift > 0) s >>= j;
        if constexpr (Shift < 0) s <<= j;
        thrice |= twice & s;
        twice |= once & s;
        once |= s;
      }
      m &= ~thrice;
    }
    start[r] = m;
    any |= m;
  }
  if (!any) return false;
  // A drawn row below the last start row is moved up by the word's length,
  // to row 1 at the least.
  for (int r = 1; r <= rows_; ++r) {
    int from = r;
    if (RowStep && r > lastStart) from = r - n < 1 ? 1 : r - n;
    out[r] = start[from];
  }
  return true;
}

void StartCells::work(int d) {
  const Direction& dir = kDirections[d];
  // A walk to either side needs a row of at least its length, one that runs
  // down as many rows (then the moved start row always leaves room below).
  bool possible = (dir.columnStep == 0 || length_ <= columns_) && (dir.rowStep == 0 || length_ <= rows_);
  std::uint32_t* out = accepted_[d];
  bool some = false;
  if (possible) {
    if (dir.rowStep == 0) some = combine<0, 1>(dir.backwards, out);
    else if (dir.columnStep == 0) some = combine<1, 0>(dir.backwards, out);
    else if (dir.columnStep > 0) some = combine<1, 1>(dir.backwards, out);
    else some = combine<1, -1>(dir.backwards, out);
  }
  known_ |= std::uint32_t{1} << d;
  if (!some) {
    empty_ |= std::uint32_t{1} << d;
    std::memset(out, 0, sizeof accepted_[d]);
  }
}

}  // namespace vonk
