// Several programs writing one list directory at once: the built vonk's
// import and samples in processes of their own, and the puzzle maker's F4
// on the headless machine in this one. Each change of the directory is made
// under the folder's lock, so no name is lost, and a writer that cannot get
// the lock leaves the folder as it was.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/lock.h"
#include "flows/mainmenu.h"
#include "shell/spawn.h"
#include "support/harness.h"
#include "support/tinydisk.h"

namespace vonk::test {
namespace {

namespace fs = std::filesystem;

// A vonk started and not waited for; its output goes to files in scratch.
struct Started {
  pid_t pid = -1;
  std::string err;  // the file of its standard error
};

Started startVonk(const std::vector<std::string>& args, const fs::path& folder, const fs::path& scratch) {
  static int serial = 0;
  Started s;
  const std::string base = (scratch / ("run" + std::to_string(serial++))).string();
  s.err = base + ".err";
  const std::string out = base + ".out", in = base + ".in";
  std::ofstream(in).close();
  s.pid = ::fork();
  if (s.pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(::open(in.c_str(), O_RDONLY), 0);
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
    ::dup2(::open(s.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    std::vector<std::string> copy = args;
    std::string program = VONK_BINARY;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  return s;
}

int waitFor(const Started& s) {
  int status = 0;
  ::waitpid(s.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// The folder's lock as another program holds it.
struct HeldLock {
  explicit HeldLock(const fs::path& folder) : fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { ::close(fd); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  int fd;
};

// Whether another thread (another open file description, as another
// program has) gets the folder's lock within a short wait.
bool otherThreadLocks(const fs::path& folder) {
  bool locked = false;
  std::thread([&] {
    try {
      FolderLock lock(folder.string(), 50);
      locked = true;
    } catch (const FolderBusy&) {
    }
  }).join();
  return locked;
}

// Within a thread the lock nests, also by another path to the same folder,
// and lasts until the outermost one ends; another thread, like another
// program, is kept out for as long.
TEST(Lock, NestsWithinAThreadAndKeepsOthersOut) {
  TempDir dir;
  fs::create_directory(dir.path() / "data");
  fs::create_directory_symlink(dir.path() / "data", dir.path() / "link");
  {
    FolderLock outer((dir.path() / "data").string(), 0);
    EXPECT_FALSE(otherThreadLocks(dir.path() / "data"));
    {
      FolderLock inner((dir.path() / "link").string(), 0);
    }
    EXPECT_FALSE(otherThreadLocks(dir.path() / "link"));
    // The lock is the folder's flock, as any program sees it.
    const int fd = ::open((dir.path() / "data").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
  }
  EXPECT_TRUE(otherThreadLocks(dir.path() / "data"));
  EXPECT_TRUE(fs::is_empty(dir.path() / "data")) << "no lock file";
  try {
    FolderLock missing((dir.path() / "gone").string(), 0);
    ADD_FAILURE() << "a missing folder was locked";
  } catch (const DosError& e) {
    EXPECT_EQ(e.number(), err::kPathNotFound);
  }
}

// 20 imports and the puzzle maker's F4 into one folder, all at once, round
// after round: every name ends up in the directory, and every listed name
// has its file. On a tmpfs where there is one, whose quick fsync lets the
// rounds go fast; the programs race each other all the same.
TEST(Lock, ParallelImportsAndF4KeepEveryName) {
  TempDir scratch;
  constexpr int kImports = 20;
  for (int k = 0; k < kImports; ++k) scratch.write("w" + std::to_string(k) + ".txt", "WORD" + std::to_string(k) + "\n");
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Machine t;
    TinyDisk disk(1024);
    const fs::path folder = disk.mounted() ? fs::path(disk.path()) : t.dir.path();
    t.m.files.setDrive('C', folder.string());
    std::ofstream(folder / "DIRECTRI.TXT", std::ios::binary) << "ZZOLD\r\n";
    std::ofstream(folder / "ZZOLD.WHL", std::ios::binary) << listFile({"OLD"});
    std::vector<Started> runs;
    for (int k = 0; k < kImports; ++k)
      runs.push_back(startVonk({"import", scratch.file("w" + std::to_string(k) + ".txt"), "L" + std::to_string(k)},
                               folder, scratch.path()));
    t.keys().press(key::kF4);
    t.keys().type("MAKER");
    t.keys().press(key::kEnter);
    t.keys().type("CAT");
    t.keys().press(key::kEnter);
    t.keys().press(key::kEnter);  // no second word
    t.keys().press(key::kEnter);  // the edit prompt: on to the menu
    t.keys().press("S");
    const auto r = runUntilIdle([&] { runModule(t.m.platform(encodeHandover(launcherBlock(1)))); });
    EXPECT_EQ(r.outcome, Outcome::Waiting);
    EXPECT_EQ(t.text(1, 31, 18), "VONK STATUS SCREEN");
    for (const Started& s : runs) EXPECT_EQ(waitFor(s), 0) << slurp(s.err);

    std::set<std::string> want{"MAKER", "ZZOLD"};
    for (int k = 0; k < kImports; ++k) want.insert("L" + std::to_string(k));
    const std::vector<std::string> listed = lines(slurp(folder / "DIRECTRI.TXT"));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), want);
    EXPECT_EQ(listed.size(), want.size());
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    for (const std::string& name : want) EXPECT_TRUE(fs::exists(folder / (name + ".WHL"))) << name;
    EXPECT_EQ(slurp(folder / "MAKER.WHL"), listFile({"CAT"}));
    if (HasFailure()) break;
  }
}

// While another program holds the folder's lock, import and samples wait
// for it, then fail with a message that says so, leaving the folder as it
// was; once it is free they go through.
TEST(Lock, WritersGiveUpOnALockThatIsHeldAndWriteNothing) {
  TempDir scratch, folder;
  scratch.write("words.txt", "CAT\nDOG\n");
  folder.write("DIRECTRI.TXT", "APPLE\r\n");
  folder.write("APPLE.WHL", listFile({"RED"}));
  const Snapshot before = snapshot(folder.path());
  {
    HeldLock held(folder.path());
    const Started import = startVonk({"import", scratch.file("words.txt"), "PETS"}, folder.path(), scratch.path());
    const Started samples = startVonk({"samples"}, folder.path(), scratch.path());
    EXPECT_EQ(waitFor(import), 1);
    EXPECT_EQ(waitFor(samples), 1);
    for (const auto& [s, command] : {std::pair{import, "import"}, std::pair{samples, "samples"}}) {
      const std::string err = slurp(s.err);
      EXPECT_EQ(err.rfind(std::string("vonk ") + command + ": ", 0), 0u) << err;
      EXPECT_NE(err.find("is in use by another program"), std::string::npos) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_EQ(snapshot(folder.path()), before);
  }
  EXPECT_EQ(runVonk({"import", scratch.file("words.txt"), "PETS"}, folder.path()).status, 0);
  EXPECT_EQ(folder.read("DIRECTRI.TXT"), "APPLE\r\nPETS\r\n");
}

// vonk samples on disks of every size up to one that takes all five lists:
// a list file whose name finds no room in the directory goes again, so
// every list file on the disk is listed, whatever the disk took.
TEST(Lock, SamplesOnAFullDiskLeaveNoListOutsideTheDirectory) {
  bool directoryFailed = false;
  for (int kilobytes = 4; kilobytes <= 48; kilobytes += 4) {
    SCOPED_TRACE(std::to_string(kilobytes) + " KB");
    TinyDisk disk(kilobytes);
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a tmpfs";
    const Ran r = runVonk({"samples"}, disk.path());
    ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
    if (r.status == 1) {
      EXPECT_EQ(r.err.rfind("vonk samples: ", 0), 0u) << r.err;
      directoryFailed = directoryFailed || r.err.find("DIRECTRI.TXT") != std::string::npos;
    }
    const std::string directory = fs::exists(disk.file("DIRECTRI.TXT")) ? slurp(disk.file("DIRECTRI.TXT")) : "";
    const std::vector<std::string> listed = lines(directory);
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(disk.path())) {
      const std::string name = e.path().filename().string();
      if (e.path().extension() == ".WHL") files.insert(name.substr(0, name.size() - 4));
    }
    EXPECT_EQ(files, std::set<std::string>(listed.begin(), listed.end()));
    EXPECT_EQ(disk.strays(), std::vector<std::string>{});
    EXPECT_EQ(lines(r.out), listed) << "standard output names the lists copied";
    if (r.status == 0) {
      EXPECT_EQ(listed.size(), 5u);
    }
  }
  EXPECT_TRUE(directoryFailed) << "no disk size made the directory the step that failed";
}

}  // namespace
}  // namespace vonk::test
