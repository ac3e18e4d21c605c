// Printing to a PDF file goes through the program's one whole-file writer:
// a new file, never over one, and nothing left beside it when a signal
// ends the program in the middle of the write.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "console/leftovers.h"
#include "console/printer.h"
#include "console/wholefile.h"
#include "support/harness.h"

namespace vonk {
namespace {

using test::namesIn;

void printJob(const std::string& device) {
  Printer lp(device);
  lp.setPdfWriter([](const std::vector<std::vector<std::string>>& pages) { return "%PDF " + pages.at(0).at(0); });
  lp.printerWriteLine("HELLO");
  lp.endJob();
}

std::string gStep;
void termAtStep(const char* step, const std::string& target) {
  // At the naming, the names taken already are tried first: the signal
  // comes as the job takes the free one.
  if (gStep == step && (gStep == "fsync" || target.find("PUZZLE-3.pdf") != std::string::npos)) ::raise(SIGTERM);
}

TEST(PdfFile, ANewFileEachJobAndNothingLeftWhenASignalEndsTheWrite) {
  test::TempDir d;
  d.write("PUZZLE.pdf", "mine");
  printJob(d.file("PUZZLE.pdf"));
  EXPECT_EQ(d.read("PUZZLE.pdf"), "mine");
  EXPECT_EQ(d.read("PUZZLE-2.pdf"), "%PDF HELLO");

  for (const char* step : {"fsync", "rename"}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      removeLeftoversOnEndingSignals();
      gStep = step;
      setWriteStepHook(termAtStep);
      try {
        printJob(d.file("PUZZLE.pdf"));
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << step << ": " << status;
  }
  // Ended before it had its name, the third job left nothing; ended as it
  // took it, it is whole.
  EXPECT_EQ(namesIn(d.path()), (std::set<std::string>{"PUZZLE.pdf", "PUZZLE-2.pdf", "PUZZLE-3.pdf"}));
  EXPECT_EQ(d.read("PUZZLE-3.pdf"), "%PDF HELLO");
}

}  // namespace
}  // namespace vonk
