// An ending signal during a shell command's save: the command ends as the
// signal ends it, with no temporary file beside the target and no new list
// file that the directory does not name.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <set>
#include <string>

#include "console/wholefile.h"
#include "shell/commands.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

int gSignal = 0;
std::string gStep, gTargetEnd;
void raiseAtStep(const char* step, const std::string& target) {
  if (gStep == step && target.size() >= gTargetEnd.size() &&
      target.compare(target.size() - gTargetEnd.size(), gTargetEnd.size(), gTargetEnd) == 0)
    ::raise(gSignal);
}

// Runs `vonk ARGS` in folder in a child that raises sig at step of the
// write of the file whose path ends in targetEnd; the child's end.
int commandEndedBySignal(const TempDir& folder, const std::vector<std::string>& args, const std::string& step,
                         const std::string& targetEnd, int sig) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    if (::chdir(folder.path().c_str()) != 0) ::_exit(126);
    gSignal = sig;
    gStep = step;
    gTargetEnd = targetEnd;
    setWriteStepHook(raiseAtStep);
    std::vector<std::string> argv{"vonk"};
    argv.insert(argv.end(), args.begin(), args.end());
    ::_exit(shell::runCommand(argv));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(ShellSignals, ImportEndedLeavesTheOldListsOrTheNewListListed) {
  struct Case {
    const char* step;
    const char* file;
    bool landed;  // the new list is there, and listed
  };
  // The list file lands first and is taken back until the directory has
  // landed; the rename is made with the signals held, so a signal there
  // ends the command just after it.
  for (const Case& c : {Case{"fsync", "BEES.WHL", false}, Case{"rename", "BEES.WHL", false},
                        Case{"folder", "BEES.WHL", false}, Case{"fsync", "DIRECTRI.TXT", false},
                        Case{"rename", "DIRECTRI.TXT", true}, Case{"folder", "DIRECTRI.TXT", true}}) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      TempDir d, src;
      d.write("DIRECTRI.TXT", "APPLE\r\n");
      d.write("APPLE.WHL", listFile({"PIP"}));
      src.write("bees.txt", "bee\nwasp\n");
      const int status = commandEndedBySignal(d, {"import", src.file("bees.txt")}, c.step, c.file, sig);
      const std::string what = std::string(c.step) + " of " + c.file + ", " + strsignal(sig);
      ASSERT_TRUE(WIFSIGNALED(status)) << what << ": status " << status;
      EXPECT_EQ(WTERMSIG(status), sig) << what;
      if (c.landed) {
        EXPECT_EQ(namesIn(d.path()), (std::set<std::string>{"APPLE.WHL", "BEES.WHL", "DIRECTRI.TXT"})) << what;
        EXPECT_EQ(d.read("DIRECTRI.TXT"), "APPLE\r\nBEES\r\n") << what;
        EXPECT_EQ(d.read("BEES.WHL"), listFile({"BEE", "WASP"})) << what;
      } else {
        EXPECT_EQ(namesIn(d.path()), (std::set<std::string>{"APPLE.WHL", "DIRECTRI.TXT"})) << what;
        EXPECT_EQ(d.read("DIRECTRI.TXT"), "APPLE\r\n") << what;
      }
    }
  }
}

// A list that is there already, unlisted, and replaced: its file was not
// made by the import, and stays (with its new words) whatever happens to
// the directory.
TEST(ShellSignals, ImportEndedNeverTakesAwayAFileItDidNotMake) {
  TempDir d, src;
  d.write("DIRECTRI.TXT", "APPLE\r\n");
  d.write("BEES.WHL", listFile({"OLD"}));
  src.write("bees.txt", "bee\n");
  const int status = commandEndedBySignal(d, {"import", src.file("bees.txt"), "--replace"}, "fsync", "DIRECTRI.TXT",
                                          SIGTERM);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(namesIn(d.path()), (std::set<std::string>{"BEES.WHL", "DIRECTRI.TXT"}));
  EXPECT_EQ(d.read("BEES.WHL"), listFile({"BEE"}));
  EXPECT_EQ(d.read("DIRECTRI.TXT"), "APPLE\r\n");
}

TEST(ShellSignals, MakeToAFileEndedLeavesTheOldFileOrTheWholeNewOne) {
  for (const char* step : {"fsync", "rename"}) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      TempDir d;
      d.write("DIRECTRI.TXT", "APPLE\r\n");
      d.write("APPLE.WHL", listFile({"PIP", "CORE"}));
      d.write("OUT.TXT", "old");
      const int status = commandEndedBySignal(d, {"make", "APPLE", "--seed", "1", "-o", "OUT.TXT"}, step, "OUT.TXT", sig);
      const std::string what = std::string(step) + ", " + strsignal(sig);
      ASSERT_TRUE(WIFSIGNALED(status)) << what << ": status " << status;
      EXPECT_EQ(namesIn(d.path()), (std::set<std::string>{"APPLE.WHL", "DIRECTRI.TXT", "OUT.TXT"})) << what;
      if (std::string(step) == "fsync") {
        EXPECT_EQ(d.read("OUT.TXT"), "old") << what;
      } else {
        EXPECT_NE(d.read("OUT.TXT").find("PIP"), std::string::npos) << what;
      }
    }
  }
}

}  // namespace
}  // namespace vonk::test
