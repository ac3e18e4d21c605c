// The list commands on a real, tiny disk that fills up, turns read-only or
// vanishes, and with list files that go missing behind the directory's back.
// Each fault is met twice: once the user removes the cause before pressing
// the key and the retry goes through; once it stays and the program gives up
// with every old file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "console/lock.h"
#include "flows/mainmenu.h"
#include "support/harness.h"
#include "support/tinydisk.h"

namespace vonk {
namespace {

using test::listFile;

namespace fs = std::filesystem;


// Every file and folder of the disk with its bytes, but the filler.
using Snapshot = test::TinyDisk::Snapshot;

struct Rig : test::DiskRig {
  int lockFd = -1;  // the disk's lock as another program holds it
  ~Rig() { unlock(); }
  void lock() {
    lockFd = ::open(disk.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(lockFd, LOCK_EX | LOCK_NB), 0);
  }
  void unlock() {
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
  }
  void standardLists() {
    write("DIRECTRI.TXT", "APPLE\r\nMOON\r\n");
    write("APPLE.WHL", listFile({"RED", "GREEN"}));
    write("MOON.WHL", listFile({"FULL"}));
  }
  void start() {
    auto r = test::runUntilIdle([&] { runModule(t.m.platform(encodeHandover(test::launcherBlock(1)))); });
    EXPECT_EQ(r.outcome, test::Outcome::Waiting);
  }
};

struct Fault {
  const char* name;
  const char* dataPath;                     // typed in the settings dialogue
  std::function<void(Rig&)> prepare;        // the disk before the start
  std::function<void(Rig&)> drive;          // keys up to the failing step
  std::function<void(Rig&)> cure;           // what the user corrects
  int number;
  std::vector<Key> finish;                  // keys after a retry that went through
  std::function<void(Rig&)> afterRetry;     // the disk after that
  std::function<void(Snapshot&)> givenUp;   // what a give-up may leave changed
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

void f4NewList(Rig& r) {
  r.press(key::kF4);
  r.typeLine("nut");
  r.typeLine("walnut");
  r.typeLine("");
  r.typeLine("");  // the edit prompt: on to the menu
  r.press("S");
}

void f5SaveToOtherPath(Rig& r) {
  r.press(key::kF5);
  r.press(key::kEnter);  // APPLE
  r.typeLine("");
  r.press("S");
  r.press("Y");
  r.typeLine("A:\\OTHER");
}

void f5SaveFirstList(Rig& r, const Key& how) {
  r.press(key::kF5);
  r.press(key::kEnter);  // APPLE
  r.typeLine("1");
  r.typeLine("blue");
  r.typeLine("");
  r.press(how);
  r.press(key::kEnter);  // to the data path
}

const Fault kFaults[] = {
    {"NewListSavedOnAFullDisk", "A:", [](Rig& r) { r.standardLists(); r.disk.fill(); }, f4NewList,
     [](Rig& r) { r.disk.freeSpace(); }, err::kDiskFull, {},
     [](Rig& r) {
       EXPECT_EQ(r.snapshot()["NUT.WHL"], listFile({"WALNUT"}));
       EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "APPLE\r\nMOON\r\nNUT\r\n");
     },
     nullptr},
    {"ListAlphabetizedOntoAFullDisk", "A:", [](Rig& r) { r.standardLists(); r.disk.fill(); },
     [](Rig& r) { f5SaveFirstList(r, "A"); }, [](Rig& r) { r.disk.freeSpace(); }, err::kDiskFull, {key::kEsc},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["APPLE.WHL"], listFile({"BLUE", "GREEN"})); }, nullptr},
    {"DirectoryOfANewListOnAFullDisk", "A:",
     [](Rig& r) {
       // Room for exactly one more page: the list file takes it, and the
       // directory's new copy finds none.
       r.standardLists();
       r.write(".pad", std::string(4096, 'p'));
       r.disk.fill();
       fs::remove(r.disk.file(".pad"));
     },
     f4NewList, [](Rig& r) { r.disk.freeSpace(); }, err::kDiskFull, {},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "APPLE\r\nMOON\r\nNUT\r\n"); },
     // The list was saved before the directory failed; given up, it goes
     // again, as no directory lists it.
     nullptr},
    {"DeletionOnAFullDisk", "A:", [](Rig& r) { r.standardLists(); r.disk.fill(); },
     [](Rig& r) {
       r.press(key::kF6);
       r.press(key::kEnter);
     },
     [](Rig& r) { r.disk.freeSpace(); }, err::kDiskFull, {key::kEsc},
     [](Rig& r) {
       EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "MOON\r\n");
       EXPECT_EQ(r.snapshot().count("APPLE.WHL"), 0u);
     },
     nullptr},
    {"RenameWhenTheDirectoryFindsNoRoom", "A:", [](Rig& r) { r.standardLists(); r.disk.fill(); },
     [](Rig& r) {
       r.press(key::kF5);
       r.press(key::kEnter);
       r.typeLine("31");
       r.typeLine("pear");
     },
     [](Rig& r) { r.disk.freeSpace(); }, err::kDiskFull, {key::kEnter, key::kEsc, key::kEsc},
     [](Rig& r) {
       EXPECT_EQ(r.snapshot()["PEAR.WHL"], listFile({"RED", "GREEN"}));
       EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "MOON\r\nPEAR\r\n");
     },
     nullptr},
    {"NewListOnAWriteProtectedDisk", "A:", [](Rig& r) { r.standardLists(); ASSERT_TRUE(r.disk.readOnly(true)); },
     f4NewList, [](Rig& r) { r.disk.readOnly(false); }, err::kPermissionDenied, {},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "APPLE\r\nMOON\r\nNUT\r\n"); }, nullptr},
    {"DeletionOnAWriteProtectedDisk", "A:",
     [](Rig& r) { r.standardLists(); ASSERT_TRUE(r.disk.readOnly(true)); },
     [](Rig& r) {
       r.press(key::kF6);
       r.press(key::kEnter);
     },
     [](Rig& r) { r.disk.readOnly(false); }, err::kPermissionDenied, {key::kEsc},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "MOON\r\n"); }, nullptr},
    {"RenameOnAWriteProtectedDisk", "A:", [](Rig& r) { r.standardLists(); ASSERT_TRUE(r.disk.readOnly(true)); },
     [](Rig& r) {
       r.press(key::kF5);
       r.press(key::kEnter);
       r.typeLine("31");
       r.typeLine("pear");
     },
     [](Rig& r) { r.disk.readOnly(false); }, err::kPermissionDenied, {key::kEnter, key::kEsc, key::kEsc},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "MOON\r\nPEAR\r\n"); }, nullptr},
    {"DataPathFolderMissing", "A:\\LISTS", [](Rig& r) { r.standardLists(); },
     [](Rig& r) { r.press(key::kF4); }, [](Rig& r) { fs::create_directory(r.disk.file("LISTS")); },
     err::kPathNotFound, {key::kEnter},  // no name: no list
     [](Rig& r) { EXPECT_EQ(r.snapshot()["LISTS/DIRECTRI.TXT"], ""); }, nullptr},
    {"AlteredListFileMissing", "A:", [](Rig& r) { r.standardLists(); fs::remove(r.disk.file("APPLE.WHL")); },
     [](Rig& r) {
       r.press(key::kF5);
       r.press(key::kEnter);
     },
     [](Rig& r) { r.write("APPLE.WHL", listFile({"BACK"})); }, err::kFileNotFound, {key::kEnter, key::kEsc, key::kEsc},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "APPLE\r\nMOON\r\n"); }, nullptr},
    {"AlteredListFileIsAFolder", "A:",
     [](Rig& r) {
       r.standardLists();
       fs::remove(r.disk.file("APPLE.WHL"));
       fs::create_directory(r.disk.file("APPLE.WHL"));
     },
     [](Rig& r) {
       r.press(key::kF5);
       r.press(key::kEnter);
     },
     [](Rig& r) {
       fs::remove(r.disk.file("APPLE.WHL"));
       r.write("APPLE.WHL", listFile({"BACK"}));
     },
     err::kPathFileAccess, {key::kEnter, key::kEsc, key::kEsc},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["APPLE.WHL"], listFile({"BACK"})); }, nullptr},
    {"DeletedListFileMissing", "A:", [](Rig& r) { r.standardLists(); fs::remove(r.disk.file("APPLE.WHL")); },
     [](Rig& r) {
       r.press(key::kF6);
       r.press(key::kEnter);
     },
     [](Rig& r) { r.write("APPLE.WHL", listFile({"BACK"})); }, err::kFileNotFound, {key::kEsc},
     [](Rig& r) {
       EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "MOON\r\n");
       EXPECT_EQ(r.snapshot().count("APPLE.WHL"), 0u);
     },
     // The name of a list without a file leaves the directory all the same,
     // or no later deletion could ever remove it.
     [](Snapshot& s) { s["DIRECTRI.TXT"] = "MOON\r\n"; }},
    {"DeletedListFileIsAFolder", "A:",
     [](Rig& r) {
       r.standardLists();
       fs::remove(r.disk.file("APPLE.WHL"));
       fs::create_directory(r.disk.file("APPLE.WHL"));
     },
     [](Rig& r) {
       r.press(key::kF6);
       r.press(key::kEnter);
     },
     [](Rig& r) {
       fs::remove(r.disk.file("APPLE.WHL"));
       r.write("APPLE.WHL", listFile({"BACK"}));
     },
     err::kPathFileAccess, {key::kEsc},
     [](Rig& r) { EXPECT_EQ(r.snapshot().count("APPLE.WHL"), 0u); },
     [](Snapshot& s) { s["DIRECTRI.TXT"] = "MOON\r\n"; }},
    // Another program changes the directory (its lock is held) for longer
    // than the save waits: the list file is not written either.
    {"DirectoryLockedByAnotherProgram", "A:", [](Rig& r) { r.standardLists(); },
     [](Rig& r) {
       r.press(key::kF4);
       r.typeLine("nut");
       r.typeLine("walnut");
       r.typeLine("");
       r.typeLine("");
       r.then([&r] { r.lock(); });  // while the menu waits for S
       r.press("S");
     },
     [](Rig& r) { r.unlock(); }, err::kPermissionDenied, {},
     [](Rig& r) {
       EXPECT_EQ(r.snapshot()["NUT.WHL"], listFile({"WALNUT"}));
       EXPECT_EQ(r.snapshot()["DIRECTRI.TXT"], "APPLE\r\nMOON\r\nNUT\r\n");
     },
     nullptr},
    // The save to a folder without a directory file makes an empty one
    // before the list file fails to be written; given up, it goes again.
    {"SaveToAnotherPathWhoseListFileIsAFolder", "A:",
     [](Rig& r) {
       r.standardLists();
       fs::create_directories(r.disk.file("OTHER/APPLE.WHL"));
     },
     f5SaveToOtherPath, [](Rig& r) { fs::remove(r.disk.file("OTHER/APPLE.WHL")); }, err::kPathFileAccess,
     {key::kEsc},
     [](Rig& r) {
       EXPECT_EQ(r.snapshot()["OTHER/APPLE.WHL"], listFile({"RED", "GREEN"}));
       EXPECT_EQ(r.snapshot()["OTHER/DIRECTRI.TXT"], "APPLE\r\n");
     },
     nullptr},
    {"DriveVanishesBeforeTheSave", "A:", [](Rig& r) { r.standardLists(); },
     [](Rig& r) {
       r.press(key::kF5);
       r.press(key::kEnter);
       r.then([&r] { fs::remove(r.link); });  // the stick is pulled
       r.typeLine("1");
       r.typeLine("blue");
       r.typeLine("");
       r.press("S");
       r.press(key::kEnter);
     },
     [](Rig& r) { fs::create_directory_symlink(r.disk.path(), r.link); }, err::kDiskNotReady, {key::kEsc},
     [](Rig& r) { EXPECT_EQ(r.snapshot()["APPLE.WHL"], listFile({"BLUE", "GREEN"})); }, nullptr},
};

struct ListFaults : ::testing::TestWithParam<Fault> {
  Rig r;
  Snapshot before;
  void SetUp() override {
    if (!r.mapDriveA()) GTEST_SKIP() << "needs root to mount a tmpfs";
    setFolderLockWait(200);
    GetParam().prepare(r);
    before = r.snapshot();
    r.press(key::kF2);
    r.typeLine(GetParam().dataPath);
    for (int k = 0; k < 3; ++k) r.press(key::kEnter);  // grid, listing, directions unchanged
    GetParam().drive(r);
    r.noteError();
  }
  void TearDown() override {
    setFolderLockWait(kFolderLockWaitMs);
    r.disk.readOnly(false);
    r.disk.freeSpace();
  }
};

TEST_P(ListFaults, TheRetryGoesThroughOnceTheCauseIsRemoved) {
  const Fault& f = GetParam();
  r.then([&] { f.cure(r); });
  r.press(key::kEnter);
  for (const Key& k : f.finish) r.press(k);
  r.start();
  EXPECT_EQ(r.errors, std::vector<int>{f.number});
  EXPECT_TRUE(r.onStatusScreen());
  f.afterRetry(r);
  EXPECT_EQ(r.strays(), std::vector<std::string>{});
}

TEST_P(ListFaults, ASecondFailureGivesUpAndKeepsTheOldFiles) {
  const Fault& f = GetParam();
  r.press(key::kEnter);
  r.noteError();
  r.press(key::kEnter);
  r.start();
  EXPECT_EQ(r.errors, (std::vector<int>{f.number, f.number}));
  EXPECT_TRUE(r.onStatusScreen());
  r.disk.readOnly(false);
  r.disk.freeSpace();
  if (f.givenUp) f.givenUp(before);
  EXPECT_EQ(r.snapshot(), before);
  EXPECT_EQ(r.strays(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OnARealDisk, ListFaults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vonk
