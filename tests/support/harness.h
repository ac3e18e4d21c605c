// Headless whole-program tests: the real program code on the in-memory
// screen with a scripted keyboard, a fake clock and a folder of its own as
// drive C.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console/headless.h"
#include "core/handover.h"
#include "core/module.h"

namespace vonk::test {

// A fresh temporary folder, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

 private:
  std::filesystem::path path_;
};

// The names of what a folder holds (not what its folders hold).
std::set<std::string> namesIn(const std::filesystem::path& folder);

enum class Outcome { Waiting, Switched, Exited };

struct RunResult {
  Outcome outcome;
  std::string next;   // the program handed over to
  std::string block;  // the block it was handed
};

// Runs a program body until it waits for a key the script does not hold,
// hands over to the other program, or exits.
RunResult runUntilIdle(const std::function<void()>& body);

// The block as the launcher hands it over after its first start with this
// monitor (1 colour, 0 monochrome) and printer type.
HandoverBlock launcherBlock(int monitorType = 1, int printerType = 1);
// The same block before the launcher sets the monitor's colours: its six
// colour fields 0.
HandoverBlock blockWithoutColors(int monitorType = 1, int printerType = 1);

// A list file as the program writes it: slots quoted lines, CR LF each, the
// words first and empty slots after them.
std::string listFile(const std::vector<std::string>& words, std::size_t slots = 30);

// A headless machine whose drive C is a temporary folder.
struct Machine {
  Machine();
  TempDir dir;
  HeadlessMachine m;
  ScriptedTerminal& keys() { return m.terminal; }
  Console& screen() { return m.console; }

  // The visible page: text of a row from a column, and one cell.
  std::string text(int row, int column = 1, int length = -1) const;
  const Cell& cell(int row, int column) const;
  // Every cell of columns from..to on a row has these colours.
  ::testing::AssertionResult colorsAre(int row, int from, int to, int fg, int bg) const;
};

// The puzzle maker's context on a machine of the tests, handed this block
// (by default the launcher's after a first start in colour). Not started:
// a test calls startModule, or sets the records it needs.
struct Context {
  explicit Context(HandoverBlock handed = launcherBlock(1)) : block(std::move(handed)) {}
  Machine t;
  HandoverBlock block;
  Platform platform = t.m.platform(encodeHandover(block));
  Module m{platform};
};

}  // namespace vonk::test
