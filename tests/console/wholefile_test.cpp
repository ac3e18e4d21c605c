// The one whole-file writer: a regular file replaced whole or not at all, a
// new file never over another, and an ending signal at any step of a write
// leaving nothing beside the target.
#include "console/wholefile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "console/errors.h"
#include "console/files.h"
#include "console/leftovers.h"
#include "support/harness.h"

namespace vonk {
namespace {

using test::namesIn;

unsigned modeOf(const std::string& path) {
  struct stat st{};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(WholeFile, ReplacesARegularFileKeepingItsModeOrLeavesItAsItWas) {
  test::TempDir dir;
  dir.write("OUT.PDF", "old");
  ::chmod(dir.file("OUT.PDF").c_str(), 0640);
  // Through a link the file it names is replaced, and the link stays.
  std::filesystem::create_symlink("OUT.PDF", dir.path() / "link");
  const Written w = writeWholeFile(dir.file("link"), "new bytes");
  EXPECT_EQ(w.path, std::filesystem::canonical(dir.path() / "OUT.PDF").string());
  EXPECT_FALSE(w.madeNew);
  EXPECT_EQ(dir.read("OUT.PDF"), "new bytes");
  EXPECT_EQ(modeOf(dir.file("OUT.PDF")), 0640u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link"));
  EXPECT_TRUE(writeWholeFile(dir.file("NEW"), "x").madeNew);

  const auto before = namesIn(dir.path());
  for (const std::string& bad : {dir.file("NO/OUT.PDF"), dir.path().string()}) {
    EXPECT_THROW(writeWholeFile(bad, "x"), FileWriteError) << bad;
    EXPECT_EQ(namesIn(dir.path()), before) << bad;
  }
  // A save of the puzzle maker never goes to anything but a file.
  ::mkfifo(dir.file("FIFO").c_str(), 0600);
  WriteOptions filesOnly;
  filesOnly.streams = false;
  try {
    writeWholeFile(dir.file("FIFO"), "x", filesOnly);
    ADD_FAILURE() << "a named pipe was written";
  } catch (const FileWriteError& e) {
    EXPECT_EQ(e.error(), EINVAL);
  }
  struct stat st{};
  ::lstat(dir.file("FIFO").c_str(), &st);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

std::string gCompetitor;  // a file made by someone else as the write names its file
void makeCompetitor(const char* step, const std::string& target) {
  if (std::string(step) == "rename" && target == gCompetitor) std::ofstream(target) << "theirs";
}

TEST(WholeFile, ANewFileTakesTheFirstFreeNameAndNeverReplacesOne) {
  test::TempDir dir;
  dir.write("P.pdf", "one");
  auto names = [&](int n) { return dir.file(n == 1 ? "P.pdf" : "P-" + std::to_string(n) + ".pdf"); };
  EXPECT_EQ(writeNewFile(names, "two").path, dir.file("P-2.pdf"));
  // P-3.pdf appears between the check and the naming: it is kept.
  gCompetitor = dir.file("P-3.pdf");
  setWriteStepHook(makeCompetitor);
  const Written w = writeNewFile(names, "three");
  setWriteStepHook(nullptr);
  EXPECT_EQ(w.path, dir.file("P-4.pdf"));
  EXPECT_EQ(dir.read("P.pdf"), "one");
  EXPECT_EQ(dir.read("P-2.pdf"), "two");
  EXPECT_EQ(dir.read("P-3.pdf"), "theirs");
  EXPECT_EQ(dir.read("P-4.pdf"), "three");
  EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"P.pdf", "P-2.pdf", "P-3.pdf", "P-4.pdf"}));
}

// The signal a child raises at a named step of its write.
int gSignal = 0;
std::string gStep;
void raiseAtStep(const char* step, const std::string&) {
  if (gStep == step) ::raise(gSignal);
}

enum class Writer { Replace, New, DosSave };

// Runs one write in a child that raises sig at step; the child's end.
int writeEndedBySignal(const test::TempDir& dir, Writer writer, const std::string& step, int sig) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    removeLeftoversOnEndingSignals();
    gSignal = sig;
    gStep = step;
    setWriteStepHook(raiseAtStep);
    try {
      if (writer == Writer::Replace) writeWholeFile(dir.file("OUT"), "new");
      if (writer == Writer::New) writeNewFile([&](int n) { return dir.file("OUT" + std::to_string(n)); }, "new");
      if (writer == Writer::DosSave) {
        DosFiles files;
        files.setDrive('C', dir.path().string());
        files.openWrite("C:OUT");
        files.writeBytes("new");
        files.closeAll();
      }
    } catch (...) {
      ::_exit(2);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(WholeFile, AnEndingSignalAtAnyStepLeavesNoTemporaryFileAndTheTargetWhole) {
  struct Case {
    Writer writer;
    const char* step;
    const char* after;  // what OUT holds afterwards
  };
  // At the rename the signals wait until the file has its name.
  for (const Case& c : {Case{Writer::Replace, "fsync", "old"}, Case{Writer::Replace, "rename", "new"},
                        Case{Writer::Replace, "folder", "new"}, Case{Writer::DosSave, "fsync", "old"},
                        Case{Writer::DosSave, "rename", "new"}}) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      test::TempDir dir;
      dir.write("OUT", "old");
      const int status = writeEndedBySignal(dir, c.writer, c.step, sig);
      const std::string what = std::string(c.step) + " " + strsignal(sig);
      ASSERT_TRUE(WIFSIGNALED(status)) << what << " status " << status;
      EXPECT_EQ(WTERMSIG(status), sig) << what;
      EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"OUT"}) << what;
      EXPECT_EQ(dir.read("OUT"), c.after) << what;
    }
  }
  // A new file ended before its name is there is not there at all.
  for (int sig : {SIGTERM, SIGQUIT}) {
    test::TempDir dir;
    const int status = writeEndedBySignal(dir, Writer::New, "fsync", sig);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_TRUE(namesIn(dir.path()).empty());
  }
}

// A signal the program ignored when it started stays ignored: the write
// goes on to the end.
TEST(WholeFile, AnIgnoredSignalStaysIgnored) {
  test::TempDir dir;
  dir.write("OUT", "old");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGHUP, SIG_IGN);
    ::_exit(WIFEXITED(writeEndedBySignal(dir, Writer::Replace, "fsync", SIGHUP)) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(dir.read("OUT"), "new");
}

}  // namespace
}  // namespace vonk
