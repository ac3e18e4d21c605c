/*
 * Checks the lookup of paper sizes by name, the choice of the system's paper and the replacement
 * of a file as a whole, using a temporary folder and the environment variables PAPERSIZE and
 * PAPERCONF.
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
  // Sizes are in points, 72 to the inch: letter is 8.5 * 72 = 612 wide. The tolerance of 1 allows
  // for A sizes, which are not whole points.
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
  dir.write("papersize", "# the paper of this machine\nletter\n");
  struct Case {
    const char* papersize;  // nullptr: unset
    std::string conf;
    const char* expected;
  };
  // The variable wins over the file, and A4 is the last resort. PAPERCONF is set in each case, so
  // the paper file of the machine running the tests plays no part.
  const std::vector<Case> cases = {
      {"letter", dir.file("missing"), "letter"},
      {"a5", dir.file("papersize"), "a5"},
      {nullptr, dir.file("papersize"), "letter"},
      {"no-such-paper", dir.file("missing"), "a4"},
      {"", dir.file("papersize"), "letter"},  // empty is unset
      {"", dir.file("missing"), "a4"},
  };
  for (const Case& c : cases) {
    if (c.papersize) ::setenv("PAPERSIZE", c.papersize, 1);
    else ::unsetenv("PAPERSIZE");
    ::setenv("PAPERCONF", c.conf.c_str(), 1);
    EXPECT_EQ(systemPaper().name, c.expected) << (c.papersize ? c.papersize : "(unset)") << " " << c.conf;
  }
  ::unsetenv("PAPERSIZE");
  ::unsetenv("PAPERCONF");
}

TEST(Paper, WholeFileReplacesOrLeavesAsItWas) {
  test::TempDir dir;
  dir.write("OUT.PDF", "old");
  ::chmod(dir.file("OUT.PDF").c_str(), 0640);
  // An empty result means success; otherwise the text is the error.
  EXPECT_EQ(writeWholeFile(dir.file("OUT.PDF"), "new bytes"), "");
  EXPECT_EQ(dir.read("OUT.PDF"), "new bytes");
  struct stat st {};
  ::stat(dir.file("OUT.PDF").c_str(), &st);
  // The new file keeps the permissions of the one it replaces.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_NE(writeWholeFile(dir.file("NO/OUT.PDF"), "x"), "");
  // No temporary file may stay behind, even after the failed write.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace vonk::paper
