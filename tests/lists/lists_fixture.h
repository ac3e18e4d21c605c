// A started puzzle maker on a headless machine, for calling the list
// operations one at a time.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/lists.h"
#include "flows/mainmenu.h"
#include "support/harness.h"

namespace vonk::test {

struct ListsFixture : ::testing::Test, Context {
  ListsFixture() { startModule(m); }

  // Runs one operation; true when it ran to its end.
  bool run(const std::function<void()>& op) {
    bool done = false;
    auto r = runUntilIdle([&] {
      op();
      done = true;
      throw ScriptExhausted("done");
    });
    (void)r;
    return done;
  }

  static std::string lines(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += n + "\r\n";
    return s;
  }

};

}  // namespace vonk::test
