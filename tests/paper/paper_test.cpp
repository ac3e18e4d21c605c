/*
 * Checks how paper names turn into sizes in points, and the order in which the system's paper is
 * settled: the `PAPERSIZE` variable, then the file `PAPERCONF` names, then A4.
 */
#include "paper/paper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "support/harness.h"

namespace vonk::paper {
namespace {

TEST(Paper, NamedSizes) {
  struct Case {
    const char* name;
    const char* canonical;
    double width, height;
  };
  // Sizes are compared within a point, as metric papers are not whole points: 210 mm is 210 / 25.4
  // * 72 = 595.28.
  for (const Case& c : {Case{"A4", "a4", 595, 842}, Case{"letter", "letter", 612, 792}, Case{"Letter", "letter", 612, 792},
                        Case{"a5", "a5", 420, 595}}) {
    const auto size = paperNamed(c.name);
    ASSERT_TRUE(size) << c.name;
    EXPECT_EQ(size->name, c.canonical);
    EXPECT_NEAR(size->width, c.width, 1) << c.name;
    EXPECT_NEAR(size->height, c.height, 1) << c.name;
  }
  EXPECT_FALSE(paperNamed("foolscap-ish"));
  EXPECT_FALSE(paperNamed(""));
}

TEST(Paper, SystemPaperFromTheVariableOrTheFileElseA4) {
  test::TempDir dir;
  // The name stands below a comment line, so finding letter takes skipping that line.
  dir.write("papersize", "# the paper of this machine\nletter\n");
  struct Case {
    const char* papersize;  // nullptr: unset
    std::string conf;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"letter", dir.file("missing"), "letter"},
      {"a5", dir.file("papersize"), "a5"},
      {nullptr, dir.file("papersize"), "letter"},
      {"no-such-paper", dir.file("missing"), "a4"},
      {"", dir.file("papersize"), "letter"},  // empty is unset
      {"", dir.file("missing"), "a4"},
  };
  // Both variables are set or cleared for every case, so none sees what the one before it left.
  for (const Case& c : cases) {
    if (c.papersize) ::setenv("PAPERSIZE", c.papersize, 1);
    else ::unsetenv("PAPERSIZE");
    ::setenv("PAPERCONF", c.conf.c_str(), 1);
    EXPECT_EQ(systemPaper().name, c.expected) << (c.papersize ? c.papersize : "(unset)") << " " << c.conf;
  }
  ::unsetenv("PAPERSIZE");
  ::unsetenv("PAPERCONF");
}

}  // namespace
}  // namespace vonk::paper
