// How long `vonk make` takes as a whole process, as a script runs it:
//
//   vonk make WORDS --seed 1 --count 1000 --format json -o out.json
//
// in a data folder holding one list of 30 words of 4 to 13 letters; also the
// same thousand puzzles as printed pages, and with --allow-repeats, to show
// what the page layout and the taking out of repeats cost; and a class set
// of 100 worksheets with their answer keys as one PDF (goal: two seconds).
//
//   vonk_bench_make [RUNS] [VONK_BINARY]
//
// Reports the median, minimum and maximum wall time over RUNS (default 10)
// against the goal of each. Exits 1 when a run fails.
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/wholefile.h"
#include "engine/puzzle.h"

#ifndef VONK_BINARY
#define VONK_BINARY "vonk"
#endif

namespace {

namespace fs = std::filesystem;


const char* const kWords[30] = {
    "BADGER",     "BUTTERFLY", "CATERPILLAR", "DOLPHIN",  "EAGLE",     "FERRET",   "GIRAFFE",      "HEDGEHOG",
    "IGUANA",     "JAGUAR",    "KANGAROO",    "LEOPARD",  "MEERKAT",   "NARWHAL",  "OCTOPUS",      "PENGUIN",
    "QUAIL",      "RHINOCEROS", "SALAMANDER", "TORTOISE", "URCHIN",    "VULTURE",  "WALRUS",       "YAK",
    "ZEBRA",      "ANTELOPE",  "BEAR",        "CHEETAH",  "DRAGONFLY", "ELEPHANT"};

const char* const kCrowded[30] = {
    "ELECTROMAGNETIC", "THERMODYNAMICS", "SUPERCONDUCTOR", "SPECTROSCOPY", "CRYSTALLOGRAPHY", "BIOLUMINESCENCE",
    "PALEONTOLOGIST",  "MICROORGANISMS", "PHOTOELECTRIC",  "ASTROPHYSICS", "NANOTECHNOLOGY",  "GEOMORPHOLOGY",
    "OCEANOGRAPHER",   "RADIOCARBON",    "HYDROELECTRIC",  "SEISMOGRAPHS", "VOLCANOLOGIST",   "METEOROLOGIST",
    "BIOCHEMISTRY",    "ENTOMOLOGIST",   "MINERALOGY",     "GLACIOLOGY",   "TOPOGRAPHIC",     "CARTOGRAPHER",
    "LABORATORIES",    "ACCELERATORS",   "TELESCOPES",     "CHROMATOGRAPH", "EXPERIMENTAL",   "HYPOTHESISES"};

std::int64_t nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// One run in the folder; its wall time in milliseconds, or -1 when it failed.
double runOnce(const std::string& binary, const fs::path& folder, const std::vector<std::string>& args,
               const char* setting = nullptr) {
  const std::int64_t start = nowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    if (setting) putenv(const_cast<char*>(setting));
    // The words of the crowded list that find no place are reported on
    // standard error, one line each: not part of what is timed.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    // Every run writes its file with -o; --version's answer is not shown.
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    std::vector<char*> argv;
    std::string program = binary;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const std::int64_t end = nowNs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(end - start) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string binary = argc > 2 ? argv[2] : VONK_BINARY;

  const fs::path folder = fs::temp_directory_path() / ("vonk-bench-make-" + std::to_string(getpid()));
  fs::create_directories(folder);
  {
    std::ofstream list(folder / "WORDS.WHL", std::ios::binary);
    for (const char* w : kWords) list << '"' << w << "\"\r\n";
    std::ofstream crowded(folder / "CROWDED.WHL", std::ios::binary);
    for (const char* w : kCrowded) crowded << '"' << w << "\"\r\n";
    std::ofstream dir(folder / "DIRECTRI.TXT", std::ios::binary);
    dir << "WORDS\r\nCROWDED\r\n";
  }

  struct Case {
    const char* name;
    std::vector<std::string> args;
    double goalMs;
    const char* setting = nullptr;  // an environment setting of the run
  };
  const std::vector<Case> cases = {
      {"json, 1000 puzzles", {"make", "WORDS", "--seed", "1", "--count", "1000", "--format", "json", "-o", "out.json"}, 1000},
      {"page, 1000 puzzles", {"make", "WORDS", "--seed", "1", "--count", "1000", "-o", "out.txt"}, 1000},
      {"json, 1000, --allow-repeats",
       {"make", "WORDS", "--seed", "1", "--count", "1000", "--format", "json", "--allow-repeats", "-o", "out.json"}, 1000},
      {"json, 1000, crowded list",
       {"make", "CROWDED", "--seed", "1", "--count", "1000", "--format", "json", "-o", "out.json"}, 1000},
      {"the same, filler as drawn",
       {"make", "CROWDED", "--seed", "1", "--count", "1000", "--format", "json", "-o", "out.json"}, 1000,
       "VONK_BLOCKED=none"},
      {"json, 1000, crowded, reduced",
       {"make", "CROWDED", "--seed", "1", "--count", "1000", "--grid", "reduced", "--format", "json", "-o", "out.json"},
       1000},
      {"pdf, 100 sheets and keys",
       {"make", "WORDS", "--seed", "1", "--count", "100", "--solution", "--format", "pdf", "--paper", "a4", "-o", "out.pdf"},
       2000},
  };
  std::printf("vonk make as a whole process, %d runs each, lists of 30 words\n", runs);
  int failed = 0;
  for (const Case& c : cases) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      const double t = runOnce(binary, folder, c.args, c.setting);
      if (t < 0) {
        std::printf("  %-30s  failed\n", c.name);
        failed = 1;
        break;
      }
      ms.push_back(t);
    }
    if (ms.empty() || static_cast<int>(ms.size()) != runs) continue;
    std::sort(ms.begin(), ms.end());
    std::printf("  %-30s  median %7.1f ms  min %7.1f  max %7.1f  (goal under %.0f ms)\n", c.name, ms[ms.size() / 2],
                ms.front(), ms.back(), c.goalMs);
  }

  // The floor of the crowded list's thousand puzzles: a start of the
  // program, the engine alone making the same puzzles (hiding and filling,
  // in this process), and writing the same bytes whole; against it vonk
  // make as a whole, and the peer (a node script on the npm package
  // wordsearch) when it is installed under bench/peer.
  std::printf("\nthe crowded list's 1000 puzzles against their floor, %d runs each\n", runs);
  std::vector<std::string> items(std::begin(kCrowded), std::end(kCrowded));
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::vector<double> startup, engine;
  for (int i = 0; i < runs; ++i) startup.push_back(runOnce(binary, folder, {"--version"}));
  for (int i = 0; i < runs; ++i) {
    const std::int64_t start = nowNs();
    vonk::Random rng;
    vonk::PuzzleOptions options;
    options.removeRepeats = false;
    std::size_t placed = 0;
    for (int k = 0; k < 1000; ++k)
      placed += vonk::makePuzzle(items, vonk::PuzzleGrid{}, options, 1.0 + k, rng).hidden.size();
    engine.push_back(static_cast<double>(nowNs() - start) / 1e6);
    if (placed == 0) failed = 1;
  }
  for (const char* format : {"json", "page"}) {
    const std::vector<std::string> args = {"make", "CROWDED", "--seed", "1", "--count", "1000", "--format", format, "-o", "floor.out"};
    std::vector<double> made;
    for (int i = 0; i < runs; ++i) made.push_back(runOnce(binary, folder, args));
    std::ifstream in(folder / "floor.out", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<double> writing;
    for (int i = 0; i < runs; ++i) {
      const std::int64_t start = nowNs();
      vonk::writeWholeFile((folder / "copy.out").string(), bytes);
      writing.push_back(static_cast<double>(nowNs() - start) / 1e6);
    }
    const double floor = median(startup) + median(engine) + median(writing);
    std::printf("  %-5s floor %6.1f ms (start %.1f + engine %.1f + writing %.1f)  vonk make %6.1f ms: %.2f times the floor (goal at most 2)\n",
                format, floor, median(startup), median(engine), median(writing), median(made), median(made) / floor);
  }
  const fs::path peer = fs::path(VONK_PEER_SCRIPT);
  if (fs::exists(peer.parent_path() / "node_modules" / "wordsearch")) {
    for (const int count : {1000, 10000}) {
      const std::string n = std::to_string(count);
      std::vector<double> ours, theirs;
      for (int i = 0; i < runs; ++i) {
        ours.push_back(runOnce(binary, folder, {"make", "CROWDED", "--seed", "1", "--count", n, "--format", "json", "-o", "peer.out"}));
        theirs.push_back(runOnce("/usr/bin/node", folder, {peer.string(), n, "peer.out"}));
      }
      std::printf("  %5d puzzles: vonk make %7.1f ms, the peer %7.1f ms: %.2f times the peer (goal at most 0.3)\n", count,
                  median(ours), median(theirs), median(ours) / median(theirs));
    }
  } else {
    std::printf("  (the peer is not installed: npm install --prefix %s wordsearch@0.1.0)\n", peer.parent_path().c_str());
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return failed;
}
