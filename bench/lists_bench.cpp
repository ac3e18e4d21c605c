// Word list files and the list directory: reading, formatting and saving.
// The saves go through the file services as in the program, so each one
// writes a new file, fsyncs it and renames it over the old one; the
// "Format" cases build the same bytes in the write buffer and drop them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "console/headless.h"
#include "lists/lists.h"
#include "lists/order.h"
#include "core/handover.h"
#include "core/module.h"

namespace vonk {
namespace {

namespace fs = std::filesystem;

// A program context whose drive C is a fresh folder under the temp folder.
struct Bench {
  Bench() {
    std::random_device rd;
    folder = fs::temp_directory_path() / ("vonk-bench-" + std::to_string(rd()));
    fs::create_directories(folder);
    machine.files.setDrive('C', folder.string());
    m.settings.dataPath = "C:";
    for (int k = 1; k <= kListSlots; ++k) m.list.wordSlots[k] = "WORD NUMBER " + std::to_string(k);
    for (int k = 1; k <= kDirectoryCapacity; ++k) m.dir.listNames[k] = "L" + std::to_string(1000 + k);
  }
  ~Bench() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
  HeadlessMachine machine;
  Platform platform = machine.platform();
  Module m{platform};
};

void ReadWordList(benchmark::State& state) {
  Bench b;
  writeWordList(b.m, "C:LIST.WHL");
  for (auto _ : state) {
    readWordList(b.m, "C:LIST.WHL");
    benchmark::DoNotOptimize(b.m.list.wordSlots[30]);
  }
}
BENCHMARK(ReadWordList);

void FormatWordList(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.m.files.openWrite("C:LIST.WHL");
    for (int k = 1; k <= kListSlots; ++k) b.m.files.writeQuoted(shownWord(storableWord(b.m.list.wordSlots[k])));
    b.m.files.discardAll();
  }
}
BENCHMARK(FormatWordList);

void SaveWordList(benchmark::State& state) {
  Bench b;
  for (auto _ : state) writeWordList(b.m, "C:LIST.WHL");
}
BENCHMARK(SaveWordList);

void LoadDirectory152(benchmark::State& state) {
  Bench b;
  saveDirectory(b.m);
  for (auto _ : state) {
    loadDirectory(b.m);
    benchmark::DoNotOptimize(b.m.dir.listNames[152]);
  }
  if (b.m.dir.listNames[152].empty()) state.SkipWithError("the directory did not load");
}
BENCHMARK(LoadDirectory152);

void FormatDirectory152(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.m.files.openWrite("C:DIRECTRI.TXT");
    const int size = directorySize(b.m.dir.listNames);
    for (int k = 1; k <= size; ++k) b.m.files.writeFileLine(b.m.dir.listNames[k]);
    b.m.files.discardAll();
  }
}
BENCHMARK(FormatDirectory152);

void SaveDirectory152(benchmark::State& state) {
  Bench b;
  for (auto _ : state) saveDirectory(b.m);
}
BENCHMARK(SaveDirectory152);

}  // namespace
}  // namespace vonk

BENCHMARK_MAIN();
