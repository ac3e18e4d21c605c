// Text export, the printer file and the launcher's PSWITCH.DAT on a real,
// tiny disk that fills up, turns read-only, loses a folder or vanishes.
// In the puzzle maker each fault is met twice: once the user removes the
// cause before pressing the key and the retry goes through; once it stays
// and the program gives up with every old file as it was. The launcher has
// no error handler: a failure there ends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/errors.h"
#include "launcher/launcher.h"
#include "flows/mainmenu.h"
#include "support/harness.h"
#include "support/tinydisk.h"

namespace vonk {
namespace {

using test::listFile;

namespace fs = std::filesystem;

const char* const kBar =
    "P=PRINT     A=ASCII     S=SOLUTION     C=CUSTOMIZE     H=HIDE AGAIN     ESC=EXIT";
const char* const kHeading = "                            *** WORD SEARCH PUZZLE ***";
const std::string kOldPuz = "an old puzzle\r\nkept as it was\r\n";


std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  EXPECT_EQ(at, bytes.size()) << "bytes after the last line end";
  return lines;
}

// Every file and folder of the disk with its bytes, but the filler.
using Snapshot = test::TinyDisk::Snapshot;

struct Rig : test::DiskRig {
  std::vector<std::string> puzzleRows;  // screen rows 1 to 22 when the save began
  std::unique_ptr<Printer> printer;     // when the printer is a file on the disk

  void standardFiles() {
    write("DIRECTRI.TXT", "PETS\r\n");
    write("PETS.WHL", listFile({"CAT", "DOG", "GOLD FISH", "HAMSTER"}));
    write("OLD.PUZ", kOldPuz);
  }
  void notePuzzle() {
    then([this] {
      puzzleRows.clear();
      for (int row = 1; row <= 22; ++row) puzzleRows.push_back(t.text(row));
    });
  }
  bool inActionMenu() { return t.screen().visiblePage() == 0 && t.text(23) == kBar; }
  // The data path on drive A, then a box puzzle of the first list.
  void makePuzzle() {
    press(key::kF2);
    typeLine("A:");
    for (int k = 0; k < 3; ++k) press(key::kEnter);  // grid, listing, directions unchanged
    press(key::kF3);
    press(key::kEnter);
    press("1");
    notePuzzle();  // the finished puzzle, while the action menu waits
  }
  void start() {
    auto body = [&] {
      const std::string block = encodeHandover(test::launcherBlock(1));
      if (printer) runModule(Platform{t.m.console, t.m.files, *printer, t.m.clock, t.m.rng, t.m.runner, block});
      else runModule(t.m.platform(block));
    };
    EXPECT_EQ(test::runUntilIdle(body).outcome, test::Outcome::Waiting);
  }
};

// ---- Text export ----

struct ExportFault {
  const char* name;
  std::function<void(Rig&)> prepare;  // the disk before the start
  std::function<void(Rig&)> name_;    // the keys of the file name, up to the failing step
  std::function<void(Rig&)> cure;     // what the user corrects
  int number;
  std::string saved;                  // the file that a retry writes
};

void PrintTo(const ExportFault& f, std::ostream* os) { *os << f.name; }

// The overwrite question is answered with Enter; the fault may come while
// the program waits for that key.
void saveOverOld(Rig& r, const std::function<void(Rig&)>& beforeConfirm) {
  r.press("A");
  r.typeLine("OLD.PUZ");
  if (beforeConfirm) r.then([&r, beforeConfirm] { beforeConfirm(r); });
  r.press(key::kEnter);
}

const ExportFault kExportFaults[] = {
    {"FullDisk", [](Rig& r) { r.standardFiles(); r.disk.fill(); }, [](Rig& r) { saveOverOld(r, nullptr); },
     [](Rig& r) { r.disk.freeSpace(); }, err::kDiskFull, "OLD.PUZ"},
    {"WriteProtectedDisk", [](Rig& r) { r.standardFiles(); ASSERT_TRUE(r.disk.readOnly(true)); },
     [](Rig& r) { saveOverOld(r, nullptr); }, [](Rig& r) { ASSERT_TRUE(r.disk.readOnly(false)); },
     err::kPermissionDenied, "OLD.PUZ"},
    {"MissingFolder", [](Rig& r) { r.standardFiles(); },
     [](Rig& r) {
       r.press("A");
       r.typeLine("\\PUZ\\NEW.PUZ");  // behind the data path "A:"
     },
     [](Rig& r) { fs::create_directory(r.disk.file("PUZ")); }, err::kPathNotFound, "PUZ/NEW.PUZ"},
    {"DriveFolderGone", [](Rig& r) { r.standardFiles(); },
     // The stick is pulled while the overwrite question waits.
     [](Rig& r) { saveOverOld(r, [](Rig& rig) { fs::remove(rig.link); }); },
     [](Rig& r) { fs::create_directory_symlink(r.disk.path(), r.link); }, err::kDiskNotReady, "OLD.PUZ"},
};

struct ExportFaults : ::testing::TestWithParam<ExportFault> {
  Rig r;
  Snapshot before;
  void SetUp() override {
    if (!r.mapDriveA()) GTEST_SKIP() << "needs root to mount a tmpfs";
    GetParam().prepare(r);
    before = r.snapshot();
    r.makePuzzle();
    GetParam().name_(r);
    r.noteError();
  }
  void TearDown() override {
    r.disk.readOnly(false);
    r.disk.freeSpace();
  }
};

TEST_P(ExportFaults, TheRetrySavesOnceTheCauseIsRemoved) {
  const ExportFault& f = GetParam();
  r.then([&] { f.cure(r); });
  r.press(key::kEnter);
  r.start();
  EXPECT_EQ(r.errors, std::vector<int>{f.number});
  EXPECT_TRUE(r.inActionMenu()) << r.t.text(23);
  ASSERT_EQ(r.puzzleRows.size(), 22u);
  // The puzzle as it was on the screen, and only the one file changed.
  std::vector<std::string> lines = linesOf(r.snapshot()[f.saved]);
  ASSERT_EQ(lines.size(), 34u);  // all eight directions, words not scrambled
  EXPECT_EQ(lines[0], kHeading);
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(lines[row + 2], r.puzzleRows[row - 1].substr(0, 79)) << row;
  Snapshot after = r.snapshot();
  after.erase(f.saved);
  before.erase(f.saved);
  after.erase("PUZ");
  EXPECT_EQ(after, before);
  EXPECT_EQ(r.strays(), std::vector<std::string>{});
}

TEST_P(ExportFaults, ASecondFailureGivesUpAndKeepsTheOldFile) {
  const ExportFault& f = GetParam();
  r.press(key::kEnter);
  r.noteError();
  r.press(key::kEnter);
  r.start();
  EXPECT_EQ(r.errors, (std::vector<int>{f.number, f.number}));
  EXPECT_TRUE(r.onStatusScreen());
  r.disk.readOnly(false);
  r.disk.freeSpace();
  if (!fs::exists(r.link)) fs::create_directory_symlink(r.disk.path(), r.link);
  EXPECT_EQ(r.snapshot(), before);
  EXPECT_EQ(r.snapshot()["OLD.PUZ"], kOldPuz);
  EXPECT_EQ(r.strays(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OnARealDisk, ExportFaults, ::testing::ValuesIn(kExportFaults),
                         [](const ::testing::TestParamInfo<ExportFault>& p) { return std::string(p.param.name); });

// The drive is not ready when the name is checked, so the old file is not
// seen; once the disk is back the open goes through, and the old file is
// only replaced after the overwrite question.
TEST(ExportOnARealDisk, AFileHiddenByADriveNotReadyIsOnlyReplacedWhenConfirmed) {
  for (const Key& answer : {key::kEsc, key::kEnter}) {
    Rig r;
    if (!r.mapDriveA()) GTEST_SKIP() << "needs root to mount a tmpfs";
    r.standardFiles();
    r.makePuzzle();
    r.press("A");
    r.t.keys().type("OLD.PUZ");
    r.then([&r] { fs::remove(r.link); });
    r.press(key::kEnter);
    r.noteError();
    r.then([&r] { fs::create_directory_symlink(r.disk.path(), r.link); });
    r.press(key::kEnter);
    std::string question;
    r.then([&] { question = r.t.text(23, 6, 20); });
    r.press(answer);
    r.start();
    EXPECT_EQ(r.errors, std::vector<int>{err::kDiskNotReady});
    EXPECT_EQ(question, "FILE ALREADY EXISTS!");
    EXPECT_TRUE(r.inActionMenu()) << r.t.text(23);
    const std::string saved = r.snapshot()["OLD.PUZ"];
    if (answer == key::kEsc) {
      EXPECT_EQ(saved, kOldPuz);
    } else {
      ASSERT_EQ(linesOf(saved).size(), 34u);
      EXPECT_EQ(linesOf(saved)[3], r.puzzleRows[0].substr(0, 79));
    }
    EXPECT_EQ(r.strays(), std::vector<std::string>{});
  }
}

// ---- The printer file ----

struct PrinterFault {
  const char* name;
  const char* device;                 // on the disk
  std::function<void(Rig&)> prepare;  // the disk before the start
  std::function<void(Rig&)> cure;
  int number;
  int checksBefore;  // keyboard checks of the printing before the failure
};

void PrintTo(const PrinterFault& f, std::ostream* os) { *os << f.name; }

// Earlier jobs fill most of a page of the disk: the top of the new page
// (78 bytes) and six screen rows (82 bytes each) still fit, and the disk is
// full after 26 characters of the seventh row. Printing checks the keyboard
// twice above the rows and after each row, 8 times before the failure.
const std::string kEarlierJobs(4096 - 78 - 6 * 82 - 26, 'k');

const PrinterFault kPrinterFaults[] = {
    {"FullDisk", "PRINTER.TXT",
     [](Rig& r) {
       r.standardFiles();
       r.write("PRINTER.TXT", kEarlierJobs);
       r.disk.fill();
     },
     [](Rig& r) { r.disk.freeSpace(); }, err::kDiskFull, 8},
    {"MissingFolder", "LPT/PRINTER.TXT", [](Rig& r) { r.standardFiles(); },
     [](Rig& r) { fs::create_directory(r.disk.file("LPT")); }, err::kDeviceUnavailable, 0},
};

struct PrinterFaults : ::testing::TestWithParam<PrinterFault> {
  Rig r;
  std::string earlier;
  void SetUp() override {
    if (!r.mapDriveA()) GTEST_SKIP() << "needs root to mount a tmpfs";
    GetParam().prepare(r);
    earlier = r.snapshot()[GetParam().device];
    r.printer = std::make_unique<Printer>(r.disk.file(GetParam().device));
    r.makePuzzle();
    r.press("P");
    r.typeLine("1");
    r.t.keys().idlePolls(GetParam().checksBefore);
    r.noteError();
  }
  void TearDown() override { r.disk.freeSpace(); }
};

TEST_P(PrinterFaults, TheRetryPrintsThePageWholeOnce) {
  const PrinterFault& f = GetParam();
  r.then([&] { f.cure(r); });
  r.press(key::kEnter);
  r.start();
  EXPECT_EQ(r.errors, std::vector<int>{f.number});
  EXPECT_TRUE(r.inActionMenu()) << r.t.text(23);
  std::string printed = r.snapshot()[f.device];
  ASSERT_EQ(printed.substr(0, earlier.size()), earlier);
  std::vector<std::string> lines = linesOf(printed.substr(earlier.size()));
  ASSERT_EQ(lines.size(), 66u) << "nothing lost, nothing doubled";
  EXPECT_EQ(lines[6], kHeading);
  ASSERT_EQ(r.puzzleRows.size(), 22u);
  for (int row = 1; row <= 22; ++row) EXPECT_EQ(lines[row + 11], r.puzzleRows[row - 1]) << row;
}

TEST_P(PrinterFaults, ASecondFailureGivesUp) {
  const PrinterFault& f = GetParam();
  r.press(key::kEnter);
  r.noteError();
  r.press(key::kEnter);
  r.start();
  EXPECT_EQ(r.errors, (std::vector<int>{f.number, f.number}));
  EXPECT_TRUE(r.onStatusScreen());
  // A job reaches the file whole or not at all: the part of the page the
  // disk took is gone again.
  r.disk.freeSpace();
  EXPECT_EQ(r.snapshot()[f.device], earlier);
}

INSTANTIATE_TEST_SUITE_P(OnARealDisk, PrinterFaults, ::testing::ValuesIn(kPrinterFaults),
                         [](const ::testing::TestParamInfo<PrinterFault>& p) { return std::string(p.param.name); });

// ---- PSWITCH.DAT of the launcher ----

struct SwitchFault {
  const char* name;
  std::function<void(test::TinyDisk&)> fault;
  int number;
};

TEST(LauncherOnARealDisk, AFailedPrinterSwitchEndsTheLauncherAndKeepsTheOldFile) {
  const SwitchFault cases[] = {
      {"full", [](test::TinyDisk& d) { d.fill(); }, err::kDiskFull},
      {"write-protected", [](test::TinyDisk& d) { ASSERT_TRUE(d.readOnly(true)); }, err::kPermissionDenied},
  };
  for (const SwitchFault& c : cases) {
    SCOPED_TRACE(c.name);
    test::TinyDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a tmpfs";
    test::Machine t;
    t.m.files.setDrive('C', disk.path());
    {
      std::FILE* f = std::fopen(disk.file("PSWITCH.DAT").c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fputs("2\r\n", f);
      std::fclose(f);
    }
    c.fault(disk);
    t.keys().press("c");  // colour monitor
    t.keys().press("P");  // printer switch
    t.keys().press("1");  // continuous feed: the file is written
    int number = 0;
    try {
      test::runUntilIdle([&] { runLauncher(t.m.platform()); });
    } catch (const DosError& e) {
      number = e.number();
    }
    EXPECT_EQ(number, c.number);
    // The switch had read the old file and drew the new choice first.
    EXPECT_EQ(t.text(18, 10, 61), " Printer Switch presently set for a CONTINUOUS FEED PRINTER. ");
    disk.readOnly(false);
    disk.freeSpace();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(disk.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"PSWITCH.DAT"});
    std::FILE* f = std::fopen(disk.file("PSWITCH.DAT").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char bytes[8] = {};
    const std::size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    EXPECT_EQ(std::string(bytes, n), "2\r\n");
  }
}

}  // namespace
}  // namespace vonk
