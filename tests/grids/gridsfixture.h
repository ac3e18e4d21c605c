// A puzzle maker started headless, with drive C in a temporary folder and a
// word list chosen, for the tests of the shaped-grid editor and grid files.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/grids.h"
#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk::test {

struct GridsWorld : Context {
  GridsWorld() { startModule(m); }

  // A list file of 30 slots holding these words first, chosen for the run.
  void chooseList(const std::string& name, const std::vector<std::string>& words) {
    t.dir.write(name + ".WHL", listFile(words));
    m.dir.listNames[1] = name;
    m.run.chosenListIndex = 1;
    m.run.listFileName = "C:" + name + ".WHL";
  }

  // Writes a character into the screen model, as a drawn or typed mark.
  void put(int row, int column, char ch) {
    m.con.moveCursor(row, column);
    m.con.writeText(std::string(1, ch));
  }

  // Runs body until it waits for a key the script does not hold; body may
  // return (the editor's ESC), then it waits for one more key.
  RunResult run(const std::function<void()>& body) {
    return runUntilIdle([&] {
      body();
      returned = true;
      m.con.waitKey();
    });
  }
  RunResult editor() { return run([&] { gridEditor(m); }); }

  void press(const Key& k, int times = 1) {
    for (int i = 0; i < times; ++i) t.keys().press(k);
  }

  char at(int row, int column) const { return static_cast<char>(t.cell(row, column).ch); }

  bool returned = false;
};

// A test fixture around a world, so that table cases can make fresh worlds.
template <class World>
struct Fixture : ::testing::Test, World {};

}  // namespace vonk::test
