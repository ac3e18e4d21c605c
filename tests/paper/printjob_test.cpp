// Print jobs on a PDF device and the messages of a printer command.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/errors.h"
#include "console/printer.h"
#include "paper/pdfread.h"
#include "paper/textpages.h"
#include "support/harness.h"

namespace vonk {
namespace {

struct GiveUp {};

// Records each error number and lets the step be tried again `retries`
// times, then gives up.
struct Errors {
  int retries = 0;
  std::vector<int> numbers;
  void install(Printer& p) {
    p.setErrorHandler([this](int n) {
      numbers.push_back(n);
      if (static_cast<int>(numbers.size()) > retries) throw GiveUp{};
    });
  }
};

std::string pdfOf(const std::vector<std::vector<std::string>>& pages) {
  return paper::textPagesPdf(pages, paper::a4());
}

// Prints one job: `pages` pages of `lines` lines each, page k's lines
// reading "PAGE k LINE n", marked page by page when `marked`.
void printJob(Printer& p, int pages, int lines, bool marked = true) {
  for (int k = 1; k <= pages; ++k) {
    for (int n = 1; n <= lines; ++n) p.printerWriteLine("PAGE " + std::to_string(k) + " LINE " + std::to_string(n));
    if (marked) p.endPage();
  }
  p.endJob();
}

std::vector<std::string> filesIn(const test::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PdfPrinter, EachJobANewFileEachPrintedPageASheet) {
  test::TempDir dir;
  dir.write("JOB-2.pdf", "someone else's");
  Printer p(dir.file("JOB.pdf"));
  p.setPdfWriter(pdfOf);
  printJob(p, 2, 66);
  // A page cut short and a line without its end, as a stopped print leaves.
  p.printerWriteLine("ONLY LINE");
  p.printerWrite("HALF");
  p.endJob();
  printJob(p, 3, 60);

  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"JOB-2.pdf", "JOB-3.pdf", "JOB-4.pdf", "JOB.pdf"}));
  EXPECT_EQ(dir.read("JOB-2.pdf"), "someone else's");
  const std::vector<std::string> first = test::pdfPages(dir.read("JOB.pdf"));
  ASSERT_EQ(first.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    const std::vector<std::string> lines = test::plainLines(first[static_cast<std::size_t>(k)]);
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines.front(), "PAGE " + std::to_string(k + 1) + " LINE 1");
    EXPECT_EQ(lines.back(), "PAGE " + std::to_string(k + 1) + " LINE 66");
  }
  EXPECT_EQ(test::plainLines(test::pdfPages(dir.read("JOB-3.pdf")).at(0)), (std::vector<std::string>{"ONLY LINE", "HALF"}));
  EXPECT_EQ(test::pdfFacts(dir.read("JOB-4.pdf")).pages, 3);
}

TEST(PdfPrinter, UnmarkedJobIsCutIntoContinuousFeedPages) {
  test::TempDir dir;
  Printer p(dir.file("out.PDF"));
  p.setPdfWriter(pdfOf);
  printJob(p, 1, 140, false);
  const std::vector<std::string> pages = test::pdfPages(dir.read("out.PDF"));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(test::plainLines(pages[1]).front(), "PAGE 1 LINE 67");
  EXPECT_EQ(test::plainLines(pages[2]).size(), 8u);
}

TEST(PdfPrinter, FailuresWriteNothing) {
  struct Case {
    const char* name;
    std::string device;  // in the test folder
    Printer::PdfWriter writer;
    int number;
  };
  const std::vector<Case> cases = {
      {"no writer", "A.pdf", nullptr, err::kDeviceUnavailable},
      {"writer fails", "A.pdf", [](const auto&) -> std::string { throw std::runtime_error("no fonts"); },
       err::kDeviceUnavailable},
      {"folder missing", "NO/A.pdf", pdfOf, err::kDeviceUnavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    Printer p(dir.file(c.device));
    p.setPdfWriter(c.writer);
    Errors errors{1, {}};
    errors.install(p);
    EXPECT_THROW(printJob(p, 1, 10), GiveUp);
    EXPECT_EQ(errors.numbers, (std::vector<int>{c.number, c.number}));
    EXPECT_TRUE(filesIn(dir).empty());
  }
}

TEST(PdfPrinter, PipedToACommandWholeForEveryRun) {
  test::TempDir dir;
  // The first run fails after reading everything; the retry is a new run
  // that gets the whole PDF again.
  const std::string out = dir.file("OUT.pdf"), tries = dir.file("TRIES");
  Printer p("pdf|cat > '" + out + "'; echo x >> '" + tries + "'; [ $(wc -l < '" + tries + "') -ge 2 ]");
  p.setPdfWriter(pdfOf);
  Errors errors{1, {}};
  errors.install(p);
  printJob(p, 2, 60);
  EXPECT_EQ(errors.numbers, std::vector<int>{err::kDeviceFault});
  EXPECT_EQ(test::pdfFacts(dir.read("OUT.pdf")).pages, 2);
  EXPECT_EQ(test::plainLines(test::pdfPages(dir.read("OUT.pdf")).at(1)).back(), "PAGE 2 LINE 60");
}

TEST(CommandMessage, FirstLineOfTheCommandsErrorsIsKept) {
  struct Case {
    const char* command;
    int number;  // 0: printed
    const char* message;
  };
  const std::vector<Case> cases = {
      {"|cat >/dev/null; echo 'lp: Error - No default destination.' >&2; echo second >&2; exit 1", err::kDeviceFault,
       "lp: Error - No default destination."},
      {"|no-such-printer-command", err::kDeviceUnavailable, "sh: 1: no-such-printer-command: not found"},
      {"|printf '\\n\\nlate first line\\r\\n' >&2; cat >/dev/null", 0, "late first line"},
      // More than a pipe holds: read as it comes, so the command never waits.
      {"|head -c 300000 /dev/zero | tr '\\0' e >&2; cat >/dev/null", 0, nullptr},
      {"|cat >/dev/null", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Printer p(c.command);
    p.setTimeout(std::chrono::milliseconds(3000));
    Errors errors;
    errors.install(p);
    if (c.number) {
      EXPECT_THROW(printJob(p, 1, 5), GiveUp);
      EXPECT_EQ(errors.numbers, std::vector<int>{c.number});
    } else {
      printJob(p, 1, 5);
      EXPECT_TRUE(errors.numbers.empty());
    }
    EXPECT_EQ(p.commandMessage(), c.message ? std::string(c.message) : std::string(200, 'e'));
  }
}

}  // namespace
}  // namespace vonk
