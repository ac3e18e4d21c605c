#include "engine/startcells.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VONK_WIDE_VECTORS 1
#endif

namespace vonk {

namespace {

#if VONK_WIDE_VECTORS
bool processorHasWideVectors() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
bool gWide = processorHasWideVectors();
#else
bool gWide = false;
#endif

}  // namespace

bool StartCells::useWideVectors(bool wide) {
#if VONK_WIDE_VECTORS
  const bool had = gWide;
  gWide = wide && processorHasWideVectors();
  return had;
#else
  (void)wide;
  return false;
#endif
}

void StartCells::reset(GridPlanes& planes, const std::uint8_t* codes, int length) {
  planes_ = &planes;
  length_ = length;
  rows_ = planes.rows();
  columns_ = planes.columns();
  known_ = 0;
  empty_ = 0;
  // A word that fits no row and no column fits nowhere: its letters are not
  // needed (every direction comes out empty before they are read).
  if (length_ > columns_ && length_ > rows_) return;
  planes.slotsOf(codes, length_, slotOf_);
}

// The start cells of start rows 1 .. lastStart whose walk may take every
// letter and meets at most two of them already there, written to out[1 ..
// 4 * Blocks] (the rows past lastStart get none), with bit r of rows set
// when out[r] is not 0. First the cells that may take every letter, letter
// by letter, given up as soon as none is left (cells only drop out as
// letters are added); then the count of letters already there, for all the
// start cells at once. False when there are none.
template <int RowStep, int Shift, int Blocks>
bool StartCells::startCells(bool backwards, int lastStart, std::uint32_t* out, std::uint32_t& rows) const {
  const int n = length_;
  const std::uint32_t* free = planes_->free() + 1;
  const std::uint32_t inUse = planes_->inUse();
  // Rows 1 + RowStep * j onwards of the cells holding letter j.
  auto holding = [&](int j) { return planes_->holding(slotOf_[backwards ? n - 1 - j : j]) + 1 + RowStep * j; };
#if defined(__SSE2__)
  auto load = [](const std::uint32_t* p, int i, __m128i count) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * i));
    if constexpr (Shift > 0) v = _mm_srl_epi32(v, count);
    if constexpr (Shift < 0) v = _mm_sll_epi32(v, count);
    return v;
  };
  const __m128i zero = _mm_setzero_si128();
  __m128i b[Blocks];
  const __m128i rowNumbers = _mm_setr_epi32(0, 1, 2, 3);
  const __m128i last = _mm_set1_epi32(lastStart);
  const __m128i cells = _mm_set1_epi32(static_cast<int>(inUse));
  for (int i = 0; i < Blocks; ++i)
    b[i] = _mm_and_si128(cells, _mm_cmpgt_epi32(last, _mm_add_epi32(rowNumbers, _mm_set1_epi32(4 * i))));
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* same = holding(j);
    const std::uint32_t* f = free + RowStep * j;
    const __m128i count = _mm_cvtsi32_si128(j);
    __m128i left = zero;
    for (int i = 0; i < Blocks; ++i) {
      b[i] = _mm_and_si128(b[i], _mm_or_si128(load(same, i, count), load(f, i, count)));
      left = _mm_or_si128(left, b[i]);
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(left, zero)) == 0xFFFF) return false;
  }
  __m128i once[Blocks], twice[Blocks], thrice[Blocks];
  for (int i = 0; i < Blocks; ++i) once[i] = twice[i] = thrice[i] = zero;
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* same = holding(j);
    const __m128i count = _mm_cvtsi32_si128(j);
    for (int i = 0; i < Blocks; ++i) {
      const __m128i s = load(same, i, count);
      thrice[i] = _mm_or_si128(thrice[i], _mm_and_si128(twice[i], s));
      twice[i] = _mm_or_si128(twice[i], _mm_and_si128(once[i], s));
      once[i] = _mm_or_si128(once[i], s);
    }
  }
  std::uint32_t accepting = 0;
  for (int i = 0; i < Blocks; ++i) {
    b[i] = _mm_andnot_si128(thrice[i], b[i]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 1 + 4 * i), b[i]);
    const int none = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b[i], zero)));
    accepting |= static_cast<std::uint32_t>(~none & 0xF) << (4 * i + 1);
  }
#else
  auto shifted = [](std::uint32_t v, int j) {
    if constexpr (Shift > 0) v >>= j;
    if constexpr (Shift < 0) v <<= j;
    return v;
  };
  std::uint32_t* all = out + 1;
  for (int i = 0; i < 4 * Blocks; ++i) all[i] = i < lastStart ? inUse : 0;
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* same = holding(j);
    const std::uint32_t* f = free + RowStep * j;
    std::uint32_t left = 0;
    for (int i = 0; i < 4 * Blocks; ++i) left |= all[i] &= shifted(same[i] | f[i], j);
    if (!left) return false;
  }
  std::uint32_t accepting = 0;
  for (int i = 0; i < 4 * Blocks; ++i) {
    std::uint32_t once = 0, twice = 0, thrice = 0;
    for (int j = 0; j < n; ++j) {
      const std::uint32_t s = shifted(holding(j)[i], j);
      thrice |= twice & s;
      twice |= once & s;
      once |= s;
    }
    all[i] &= ~thrice;
    accepting |= static_cast<std::uint32_t>(all[i] != 0) << (i + 1);
  }
#endif
  rows = accepting;
  return accepting != 0;
}

#if VONK_WIDE_VECTORS
// startCells for processors with 256-bit vectors: eight start rows at a
// time, out[1 .. 8 * Blocks] written.
template <int RowStep, int Shift, int Blocks>
[[gnu::target("avx2")]] bool StartCells::startCellsWide(bool backwards, int lastStart, std::uint32_t* out,
                                                        std::uint32_t& rows) const {
  const int n = length_;
  const std::uint32_t* free = planes_->free() + 1;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i last = _mm256_set1_epi32(lastStart);
  const __m256i cells = _mm256_set1_epi32(static_cast<int>(planes_->inUse()));
  const __m256i rowNumbers = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i b[Blocks];
  for (int i = 0; i < Blocks; ++i)
    b[i] = _mm256_and_si256(cells, _mm256_cmpgt_epi32(last, _mm256_add_epi32(rowNumbers, _mm256_set1_epi32(8 * i))));
  // Eight rows from row p[8 * i], moved by j columns (no lambda: it would
  // not have this function's instructions).
#define VONK_LOAD(p, i, count)                                                                  \
  (Shift > 0   ? _mm256_srl_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>((p) + 8 * (i))), count) \
   : Shift < 0 ? _mm256_sll_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>((p) + 8 * (i))), count) \
               : _mm256_loadu_si256(reinterpret_cast<const __m256i*>((p) + 8 * (i))))
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* same = planes_->holding(slotOf_[backwards ? n - 1 - j : j]) + 1 + RowStep * j;
    const std::uint32_t* f = free + RowStep * j;
    const __m128i count = _mm_cvtsi32_si128(j);
    __m256i left = zero;
    for (int i = 0; i < Blocks; ++i) {
      b[i] = _mm256_and_si256(b[i], _mm256_or_si256(VONK_LOAD(same, i, count), VONK_LOAD(f, i, count)));
      left = _mm256_or_si256(left, b[i]);
    }
    if (_mm256_testz_si256(left, left)) return false;
  }
  __m256i once[Blocks], twice[Blocks], thrice[Blocks];
  for (int i = 0; i < Blocks; ++i) once[i] = twice[i] = thrice[i] = zero;
  for (int j = 0; j < n; ++j) {
    const std::uint32_t* same = planes_->holding(slotOf_[backwards ? n - 1 - j : j]) + 1 + RowStep * j;
    const __m128i count = _mm_cvtsi32_si128(j);
    for (int i = 0; i < Blocks; ++i) {
      const __m256i s = VONK_LOAD(same, i, count);
      thrice[i] = _mm256_or_si256(thrice[i], _mm256_and_si256(twice[i], s));
      twice[i] = _mm256_or_si256(twice[i], _mm256_and_si256(once[i], s));
      once[i] = _mm256_or_si256(once[i], s);
    }
  }
#undef VONK_LOAD
  std::uint32_t accepting = 0;
  for (int i = 0; i < Blocks; ++i) {
    b[i] = _mm256_andnot_si256(thrice[i], b[i]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 1 + 8 * i), b[i]);
    const int none = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(b[i], zero)));
    accepting |= static_cast<std::uint32_t>(~none & 0xFF) << (8 * i + 1);
  }
  rows = accepting;
  return accepting != 0;
}
#endif

// The start cells (after edge handling) of one kind of walk: RowStep 0 or 1,
// Shift the column step in letters (-1, 0, 1). Start row r' runs from 1 to
// the last row from which the walk stays inside; start column k accepts when
// every cell k + Shift * j of rows r' + RowStep * j may take letter j, and
// fewer than three of them already hold it. True when some start cell does;
// accepted_[d] then holds the accepted cells by drawn row.
template <int RowStep, int Shift>
bool StartCells::combine(int d, bool backwards) {
  const int n = length_;
  const int lastStart = RowStep ? rows_ + 1 - n : rows_;
  std::uint32_t* out = accepted_[d];
  std::uint32_t& rows = rowsAccepting_[d];
  bool some;
#if VONK_WIDE_VECTORS
  if (gWide) {
    switch ((lastStart + 7) / 8) {
      case 1: some = startCellsWide<RowStep, Shift, 1>(backwards, lastStart, out, rows); break;
      case 2: some = startCellsWide<RowStep, Shift, 2>(backwards, lastStart, out, rows); break;
      default: some = startCellsWide<RowStep, Shift, 3>(backwards, lastStart, out, rows); break;
    }
  } else
#endif
  switch ((lastStart + 3) / 4) {
    case 1: some = startCells<RowStep, Shift, 1>(backwards, lastStart, out, rows); break;
    case 2: some = startCells<RowStep, Shift, 2>(backwards, lastStart, out, rows); break;
    case 3: some = startCells<RowStep, Shift, 3>(backwards, lastStart, out, rows); break;
    case 4: some = startCells<RowStep, Shift, 4>(backwards, lastStart, out, rows); break;
    case 5: some = startCells<RowStep, Shift, 5>(backwards, lastStart, out, rows); break;
    default: some = startCells<RowStep, Shift, 6>(backwards, lastStart, out, rows); break;
  }
  if (!some) return false;
  // A drawn row below the last start row is moved up by the word's length,
  // to row 1 at the least: always to a start row.
  if constexpr (RowStep != 0) {
    for (int r = lastStart + 1; r <= rows_; ++r) {
      const int from = r - n < 1 ? 1 : r - n;
      out[r] = out[from];
      rows |= ((rows >> from) & 1) << r;
    }
  }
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
  if (!some) empty_ |= std::uint32_t{1} << d;
}

}  // namespace vonk
