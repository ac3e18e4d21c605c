#include "engine/startcells.h"

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vonk {

void StartCells::reset(const PuzzleGrid& g, const std::int16_t* letters, int length) {
  length_ = length;
  rows_ = g.gridRows;
  columns_ = g.gridLastColumn / 2;
  inUse_ = ((std::uint32_t{1} << (columns_ + 1)) - 1) & ~std::uint32_t{1};
  known_ = 0;
  empty_ = 0;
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
  // Bytes outside the cells in use (column 0, columns past gridLastColumn)
  // become the stranger too, so that they match nothing.
  alignas(16) std::uint8_t keep[32];
  for (int k = 0; k < 32; ++k) keep[k] = k >= 1 && k <= columns_ ? 0xFF : 0;
  const __m128i strangerBytes = _mm_set1_epi8(static_cast<char>(stranger));
  auto* low = reinterpret_cast<__m128i*>(low_);
  auto* high = reinterpret_cast<__m128i*>(high_);
  const int rows = rows_, slots = slots_;
  // Wide: the row has letters past the first 16 bytes.
  auto build = [&](auto wide) {
    constexpr bool kWide = decltype(wide)::value;
    const __m128i keepLow = _mm_load_si128(reinterpret_cast<const __m128i*>(keep));
    // The same for the second halves of two rows side by side.
    const __m128i keepHigh = _mm_unpacklo_epi64(_mm_load_si128(reinterpret_cast<const __m128i*>(keep + 16)),
                                                _mm_load_si128(reinterpret_cast<const __m128i*>(keep + 16)));
    auto only = [&](__m128i v, __m128i k) { return _mm_or_si128(_mm_and_si128(v, k), _mm_andnot_si128(k, strangerBytes)); };
    // Columns 0 .. 46 of row r: codes 0, 2, ..., 38 from five loads, and
    // 40 .. 46 from a load that ends at the row's last code.
    auto load = [&](int r, int i) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.letterGrid[r].data() + i));
    };
    auto secondHalf = [&](int r) {
      if (r > rows) return strangerWords;
      return bytesOnly(_mm_packs_epi32(evens(load(r, 32)), evens(_mm_srli_si128(load(r, 39), 2))));
    };
    for (int r = 1; r <= rows; ++r) {
      __m128i w0 = bytesOnly(_mm_packs_epi32(evens(load(r, 0)), evens(load(r, 8))));
      __m128i w1 = bytesOnly(_mm_packs_epi32(evens(load(r, 16)), evens(load(r, 24))));
      _mm_store_si128(low + r, only(_mm_packus_epi16(w0, w1), keepLow));
      if constexpr (kWide) {
        if (r % 2 == 1)
          _mm_store_si128(high + r / 2, only(_mm_packus_epi16(secondHalf(r), secondHalf(r + 1)), keepHigh));
      }
    }
    low[rows + 1] = strangerBytes;
    // The planes of every letter. They are made here, well before they are
    // read four rows at a time, so that no read waits for the writes of its
    // rows. Two rows at a time: their second halves are compared at once.
    auto matches = [&](int pair, __m128i x, std::uint32_t& second) {
      auto m = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low[2 * pair + 1], x)));
      auto n = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low[2 * pair + 2], x)));
      if constexpr (kWide) {
        auto h = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high[pair], x)));
        m |= (h & 0xFF) << 16;
        n |= (h >> 8) << 16;
      }
      second = n;
      return m;
    };
    const int pairs = (rows + 1) / 2;
    std::uint32_t free[kGridRows + 2];
    const __m128i empty = _mm_set1_epi8(static_cast<char>(kEmptyCell));
    const __m128i open = _mm_set1_epi8(static_cast<char>(kOpenCell));
    for (int p = 0; p < pairs; ++p) {
      std::uint32_t e, o;
      free[2 * p + 1] = matches(p, empty, e) | matches(p, open, o);
      free[2 * p + 2] = e | o;
    }
    for (int slot = 0; slot < slots; ++slot) {
      const __m128i x = _mm_set1_epi8(static_cast<char>(slotCode_[slot]));
      std::uint32_t* same = same_[slot] + 1;
      std::uint32_t* fits = fits_[slot] + 1;
      const std::uint32_t* f = free + 1;
      for (int p = 0; p < pairs; ++p) {
        std::uint32_t n;
        const std::uint32_t m = matches(p, x, n);
        same[2 * p] = m;
        fits[2 * p] = m | f[2 * p];
        same[2 * p + 1] = n;
        fits[2 * p + 1] = n | f[2 * p + 1];
      }
    }
  };
  if (columns_ < 16) build(std::false_type{});
  else build(std::true_type{});
#else
  for (int r = 1; r <= rows_; ++r) {
    std::uint32_t free = 0;
    for (int k = 1; k <= columns_; ++k) {
      std::int16_t v = g.letterGrid[r][2 * k];
      free |= static_cast<std::uint32_t>(v == kEmptyCell || v == kOpenCell) << k;
    }
    for (int slot = 0; slot < slots_; ++slot) {
      std::uint32_t same = 0;
      for (int k = 1; k <= columns_; ++k)
        same |= static_cast<std::uint32_t>(g.letterGrid[r][2 * k] == slotCode_[slot]) << k;
      same_[slot][r] = same;
      fits_[slot][r] = same | free;
    }
  }
#endif
  for (int slot = 0; slot < slots_; ++slot)
    for (int r = rows_ + 1; r <= rows_ + 3; ++r) fits_[slot][r] = 0;
}

// The start cells in all, in blocks of four start rows, that may take every
// letter of the walk, letter by letter; false as soon as none is left (cells
// only drop out as letters are added).
template <int RowStep, int Shift, int Blocks>
bool StartCells::allLetters(bool backwards, std::uint32_t* all) {
  const int n = length_;
#if defined(__SSE2__)
  auto* blocks = reinterpret_cast<__m128i*>(all);
  __m128i b[Blocks];
  for (int i = 0; i < Blocks; ++i) b[i] = _mm_load_si128(blocks + i);
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* f = fits_[slotOf_[backwards ? n - 1 - j : j]] + 1 + RowStep * j;
    const __m128i count = _mm_cvtsi32_si128(j);
    __m128i left = _mm_setzero_si128();
    for (int i = 0; i < Blocks; ++i) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + 4 * i));
      if constexpr (Shift > 0) v = _mm_srl_epi32(v, count);
      if constexpr (Shift < 0) v = _mm_sll_epi32(v, count);
      b[i] = _mm_and_si128(b[i], v);
      left = _mm_or_si128(left, b[i]);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(left, _mm_setzero_si128())) == 0xFFFF) return false;
  }
  for (int i = 0; i < Blocks; ++i) _mm_store_si128(blocks + i, b[i]);
#else
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* f = fits_[slotOf_[backwards ? n - 1 - j : j]] + 1 + RowStep * j;
    std::uint32_t left = 0;
    for (int i = 0; i < 4 * Blocks; ++i) {
      std::uint32_t v = f[i];
      if constexpr (Shift > 0) v >>= j;
      if constexpr (Shift < 0) v <<= j;
      left |= all[i] &= v;
    }
    if (!left) return false;
  }
#endif
  return true;
}

// The start cells (after edge handling) of one kind of walk: RowStep 0 or 1,
// Shift the column step in letters (-1, 0, 1). Start row r' runs from 1 to
// the last row from which the walk stays inside; start column k accepts when
// every cell k + Shift * j of rows r' + RowStep * j may take letter j, and
// fewer than three of them already hold it. True when some start cell does;
// accepted_[d] then holds the accepted cells by drawn row.
//
// First the cells that may take every letter, all start rows at once; then
// the count of letters already there, only for the start cells left.
template <int RowStep, int Shift>
bool StartCells::combine(int d, bool backwards) {
  std::uint32_t* out = accepted_[d];
  const int n = length_;
  const int lastStart = RowStep ? rows_ + 1 - n : rows_;
  // Start rows 1 .. 4 * blocks at 0 .. 4 * blocks - 1; the rows past
  // lastStart start empty.
  const int blocks = (lastStart + 3) / 4;
  alignas(16) std::uint32_t all[24];
  for (int i = 0; i < 4 * blocks; ++i) all[i] = i < lastStart ? inUse_ : 0;
  bool some;
  switch (blocks) {
    case 1: some = allLetters<RowStep, Shift, 1>(backwards, all); break;
    case 2: some = allLetters<RowStep, Shift, 2>(backwards, all); break;
    case 3: some = allLetters<RowStep, Shift, 3>(backwards, all); break;
    case 4: some = allLetters<RowStep, Shift, 4>(backwards, all); break;
    case 5: some = allLetters<RowStep, Shift, 5>(backwards, all); break;
    default: some = allLetters<RowStep, Shift, 6>(backwards, all); break;
  }
  if (!some) return false;
  // At most two letters already there.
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
  std::uint32_t rowsAccepting = 0;
  for (int r = 1; r <= rows_; ++r) {
    int from = r;
    if (RowStep && r > lastStart) from = r - n < 1 ? 1 : r - n;
    out[r] = start[from];
    rowsAccepting |= static_cast<std::uint32_t>(out[r] != 0) << r;
  }
  rowsAccepting_[d] = rowsAccepting;
  return true;
}

void StartCells::work(int d) {
  const Direction& dir = kDirections[d];
  // A walk to either side needs a row of at least its length, one that runs
  // down as many rows (then the moved start row always leaves room below).
  bool possible = (dir.columnStep == 0 || length_ <= columns_) && (dir.rowStep == 0 || length_ <= rows_);
  bool some = false;
  if (possible) {
    if (dir.rowStep == 0) some = combine<0, 1>(d, dir.backwards);
    else if (dir.columnStep == 0) some = combine<1, 0>(d, dir.backwards);
    else if (dir.columnStep > 0) some = combine<1, 1>(d, dir.backwards);
    else some = combine<1, -1>(d, dir.backwards);
  }
  known_ |= std::uint32_t{1} << d;
  if (!some) {
    empty_ |= std::uint32_t{1} << d;
    std::memset(accepted_[d], 0, sizeof accepted_[d]);
    rowsAccepting_[d] = 0;
  }
}

}  // namespace vonk
