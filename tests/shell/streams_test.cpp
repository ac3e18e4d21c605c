// Where vonk writes when it is not a regular file: `-o` onto a device or a
// named pipe (directly and through a link), standard output onto a full
// device. The devices and pipes are made for the test in a scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

struct Ended {
  int status = -1;
  std::string err;
};

// Runs program with standard output opened on stdoutPath (for writing, as
// a shell's `>` opens it, never truncating a device).
Ended runWithOutput(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& folder, const std::string& stdoutPath) {
  const std::string errFile = (std::filesystem::temp_directory_path() / ("vonk-err-" + std::to_string(::getpid()))).string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open(stdoutPath.c_str(), O_WRONLY);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    execProgram(program, args);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  Ended e;
  e.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  e.err = slurp(errFile);
  std::filesystem::remove(errFile);
  return e;
}

// Reads a named pipe to its end in a thread. The test holds a write end of
// its own until finish(), so that the reader waits for the writer under
// test however late it comes, and ends even if it never comes.
class PipeReader {
 public:
  explicit PipeReader(const std::string& path) {
    read_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    held_ = ::open(path.c_str(), O_WRONLY);
    ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) & ~O_NONBLOCK);
    thread_ = std::thread([this] {
      char buf[4096];
      for (ssize_t n; (n = ::read(read_, buf, sizeof buf)) > 0;) got_.append(buf, static_cast<std::size_t>(n));
    });
  }
  ~PipeReader() {
    if (thread_.joinable()) finish();
  }
  std::string finish() {
    ::close(held_);
    thread_.join();
    ::close(read_);
    return got_;
  }

 private:
  int read_ = -1, held_ = -1;
  std::thread thread_;
  std::string got_;
};

struct Node {
  bool fifo = false;
  unsigned major = 0, minor = 0;
};

// Devices can be made (and then written) only with the right to: as root,
// on a file system that lets devices work. Without it the device cases are
// skipped; the named pipes are tested all the same.
bool devicesCanBeMade() {
  static const bool can = [] {
    TempDir probe;
    const std::string path = probe.file("null");
    if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) return false;
    const int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }();
  return can;
}

void make(const std::string& path, Node n) {
  const int made = n.fifo ? ::mkfifo(path.c_str(), 0600) : ::mknod(path.c_str(), S_IFCHR | 0600, makedev(n.major, n.minor));
  ASSERT_EQ(made, 0) << path << ": " << std::strerror(errno);
}

// The node is still what it was made as, not a file in its place.
bool stillThere(const std::string& path, Node n) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (n.fifo) return S_ISFIFO(st.st_mode);
  return S_ISCHR(st.st_mode) && ::major(st.st_rdev) == n.major && ::minor(st.st_rdev) == n.minor;
}

std::size_t lineCount(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

const Node kFull{false, 1, 7}, kNull{false, 1, 3}, kFifo{true};

struct Lists {
  TempDir d;
  Lists() {
    d.write("DIRECTRI.TXT", "APPLE\r\n");
    d.write("APPLE.WHL", listFile({"PIP", "CORE", "STALK"}));
  }
};

TEST(MakeOutput, ADeviceOrANamedPipeIsWrittenAsAStreamAndStaysWhatItIs) {
  Lists lists;
  const Ran reference = runVonk({"make", "APPLE", "--seed", "1"}, lists.d.path());
  ASSERT_EQ(reference.status, 0) << reference.err;
  ASSERT_FALSE(reference.out.empty());
  struct Case {
    const char* what;
    Node node;
    bool throughLink;
  };
  for (const Case& c : {Case{"full device", kFull, false}, Case{"full device", kFull, true},
                        Case{"null device", kNull, false}, Case{"null device", kNull, true},
                        Case{"named pipe", kFifo, false}, Case{"named pipe", kFifo, true}}) {
    const std::string what = std::string(c.what) + (c.throughLink ? " through a link" : "");
    if (!c.node.fifo && !devicesCanBeMade()) continue;
    TempDir scratch;
    const std::string node = scratch.file("node");
    make(node, c.node);
    if (c.throughLink) std::filesystem::create_symlink("node", scratch.path() / "link");
    const std::string target = scratch.file(c.throughLink ? "link" : "node");
    std::optional<PipeReader> reader;
    if (c.node.fifo) reader.emplace(node);
    const Ran r = runVonk({"make", "APPLE", "--seed", "1", "-o", target}, lists.d.path());
    const std::string got = reader ? reader->finish() : "";
    if (c.node.minor == 7) {
      EXPECT_EQ(r.status, 1) << what;
      EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << what << ": " << r.err;
      EXPECT_EQ(lineCount(r.err), 1u) << what << ": " << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << what << ": " << r.err;
    }
    if (c.node.fifo) {
      EXPECT_EQ(got, reference.out) << what;
    }
    EXPECT_TRUE(stillThere(node, c.node)) << what;
    if (c.throughLink) {
      EXPECT_TRUE(std::filesystem::is_symlink(scratch.path() / "link")) << what;
    }
    const std::set<std::string> made = c.throughLink ? std::set<std::string>{"link", "node"} : std::set<std::string>{"node"};
    EXPECT_EQ(namesIn(scratch.path()), made) << what;
  }
}

// -o /dev/stdout writes to whatever standard output is, here a pipe.
TEST(MakeOutput, StandardOutputByNameIsWrittenWhereItGoes) {
  Lists lists;
  const Ran reference = runVonk({"make", "APPLE", "--seed", "1"}, lists.d.path());
  TempDir scratch;
  make(scratch.file("pipe"), kFifo);
  PipeReader reader(scratch.file("pipe"));
  const Ended r = runWithOutput(VONK_BINARY, {"make", "APPLE", "--seed", "1", "-o", "/dev/stdout"}, lists.d.path(),
                                scratch.file("pipe"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(reader.finish(), reference.out);
  EXPECT_EQ(snapshot(lists.d.path()).size(), 2u);
}

// A picture is written into a named pipe as any output is; a set of them
// is files named from -o, which a pipe cannot name, and nothing is made
// beside it.
TEST(MakeOutput, OnePictureGoesIntoANamedPipeAndASetOfThemIsRefused) {
  Lists lists;
  const Ran reference = runVonk({"make", "APPLE", "--seed", "1", "-f", "svg"}, lists.d.path());
  ASSERT_EQ(reference.status, 0) << reference.err;
  TempDir scratch;
  make(scratch.file("pipe"), kFifo);
  {
    PipeReader reader(scratch.file("pipe"));
    const Ran r = runVonk({"make", "APPLE", "--seed", "1", "-f", "svg", "-o", scratch.file("pipe")}, lists.d.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(reader.finish(), reference.out);
  }
  const Ran set = runVonk({"make", "APPLE", "--seed", "1", "-f", "png", "--count", "2", "-o", scratch.file("pipe")},
                          lists.d.path());
  EXPECT_EQ(set.status, 2);
  EXPECT_NE(set.err.find("a device or a named pipe, which takes one picture"), std::string::npos) << set.err;
  EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"pipe"});
}

TEST(StandardOutput, EveryAnswerOntoAFullDeviceFailsWithOneMessage) {
  if (!devicesCanBeMade()) GTEST_SKIP() << "no right to make a device here";
  Lists lists;
  TempDir scratch;
  make(scratch.file("full"), kFull);
  struct Case {
    const char* program;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {VONK_BINARY, {"--help"}},          {VONK_BINARY, {"--version"}},     {VONK_BINARY, {"help"}},
      {VONK_BINARY, {"help", "make"}},    {VONK_BINARY, {"make", "--help"}}, {VONK_BINARY, {"import", "--help"}},
      {VONK_BINARY, {"lists"}},           {VONK_BINARY, {"show", "APPLE"}}, {VONK_BINARY, {"make", "APPLE", "--seed", "1"}},
      {VONK_MODULE_BINARY, {"--help"}},   {VONK_MODULE_BINARY, {"--version"}},
  };
  for (const Case& c : cases) {
    std::string what = c.program;
    for (const std::string& a : c.args) what += " " + a;
    const Ended r = runWithOutput(c.program, c.args, lists.d.path(), scratch.file("full"));
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_EQ(lineCount(r.err), 1u) << what << ": " << r.err;
    EXPECT_NE(r.err.find("standard output: No space left on device"), std::string::npos) << what << ": " << r.err;
  }
  // samples copies the lists, then cannot say which.
  TempDir empty;
  const Ended r = runWithOutput(VONK_BINARY, {"samples"}, empty.path(), scratch.file("full"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("vonk samples: cannot write standard output: No space left on device"), std::string::npos)
      << r.err;
  EXPECT_TRUE(stillThere(scratch.file("full"), kFull));
}

}  // namespace
}  // namespace vonk::test
