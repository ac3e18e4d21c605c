#include "console/printer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/errors.h"
#include "support/harness.h"

namespace vonk {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

struct Stop {};

// The error handler of a test: records each number and lets the step be
// retried `retries` times (after `fix`, if any), then gives up.
struct Handler {
  int retries = 0;
  std::function<void()> fix;
  std::vector<int> numbers;
  void install(Printer& p) {
    p.setErrorHandler([this](int n) {
      numbers.push_back(n);
      if (static_cast<int>(numbers.size()) > retries) throw Stop{};
      if (fix) fix();
    });
  }
};

std::string line(char c) { return std::string(80, c); }

TEST(Printer, EightyColumnLines) {
  struct Case {
    std::function<void(Printer&)> send;
    std::string printed;
  };
  const std::vector<Case> cases = {
      {[](Printer& p) { p.printerWriteLine(line('a')); }, line('a') + "\r\n"},
      {[](Printer& p) {
         for (char c : line('b')) p.printerWrite(std::string(1, c));
         p.printerWriteLine();
       },
       line('b') + "\r\n"},
      {[](Printer& p) { p.printerWriteLine(line('c') + "d"); }, line('c') + "\r\nd\r\n"},
      {[](Printer& p) {
         p.printerWrite(line('e') + line('f'));
         p.printerWriteLine();
         p.printerWriteLine();
       },
       line('e') + "\r\n" + line('f') + "\r\n\r\n"},
      {[](Printer& p) {
         p.printerWrite("ab");
         p.printerWriteLine("cd");
       },
       "abcd\r\n"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.write("LPT", "kept\r\n");
    Printer p(dir.file("LPT"));
    c.send(p);
    p.endJob();
    EXPECT_EQ(dir.read("LPT"), "kept\r\n" + c.printed);
  }
}

TEST(Printer, DeviceFromTheEnvironment) {
  ::setenv("VONK_PRINTER", "|lp", 1);
  EXPECT_EQ(Printer().device(), "|lp");
  ::unsetenv("VONK_PRINTER");
  EXPECT_EQ(Printer().device(), "PRINTER.TXT");
}

TEST(Printer, CommandGetsOneRunPerJob) {
  test::TempDir dir;
  const std::string out = dir.file("OUT");
  Printer p("|cat >> '" + out + "'; echo end >> '" + out + "'");
  p.printerWriteLine("one");
  p.printerWrite(line('x'));
  p.printerWriteLine();
  p.endJob();
  EXPECT_EQ(dir.read("OUT"), "one\r\n" + line('x') + "\r\nend\n");
  p.printerWriteLine("two");
  p.endJob();
  p.endJob();  // no job: the command is not started
  EXPECT_EQ(dir.read("OUT"), "one\r\n" + line('x') + "\r\nend\ntwo\r\nend\n");
}

TEST(Printer, FailingCommandsAreErrors) {
  struct Case {
    const char* command;
    int number;
  };
  for (Case c : {Case{"exit 3", err::kDeviceFault}, Case{"head -c 10 >/dev/null", err::kDeviceFault},
                 Case{"kill -9 $$", err::kDeviceFault}, Case{"no-such-printer-command-here", err::kDeviceUnavailable}}) {
    SCOPED_TRACE(c.command);
    // Whatever the program does with SIGPIPE, a command that stops reading
    // must not end it.
    auto old = ::signal(SIGPIPE, SIG_DFL);
    Printer p(std::string("|") + c.command);
    Handler h;
    h.install(p);
    try {
      for (int i = 0; i < 200; ++i) p.printerWriteLine(line('p'));
      p.endJob();
      ADD_FAILURE() << "the failure went unnoticed";
    } catch (const Stop&) {
    }
    ::signal(SIGPIPE, old);
    ASSERT_EQ(h.numbers.size(), 1u);
    EXPECT_EQ(h.numbers[0], c.number);
    p.abandonJob();
  }
}

// After a failed run the retry starts the command again, and that run
// gets the whole job.
TEST(Printer, RetriedCommandPrintsTheWholeJob) {
  test::TempDir dir;
  const std::string mark = dir.file("MARK"), out = dir.file("OUT");
  Printer p("|if [ -e '" + mark + "' ]; then cat > '" + out + "'; else touch '" + mark + "'; exit 3; fi");
  Handler h;
  h.retries = 1;
  h.install(p);
  p.printerWriteLine("first");
  p.printerWriteLine("second");
  p.endJob();
  EXPECT_EQ(h.numbers, std::vector<int>{err::kDeviceFault});
  EXPECT_EQ(dir.read("OUT"), "first\r\nsecond\r\n");
}

TEST(Printer, ACommandThatTakesNothingTimesOut) {
  for (const char* command : {"sleep 30", "cat >/dev/null; sleep 30"}) {
    SCOPED_TRACE(command);
    Printer p(std::string("|") + command);
    p.setTimeout(milliseconds(300));
    Handler h;
    h.install(p);
    const auto start = steady_clock::now();
    try {
      // More than a pipe holds.
      for (int i = 0; i < 2000; ++i) p.printerWriteLine(line('s'));
      p.endJob();
      ADD_FAILURE() << "no time-out";
    } catch (const Stop&) {
    }
    p.abandonJob();  // ends the command
    EXPECT_EQ(h.numbers, std::vector<int>{err::kDeviceTimeout});
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// An abandoned job's command is ended while its input is still open, even a
// command that ignores SIGTERM: it never gets the end of input that would
// make the part it has a job of its own.
TEST(Printer, AnAbandonedCommandNeverSeesTheEndOfItsInput) {
  for (const char* trap : {"", "trap '' TERM; "}) {
    SCOPED_TRACE(trap);
    test::TempDir dir;
    Printer p(std::string("|") + trap + "cat > '" + dir.file("OUT") + "' && echo whole > '" + dir.file("MARK") + "'");
    for (int i = 0; i < 20; ++i) p.printerWriteLine(line('a'));
    // The command is under way (its trap set) when the job is abandoned.
    const auto deadline = steady_clock::now() + std::chrono::seconds(2);
    while (dir.read("OUT").size() < 20 * 82 && steady_clock::now() < deadline) ::usleep(1000);
    ASSERT_EQ(dir.read("OUT").size(), 20u * 82);
    p.abandonJob();  // returns once the command has ended
    EXPECT_FALSE(dir.exists("MARK"));
  }
}

// An abandoned job leaves a printer file as it was before the job: cut back
// to its old length, or gone again when the job made it.
TEST(Printer, AnAbandonedJobLeavesThePrinterFileAsItWas) {
  for (const char* old : {"earlier jobs\r\n", ""}) {
    SCOPED_TRACE(*old ? "an old file" : "no file");
    test::TempDir dir;
    if (*old) dir.write("LPT", old);
    Printer p(dir.file("LPT"));
    p.printerWriteLine("part of");
    p.printerWrite("a page");
    ASSERT_TRUE(dir.exists("LPT"));
    p.abandonJob();
    EXPECT_EQ(dir.exists("LPT"), *old != 0);
    EXPECT_EQ(dir.read("LPT"), old);
    p.printerWriteLine("the next job");
    p.endJob();
    EXPECT_EQ(dir.read("LPT"), std::string(old) + "the next job\r\n");
  }
}

TEST(Printer, FileErrorsAndTheirRetry) {
  test::TempDir dir;
  const std::string folder = dir.file("LPT");
  Printer p(folder + "/PRN");
  Handler h;
  h.retries = 1;
  h.fix = [&] { std::filesystem::create_directory(folder); };
  h.install(p);
  p.printerWriteLine("after the folder came");
  p.endJob();
  EXPECT_EQ(h.numbers, std::vector<int>{err::kDeviceUnavailable});
  EXPECT_EQ(dir.read("LPT/PRN"), "after the folder came\r\n");

  if (std::filesystem::exists("/dev/full")) {
    Printer full("/dev/full");
    Handler f;
    f.install(full);
    EXPECT_THROW(full.printerWriteLine("lost"), Stop);
    EXPECT_EQ(f.numbers, std::vector<int>{err::kDiskFull});
    full.abandonJob();
  }
}

// Without a handler a failure reaches the caller; the job is kept, so that
// the next attempt sends what the printer did not take.
TEST(Printer, WithoutAHandlerTheJobIsKept) {
  test::TempDir dir;
  const std::string folder = dir.file("LPT");
  Printer p(folder + "/PRN");
  try {
    p.printerWrite("ab");
    FAIL() << "no error";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), err::kDeviceUnavailable);
  }
  std::filesystem::create_directory(folder);
  p.printerWriteLine("cd");
  p.endJob();
  EXPECT_EQ(dir.read("LPT/PRN"), "abcd\r\n");
}

}  // namespace
}  // namespace vonk

namespace vonk {
namespace {

// A sheet printer: "sheet:" before a PDF device. Its job is the document
// the printing code makes, in place of any printed lines, delivered as a
// PDF job to that device.
TEST(SheetPrinter, TheDocumentGoesToTheDeviceAfterSheet) {
  test::TempDir dir;
  EXPECT_FALSE(Printer(dir.file("a.pdf")).printsSheets());
  Printer p("sheet:" + dir.file("a.pdf"));
  EXPECT_TRUE(p.printsSheets());
  EXPECT_EQ(p.device(), dir.file("a.pdf"));
  int made = 0;
  p.printerWriteLine("not printed");
  p.printDocument([&] { return "%PDF sheet " + std::to_string(++made); });
  p.endJob();
  p.printDocument([&] { return "%PDF sheet " + std::to_string(++made); });
  p.endJob();
  p.endJob();  // no job: no file
  EXPECT_EQ(dir.read("a.pdf"), "%PDF sheet 1");
  EXPECT_EQ(dir.read("a-2.pdf"), "%PDF sheet 2");
  EXPECT_FALSE(dir.exists("a-3.pdf"));

  Printer piped("sheet:pdf|cat > '" + dir.file("piped") + "'");
  piped.printDocument([] { return std::string("%PDF piped"); });
  piped.endJob();
  EXPECT_EQ(dir.read("piped"), "%PDF piped");
}

// A document that cannot be made is error 68 and is made again when the
// handler returns; one made is not made again when its delivery is
// retried; a sheet printer on a device that is no PDF device is error 68
// and prints nothing.
TEST(SheetPrinter, FailuresAreErrorsAndRetriesMakeTheDocumentOnce) {
  test::TempDir dir;
  {
    Printer p("sheet:" + dir.file("s.pdf"));
    Handler h;
    h.retries = 1;
    h.install(p);
    int calls = 0;
    p.printDocument([&]() -> std::string {
      if (++calls == 1) throw std::runtime_error("cannot load the PDF writer");
      return "%PDF made";
    });
    p.endJob();
    EXPECT_EQ(h.numbers, std::vector<int>{err::kDeviceUnavailable});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dir.read("s.pdf"), "%PDF made");
  }
  {
    // The folder of the file is missing until the handler makes it.
    Printer p("sheet:" + dir.file("later/s.pdf"));
    Handler h;
    h.retries = 1;
    h.fix = [&] { std::filesystem::create_directory(dir.file("later")); };
    h.install(p);
    int calls = 0;
    p.printDocument([&] { return "%PDF " + std::to_string(++calls); });
    p.endJob();
    EXPECT_EQ(h.numbers, std::vector<int>{err::kDeviceUnavailable});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dir.read("later/s.pdf"), "%PDF 1");
  }
  for (const char* device : {"s.txt", "|cat > s.txt"}) {
    SCOPED_TRACE(device);
    Printer p(std::string("sheet:") + device);
    Handler h;
    h.install(p);
    p.printDocument([] { return std::string("%PDF"); });
    EXPECT_THROW(p.endJob(), Stop);
    EXPECT_EQ(h.numbers, std::vector<int>{err::kDeviceUnavailable});
    p.abandonJob();
    EXPECT_FALSE(dir.exists("s.txt"));
  }
}

}  // namespace
}  // namespace vonk
