// The PDF writer's plugin as an install may leave it: a copy of vonk with
// the plugin beside it, cut short, of another build, or not a file at all.
// Each is one line and exit status 1, at once, and the output is not
// touched; never a crash, never a wait.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPlugin = fs::path(VONK_BINARY).parent_path() / "libvonk-paper.so";

struct Timed {
  Ran ran;
  std::chrono::milliseconds took;
};

// Runs `program` in `folder`; a run that has not ended after 10 seconds is
// killed (SIGALRM), so that a hang fails the test instead of stopping it.
Timed runProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder) {
  const fs::path err = folder / "stderr";
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(e, 2);
    ::alarm(10);
    execProgram(program, args);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Timed t;
  t.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  t.ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  t.ran.err = slurp(err);
  fs::remove(err);
  return t;
}

// A copy of the programs (vonk and the plugin beside it) in bin/, and a
// data folder with a list and an old PDF in data/.
struct Install {
  TempDir d;
  fs::path bin = fs::path(d.path()) / "bin", data = fs::path(d.path()) / "data";
  Install() {
    fs::create_directories(bin);
    fs::create_directories(data);
    fs::copy_file(VONK_BINARY, bin / "vonk");
    std::ofstream(data / "DIRECTRI.TXT", std::ios::binary) << "PETS\r\n";
    std::ofstream(data / "PETS.WHL", std::ios::binary) << listFile({"CAT", "DOG", "HAMSTER"});
    std::ofstream(data / "old.pdf", std::ios::binary) << "the old worksheets";
  }
  fs::path plugin() const { return bin / "libvonk-paper.so"; }
  Timed make() const {
    return runProgram(bin / "vonk", {"make", "PETS", "--seed", "1", "-f", "pdf", "-o", "old.pdf"}, data);
  }
};

std::string bytesOf(const fs::path& p) { return slurp(p); }

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  fs::permissions(p, fs::perms::owner_all);
}

TEST(PdfPlugin, UnusablePluginIsOneLineAndExitOneAtOnce) {
  const std::string whole = bytesOf(kPlugin);
  ASSERT_GT(whole.size(), 4096u);
  // The build's own identity with its last character changed: a plugin
  // that is whole but belongs to another build.
  std::string otherBuild = whole;
  const std::string id = VONK_PAPER_BUILD;
  std::size_t patched = 0;
  for (std::size_t at = otherBuild.find(id); at != std::string::npos; at = otherBuild.find(id, at + 1), ++patched)
    otherBuild[at + id.size() - 1] = id.back() == '0' ? '1' : '0';
  ASSERT_GT(patched, 0u) << "the plugin does not hold " << id;

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;  // puts the plugin in place
    const char* why;                            // in the message
  };
  const std::vector<Case> cases = {
      {"missing", [](const fs::path&) {}, "not installed"},
      {"only its ELF header", [&](const fs::path& p) { writeBytes(p, whole.substr(0, 64)); }, "cut short"},
      {"cut within its segments", [&](const fs::path& p) { writeBytes(p, whole.substr(0, whole.size() / 3)); },
       "cut short"},
      {"one byte short", [&](const fs::path& p) { writeBytes(p, whole.substr(0, whole.size() - 1)); }, "cut short"},
      {"empty", [&](const fs::path& p) { writeBytes(p, ""); }, "too short"},
      {"not a shared object", [&](const fs::path& p) { writeBytes(p, std::string(4096, 'x')); }, "not a shared object"},
      {"of another build", [&](const fs::path& p) { writeBytes(p, otherBuild); }, "another build"},
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Install install;
    c.make(install.plugin());
    const Timed t = install.make();
    EXPECT_EQ(t.ran.status, 1) << t.ran.err;
    EXPECT_LT(t.took.count(), 5000);
    const std::string prefix = "vonk make: cannot load the PDF writer: ";
    EXPECT_EQ(t.ran.err.rfind(prefix, 0), 0u) << t.ran.err;
    EXPECT_EQ(std::count(t.ran.err.begin(), t.ran.err.end(), '\n'), 1) << t.ran.err;
    EXPECT_NE(t.ran.err.find(c.why), std::string::npos) << t.ran.err;
    EXPECT_EQ(slurp(install.data / "old.pdf"), "the old worksheets");
  }

  // The same copy with the whole plugin works: the failures above are the
  // plugin's, not the copy's.
  Install install;
  writeBytes(install.plugin(), whole);
  const Timed t = install.make();
  EXPECT_EQ(t.ran.status, 0) << t.ran.err;
  EXPECT_EQ(slurp(install.data / "old.pdf").rfind("%PDF-", 0), 0u);
}

}  // namespace
}  // namespace vonk::test
