// The PDF writers: 100 worksheets of the box grid with 30 words, each with
// its answer key, as one document and as a picture a page (SVG, PNG); the
// pages of a print job; a picture of a screen.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "paper/picture.h"
#include "paper/textpages.h"
#include "paper/worksheet.h"

namespace {

using namespace vonk::paper;

std::vector<Worksheet> classSet(int count) {
  std::mt19937 rng(1);
  std::vector<Worksheet> sheets;
  for (int n = 0; n < count; ++n) {
    Worksheet w;
    w.title = "ANIMALS";
    for (int r = 0; r < 22; ++r) {
      std::string row;
      for (int c = 0; c < 23; ++c) row.push_back(static_cast<char>('A' + rng() % 26));
      w.rows.push_back(row);
    }
    for (int i = 0; i < 30; ++i) {
      const int length = 3 + static_cast<int>(rng() % 10);
      w.words.push_back(std::string(static_cast<std::size_t>(length), static_cast<char>('A' + i % 26)));
      // Across, down or diagonally down, from the left half of a row.
      const int rowStep = static_cast<int>(rng() % 2);
      w.placements.push_back({rowStep ? i % 10 : i % 22, i % 11, rowStep, i % 3 ? 1 : 0, std::min(length, 12)});
    }
    w.footer = "seed " + std::to_string(1000 + n) + " \xC2\xB7 all eight directions";  // UTF-8, as a sheet's text is
    sheets.push_back(std::move(w));
  }
  return sheets;
}

void BM_HundredWorksheetsWithKeys(benchmark::State& state) {
  // Built before the loop, so only the PDF writing is timed.
  const std::vector<Worksheet> sheets = classSet(100);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string pdf = worksheetsPdf(sheets, a4(), true);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["pdf_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HundredWorksheetsWithKeys)->Unit(benchmark::kMillisecond);

// The same 200 pages as pictures, a file each (SVG, or PNG at 150 dots per
// inch), handed over as made.
void BM_HundredWorksheetsWithKeysAsPictures(benchmark::State& state) {
  const std::vector<Worksheet> sheets = classSet(100);
  const PictureFormat format{state.range(0) == 0 ? PictureKind::Svg : PictureKind::Png, PictureFormat::kDefaultDpi};
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    worksheetPictures(sheets, a4(), true, {}, format, [&](bool, int, std::string picture) { bytes += picture.size(); });
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HundredWorksheetsWithKeysAsPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PrintJobOfTenCopies(benchmark::State& state) {
  std::vector<TextPage> pages(10, TextPage(66, std::string(80, 'X')));
  for (auto _ : state) {
    std::string pdf = textPagesPdf(pages, a4());
    benchmark::DoNotOptimize(pdf.data());
  }
}
BENCHMARK(BM_PrintJobOfTenCopies)->Unit(benchmark::kMillisecond);

void BM_ScreenPicture(benchmark::State& state) {
  vonk::Page page{};
  // Row 0 is filled with code 205 and the other rows with varying letters, for example B at row 1,
  // column 27, so no cell is blank.
  for (int r = 0; r < vonk::kRows; ++r)
    for (int c = 0; c < vonk::kColumns; ++c)
      page[r][c] = {static_cast<std::uint8_t>(r == 0 ? 205 : 'A' + (r * c) % 26), 15, 1};
  for (auto _ : state) {
    std::string png = screenPng(page);
    benchmark::DoNotOptimize(png.data());
  }
}
BENCHMARK(BM_ScreenPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
