/*
 * Tests DosFiles on real folders: how DOS names reach host files, how items and lines are read,
 * and how a save replaces its file. The Files fixture makes a temporary folder drive C and turns a
 * thrown DosError into its number, which the cases compare. Writes are held until closeAll, so
 * that is where a save succeeds or fails, and a second closeAll retries it. Tests that need
 * failing system calls or might block do that work in a child process.
 */
#include "console/files.h"

#include "console/screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/harness.h"
#include "support/syscalls.h"
#include "support/tinydisk.h"

namespace vonk {
namespace {

namespace fs = std::filesystem;

struct Files : ::testing::Test {
  Files() { files.setDrive('C', dir.path().string()); }
  // Reads until atEnd, so both a lost item and an extra empty one at the end of the file show in
  // the result.
  std::vector<std::string> items(const std::string& bytes) {
    dir.write("T.TXT", bytes);
    files.openRead("T.TXT");
    std::vector<std::string> out;
    while (!files.atEnd()) out.push_back(files.readItem());
    files.closeAll();
    return out;
  }
  // Gives 0 when op throws nothing. Other exception types are not caught and fail the test.
  int errorOf(const std::function<void()>& op) {
    try {
      op();
    } catch (const DosError& e) {
      return e.number();
    }
    return 0;
  }
  // Members are destroyed in reverse order, so files goes before the folder it works in.
  test::TempDir dir;
  DosFiles files;
};

TEST_F(Files, ReadItemSplitsAndUnquotesAsDosDoes) {
  using V = std::vector<std::string>;
  // A line end closes an item even when nothing is in it: "A," and then "B" on the next line give
  // A, an empty item and B. Blanks around an unquoted item are dropped, and a comma inside quotes
  // does not split.
  struct Case {
    const char* bytes;
    V want;
  } cases[] = {
      {"\"CAT\"\r\n\"SEA HORSE\"\r\n\"\"\r\n", V{"CAT", "SEA HORSE", ""}},
      {"  APPLE  ,  PEAR\r\n", V{"APPLE", "PEAR"}},
      {"\"A,B\",C\r\n", V{"A,B", "C"}},
      {"A,\r\nB\r\n", V{"A", "", "B"}},
      {"ONE\nTWO\rTHREE", V{"ONE", "TWO", "THREE"}},       // LF-only and CR-only ends
      {"\"OPEN\r\nNEXT\r\n", V{"OPEN", "NEXT"}},          // an unterminated quote ends at its line
      {"\"X\" junk,Y\r\n", V{"X", "Y"}},
      {"\r\n\r\nZ\r\n", V{"", "", "Z"}},
      {"LAST\r\n\x1a", V{"LAST"}},                          // CTRL+Z ends a DOS text file
      {"", V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(items(c.bytes), c.want) << c.bytes;
}

TEST_F(Files, ReadingPastTheEndAndWithoutAnOpenFileAreErrors) {
  dir.write("T.TXT", "A\r\n");
  files.openRead("T.TXT");
  EXPECT_EQ(files.readItem(), "A");
  // The file is still open here, so both readers report its end; after closeAll the same call is a
  // bad file number instead.
  EXPECT_EQ(errorOf([&] { files.readItem(); }), err::kInputPastEnd);
  EXPECT_EQ(errorOf([&] { files.readFileLine(); }), err::kInputPastEnd);
  files.closeAll();
  EXPECT_EQ(errorOf([&] { files.readItem(); }), err::kBadFileNumber);
}

TEST_F(Files, LongItemsAndLinesAreCutNotOverflowed) {
  std::string big(1 << 20, 'W');
  // The item is 1048576 characters long. Its first 255 are kept and the others are skipped, so the
  // next read starts at NEXT and not in the middle of the W's.
  auto got = items(big + "\r\nNEXT\r\n");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].size(), 255u);
  EXPECT_EQ(got[1], "NEXT");
}

// What is left after the items read comes back byte for byte, however it is
// written: for a file to keep what the program does not read.
TEST_F(Files, TheRestOfAFileIsReadAndWrittenUnchanged) {
  const std::string tail = "B\r\n\r\n" + std::string(100000, 'L') + "\nC\x1a after the end mark\0\r";
  struct Case {
    std::string bytes;
    int items;  // read before the rest
    std::string rest;
  } cases[] = {
      {"ONE\r\nA," + tail, 2, tail},
      {"ONE\r\n\x1aTWO", 1, "\x1aTWO"},
      {"ONE\r\n", 1, ""},
  };
  // In the first case two reads take ONE with its line end and A with its comma, so the rest
  // starts in the middle of a line. In the second the rest starts at the CTRL+Z, which ends the
  // items but is itself kept.
  for (const Case& c : cases) {
    dir.write("T.TXT", c.bytes);
    files.openRead("T.TXT");
    for (int k = 0; k < c.items; ++k) files.readItem();
    EXPECT_EQ(files.readRest(), c.rest);
    EXPECT_TRUE(files.atEnd());
    files.closeAll();
    files.openWrite("T.TXT");
    files.writeFileLine("NEW");
    // writeBytes adds nothing, where writeFileLine adds CR LF; a line end added here would make
    // the file grow with every save.
    files.writeBytes(c.rest);
    files.closeAll();
    EXPECT_EQ(dir.read("T.TXT"), "NEW\r\n" + c.rest);
  }
}

TEST_F(Files, DosNamesMapToHostFiles) {
  fs::create_directories(dir.path() / "Lists" / "old");
  dir.write("Lists/old/apple.whl", "\"A\"\r\n");
  fs::path other = dir.path() / "drive-b";
  fs::create_directory(other);
  // This folder is empty, so B:APPLE.WHL must fail although drive C holds a file of that name.
  files.setDrive('B', other.string());
  // The errors are told apart by what is missing: a folder on the way gives path not found, the
  // last name file not found, and a drive without a folder disk not ready. A comma or slash in a
  // name, or no file name at all, is a bad file name.
  struct Case {
    const char* name;
    int error;  // 0: opens
  } cases[] = {
      {"C:\\LISTS\\OLD\\APPLE.WHL", 0},
      {"lists\\old\\Apple.Whl", 0},
      {"\\LISTS\\OLD\\..\\OLD\\APPLE.WHL", 0},
      {"C:..\\..\\LISTS\\OLD\\APPLE.WHL", 0},  // ".." stops at the root of the drive
      {"C:\\LISTS\\NONE\\APPLE.WHL", err::kPathNotFound},
      {"C:\\LISTS\\OLD\\PEAR.WHL", err::kFileNotFound},
      {"B:APPLE.WHL", err::kFileNotFound},
      {"D:APPLE.WHL", err::kDiskNotReady},
      {"C:\\LISTS\\OLD\\A,B.WHL", err::kBadFileName},
      {"C:\\LISTS\\OLD\\A/B.WHL", err::kBadFileName},
      {"C:\\LISTS\\", err::kBadFileName},
      {"", err::kBadFileName},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf([&] { files.openRead(c.name); }), c.error) << c.name;
  files.closeAll();
}

TEST_F(Files, NewFilesGetUpperCaseNamesAndWritesEndInCrLf) {
  files.openWrite("list1.whl");
  files.writeQuoted("CAT");
  files.writeValue(2);
  files.writeFileLine("");
  EXPECT_FALSE(dir.exists("LIST1.WHL")) << "nothing is on disk before closeAll";
  files.closeAll();
  // Each of the three writes ends its own line: the quoted text, the number without blanks around
  // it, and the empty line as a bare CR LF.
  EXPECT_EQ(dir.read("LIST1.WHL"), "\"CAT\"\r\n2\r\n\r\n");
  // The answer outlives closeAll and is about the latest save.
  EXPECT_TRUE(files.madeNewFile());
  files.openWrite("LIST1.WHL");
  files.closeAll();
  EXPECT_FALSE(files.madeNewFile()) << "the second save replaced a file";
}

TEST_F(Files, AFailedSaveKeepsTheOldFileAndCanBeSavedAgain) {
  fs::create_directory(dir.path() / "sub");
  dir.write("sub/KEEP.TXT", "old\r\n");
  files.openWrite("SUB\\KEEP.TXT");
  files.writeFileLine("new");
  // The folder goes away before the save completes.
  fs::rename(dir.path() / "sub", dir.path() / "gone");
  // The failed closeAll must keep both the bytes and the pending save, as the retry below is given
  // neither again.
  EXPECT_EQ(errorOf([&] { files.closeAll(); }), err::kPathNotFound);
  EXPECT_EQ(dir.read("gone/KEEP.TXT"), "old\r\n");
  fs::rename(dir.path() / "gone", dir.path() / "sub");
  files.closeAll();  // the retry of the failed save
  EXPECT_EQ(dir.read("sub/KEEP.TXT"), "new\r\n");
  for (auto& e : fs::directory_iterator(dir.path() / "sub"))
    EXPECT_EQ(e.path().filename(), "KEEP.TXT") << "no temporary file is left behind";
}

TEST_F(Files, SavingThroughASymlinkReplacesItsTargetAndKeepsTheMode) {
  dir.write("REAL.TXT", "old\r\n");
  ::chmod(dir.file("REAL.TXT").c_str(), 0640);
  fs::create_symlink(dir.path() / "REAL.TXT", dir.path() / "LINK.TXT");
  files.openWrite("LINK.TXT");
  files.writeFileLine("new");
  files.closeAll();
  // A rename over LINK.TXT itself would make it a regular file and leave the old text in REAL.TXT;
  // this check and the next one catch that.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "LINK.TXT"));
  EXPECT_EQ(dir.read("REAL.TXT"), "new\r\n");
  struct stat st{};
  ::stat(dir.file("REAL.TXT").c_str(), &st);
  // The mask leaves out the file type bits, which st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A save keeps the mode of the file it replaces, and gives a new file the
// mode any new file gets; when that takes a chmod and the chmod fails, the
// save fails and the old file stays.
TEST_F(Files, ASaveWhoseModeCannotBeSetFails) {
  // With umask 022 a new file gets 0666 less 022, which is 0644. Replacing a 0644 file therefore
  // needs no chmod and works even while chmod fails; replacing a 0640 file needs one.
  struct Case {
    const char* name;
    int oldMode;  // 0: no old file
    int error;    // of the save
    int mode;     // of the file afterwards
  } cases[] = {
      {"OTHER.TXT", 0640, err::kPermissionDenied, 0640},
      {"SAME.TXT", 0644, 0, 0644},  // the new file has that mode already
      {"NEW.TXT", 0, 0, 0644},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.oldMode) {
      dir.write(c.name, "old\r\n");
      ::chmod(dir.file(c.name).c_str(), static_cast<mode_t>(c.oldMode));
    }
    // The umask and the system call filter last as long as the process, so each case has a child
    // of its own. The child hands back the error number, and the parent then looks at the file on
    // disk.
    const int got = test::inChild([&] {
      ::umask(022);
      if (!test::failCalls({SYS_fchmod, SYS_fchmodat}, EPERM)) return test::kNoFilter;
      files.openWrite(c.name);
      files.writeFileLine("new");
      return errorOf([&] { files.closeAll(); });
    });
    if (got == test::kNoFilter) GTEST_SKIP() << "no seccomp filters here";
    EXPECT_EQ(got, c.error);
    EXPECT_EQ(dir.read(c.name), c.error ? "old\r\n" : "new\r\n");
    struct stat st{};
    ::stat(dir.file(c.name).c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, static_cast<mode_t>(c.mode));
  }
  // With position 0, rfind matches only at the start of the name, so 0 means that the name begins
  // with ".vonk-".
  for (auto& e : fs::directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename().string().rfind(".vonk-", 0), 0u) << "a temporary file is left: " << e.path();
}

// Opening a file for writing creates nothing: a delete that fails (here all
// of them) cannot leave a file behind.
TEST_F(Files, OpeningForWritingLeavesNothingOnDisk) {
  const int got = test::inChild([&] {
    if (!test::failCalls({SYS_unlink, SYS_unlinkat}, EIO)) return test::kNoFilter;
    files.openWrite("NEW.TXT");
    // Drops the pending file without saving it, where closeAll would write it.
    files.discardAll();
    return 0;
  });
  if (got == test::kNoFilter) GTEST_SKIP() << "no seccomp filters here";
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A named pipe would hold the open until someone writes to it, and a link to
// /dev/zero would never end: only regular files are read or replaced, and
// anything else is error 75 at once, with nothing changed.
TEST_F(Files, WhatIsNotARegularFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(dir.file("PIPE.PUZ").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir.path() / "ZERO.PUZ");
  fs::create_symlink(dir.path() / "PIPE.PUZ", dir.path() / "TOPIPE.PUZ");
  fs::create_directory(dir.path() / "DIR.PUZ");
  // The result tells which step went wrong: 1 to 4 are the checks in the loop, in their order, and
  // 0 means that all names passed.
  const int got = test::inChild([&] {
    ::alarm(5);  // a blocked open ends the child, and the test fails
    for (const char* name : {"PIPE.PUZ", "ZERO.PUZ", "TOPIPE.PUZ", "DIR.PUZ"}) {
      if (errorOf([&] { files.openRead(name); }) != err::kPathFileAccess) return 1;
      if (files.fileExists(name)) return 2;
      if (errorOf([&] { files.openWrite(name); }) != err::kPathFileAccess) return 3;
      // A refused open must leave no file open, so a read finds no file number to use.
      if (errorOf([&] { files.readFileLine(); }) != err::kBadFileNumber) return 4;
    }
    return 0;
  });
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(fs::is_fifo(dir.path() / "PIPE.PUZ"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "ZERO.PUZ"));
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

TEST_F(Files, RenameDeleteCreateAndExists) {
  dir.write("A.WHL", "a");
  dir.write("B.WHL", "b");
  // A rename never replaces another file: B.WHL keeps its text, and A.WHL is still there for the
  // next rename.
  EXPECT_EQ(errorOf([&] { files.renameFile("A.WHL", "B.WHL"); }), err::kFileAlreadyExists);
  EXPECT_EQ(dir.read("B.WHL"), "b");
  files.renameFile("A.WHL", "c.whl");
  EXPECT_TRUE(dir.exists("C.WHL"));
  EXPECT_EQ(errorOf([&] { files.renameFile("A.WHL", "D.WHL"); }), err::kFileNotFound);
  files.renameFile("C.WHL", "c.WHL");  // onto itself: nothing to do
  EXPECT_EQ(dir.read("C.WHL"), "a");
  files.deleteFile("c.whl");
  EXPECT_FALSE(dir.exists("C.WHL"));
  EXPECT_EQ(errorOf([&] { files.deleteFile("C.WHL"); }), err::kFileNotFound);
  // The handler fails the test if it is called; discardFile reports a missing file by returning
  // false.
  files.setErrorHandler([](int) { FAIL() << "discardFile never goes to the error handler"; });
  dir.write("D.WHL", "d");
  EXPECT_TRUE(files.discardFile("d.WHL"));
  EXPECT_FALSE(dir.exists("D.WHL"));
  EXPECT_FALSE(files.discardFile("D.WHL"));
  // Without a handler, errors are thrown again.
  files.setErrorHandler(nullptr);
  files.createIfMissing("DIRECTRI.TXT");
  EXPECT_EQ(dir.read("DIRECTRI.TXT"), "");
  dir.write("DIRECTRI.TXT", "X\r\n");
  files.createIfMissing("directri.txt");
  EXPECT_EQ(dir.read("DIRECTRI.TXT"), "X\r\n");
  EXPECT_TRUE(files.fileExists("b.whl"));
  // A missing folder or a drive that is not set counts as "not there" and throws nothing.
  EXPECT_FALSE(files.fileExists("NONE\\B.WHL"));
  EXPECT_FALSE(files.fileExists("Q:B.WHL"));
}

TEST_F(Files, TheErrorHandlerRetriesTheFailingOperation) {
  std::vector<int> seen;
  files.setErrorHandler([&](int n) {
    seen.push_back(n);
    dir.write("LATE.TXT", "here\r\n");  // the user puts the file in place
  });
  // When the handler returns, the open is tried again. The first try reports file not found, the
  // handler writes the file, and the second try succeeds, so one number is seen.
  files.openRead("LATE.TXT");
  EXPECT_EQ(files.readFileLine(), "here");
  EXPECT_EQ(seen, std::vector<int>{err::kFileNotFound});
}

TEST_F(Files, TheFileListShowsEveryNameWhole) {
  fs::create_directory(dir.path() / "PUZ");
  for (const char* n : {"A.PUZ", "B.PUZ", "C.PUZ", "D.PUZ", "E.PUZ", "F.PUZ", "G.PUZ"}) dir.write(std::string("PUZ/") + n, "");
  TextScreen s;
  s.setTextWindow(2, 20);
  // Columns are 13 wide, so six take 78 of the 80 columns and the seventh name starts row 3.
  showFileList(s, files, "PUZ\\*.PUZ");
  EXPECT_EQ(s.rowText(2, 1, 70), "A.PUZ        B.PUZ        C.PUZ        D.PUZ        E.PUZ        F.PUZ")
      << "six DOS names to a row";
  EXPECT_EQ(s.rowText(3, 1, 5), "G.PUZ");
  dir.write("PUZ/A-VERY-LONG-NAME.PUZ", "");
  TextScreen t;
  t.setTextWindow(2, 20);
  showFileList(t, files, "PUZ\\*.PUZ");
  // The long name has 20 characters, and one blank after it makes the columns 21 wide, so the
  // second name starts at column 22.
  EXPECT_EQ(t.rowText(2, 1, 24), "A-VERY-LONG-NAME.PUZ A.P") << "a long host name widens the columns";
}

TEST_F(Files, WildcardsMatchNameAndExtensionApart) {
  fs::create_directory(dir.path() / "PUZ");
  for (const char* n : {"ONE.PUZ", "two.puz", "THREE.TXT", "PUZ"}) dir.write(std::string("PUZ/") + n, "");
  // The file called just PUZ has no extension and must not match. Case is ignored in matching, but
  // names come back as the host spells them.
  EXPECT_EQ(files.matchFiles("C:\\PUZ\\*.PUZ"), (std::vector<std::string>{"ONE.PUZ", "two.puz"}));
  EXPECT_EQ(files.matchFiles("PUZ\\T*.*"), (std::vector<std::string>{"THREE.TXT", "two.puz"}));
  // An existing folder without a match gives an empty list; only a missing folder is an error.
  EXPECT_TRUE(files.matchFiles("*.PUZ").empty());
  EXPECT_EQ(errorOf([&] { files.matchFiles("NONE\\*.PUZ"); }), err::kPathNotFound);
}

TEST(FilesOnARealDisk, DiskFullAndWriteProtectedKeepTheOldFile) {
  test::TinyDisk disk(64);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a tmpfs";
  DosFiles files;
  files.setDrive('A', disk.path());
  files.openWrite("A:LIST.WHL");
  files.writeFileLine("old");
  files.closeAll();
  disk.fill();
  files.openWrite("A:LIST.WHL");
  files.writeFileLine(std::string(8000, 'n'));
  int number = 0;
  try {
    files.closeAll();
  } catch (const DosError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, err::kDiskFull);
  // The old file is "old" and CR LF, 5 bytes; the new one is 8000 characters and CR LF, 8002
  // bytes.
  EXPECT_EQ(std::filesystem::file_size(disk.file("LIST.WHL")), 5u) << "the old file is intact";
  disk.freeSpace();
  files.closeAll();  // the retry after the user made room
  EXPECT_EQ(std::filesystem::file_size(disk.file("LIST.WHL")), 8002u);

  ASSERT_TRUE(disk.readOnly(true));
  number = 0;
  try {
    // Write protection is reported by the open already, before any text is handed over, unlike the
    // full disk, which shows at closeAll.
    files.openWrite("A:LIST.WHL");
  } catch (const DosError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, err::kPermissionDenied);
  EXPECT_EQ(std::filesystem::file_size(disk.file("LIST.WHL")), 8002u);
  disk.readOnly(false);
}

TEST(FilesOnARealDisk, ADriveWhoseFolderDisappearsIsNotReady) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "usb");
  DosFiles files;
  files.setDrive('A', (dir.path() / "usb").string());
  files.createIfMissing("A:DIRECTRI.TXT");
  // The root of the drive itself is gone, which is a drive not ready; a missing folder below the
  // root would be path not found.
  std::filesystem::remove_all(dir.path() / "usb");
  int number = 0;
  try {
    files.openRead("A:DIRECTRI.TXT");
  } catch (const DosError& e) {
    number = e.number();
  }
  EXPECT_EQ(number, err::kDiskNotReady);
}

}  // namespace
}  // namespace vonk
