// How long the puzzle maker takes to show its main screen.
//
//   exec to screen:   the puzzle maker started on a fresh pseudo-terminal
//                     (80 x 25), timed from the child's execv() to the end
//                     of its first frame, the status screen ("VONK STATUS
//                     SCREEN" and the cursor sequence that closes the frame).
//   option 1 to screen: one launcher session; on its option screen the key
//                     1 is sent, timed to the end of the puzzle maker's first
//                     frame; ESC brings the option screen back for the next
//                     run. This is what the user waits for: the launcher
//                     reading the key, its exec of the puzzle maker, the
//                     puzzle maker's start and first frame.
//
//   vonk_bench_startup [RUNS] [VONK_BINARY MODULE_BINARY SAMPLES_FOLDER]
//
// Each child runs in a data folder of its own holding the sample lists.
// Reports median, quartiles, minimum and maximum over RUNS (default 50)
// against the goal of 10 ms. Exits 1 when a screen does not come.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef VONK_BINARY
#define VONK_BINARY "vonk"
#endif
#ifndef MODULE_BINARY
#define MODULE_BINARY "module"
#endif
#ifndef VONK_SAMPLES
#define VONK_SAMPLES "samples"
#endif

namespace {

namespace fs = std::filesystem;

constexpr double kGoalMs = 10.0;
constexpr int kDeadlineMs = 10000;
const std::string kStatusTitle = "VONK STATUS SCREEN";

std::int64_t nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

[[noreturn]] void fail(const std::string& why, const std::string& seen = {}) {
  std::fprintf(stderr, "vonk_bench_startup: %s\n", why.c_str());
  if (!seen.empty()) std::fprintf(stderr, "last bytes: %s\n", seen.substr(seen.size() > 300 ? seen.size() - 300 : 0).c_str());
  std::exit(1);
}

// A program on the slave side of a new pseudo-terminal, as the session
// leader with that terminal as its controlling terminal. The child stores
// the time just before its execv() in `execAt` (shared memory).
class PtyChild {
 public:
  PtyChild(const std::string& program, const fs::path& data, std::int64_t* execAt) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) fail("openpty failed");
    pid_ = fork();
    if (pid_ < 0) fail("fork failed");
    if (pid_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0), dup2(slave, 1), dup2(slave, 2);
      if (slave > 2) close(slave);
      close(master_);
      if (chdir(data.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      unsetenv("VONK_HANDOVER");
      unsetenv("VONK_TTY");
      unsetenv("VONK_TRACE");
      *execAt = nowNs();
      execl(program.c_str(), fs::path(program).filename().c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyChild() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }
  void send(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("cannot send a key");
  }
  // Reads until `done(bytes)` holds; the time it did. Bytes read before
  // are dropped first when `fresh`.
  template <class Done>
  std::int64_t readUntil(Done done, bool fresh) {
    if (fresh) seen_.clear();
    const std::int64_t deadline = nowNs() + std::int64_t{kDeadlineMs} * 1000000;
    for (;;) {
      pollfd pfd{master_, POLLIN, 0};
      poll(&pfd, 1, 10);
      char buf[65536];
      ssize_t got = ::read(master_, buf, sizeof buf);
      if (got > 0) {
        seen_.append(buf, static_cast<std::size_t>(got));
        if (done(seen_)) return nowNs();
      }
      if (nowNs() > deadline) fail("no screen within the deadline", seen_);
    }
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string seen_;
};

// The status screen's frame has arrived: its title, and after it the
// cursor sequence (DECTCEM, CSI ? 25 h / l) that every whole frame ends with.
bool statusFrameDone(const std::string& bytes) {
  const std::size_t title = bytes.rfind(kStatusTitle);
  return title != std::string::npos && bytes.find("\x1b[?25", title) != std::string::npos;
}

// The option screen: its title and the frame's end after it, with no
// status screen after that title.
bool optionFrameDone(const std::string& bytes) {
  const std::size_t title = bytes.rfind("OPTION SCREEN");
  return title != std::string::npos && bytes.find(kStatusTitle, title) == std::string::npos &&
         bytes.find("\x1b[", title) != std::string::npos;
}

struct Summary {
  double median, q1, q3, min, max;
};

Summary summarize(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    const double i = q * static_cast<double>(ms.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(i);
    const std::size_t hi = std::min(lo + 1, ms.size() - 1);
    return ms[lo] + (ms[hi] - ms[lo]) * (i - static_cast<double>(lo));
  };
  return {at(0.5), at(0.25), at(0.75), ms.front(), ms.back()};
}

void report(const char* what, const std::vector<double>& ms) {
  const Summary s = summarize(ms);
  std::printf("%-26s runs %3zu  median %6.2f ms  quartiles %6.2f .. %6.2f  min %6.2f  max %6.2f  goal < %.0f ms: %s\n",
              what, ms.size(), s.median, s.q1, s.q3, s.min, s.max, kGoalMs, s.median < kGoalMs ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 50;
  std::string vonk = VONK_BINARY, module = MODULE_BINARY;
  fs::path samples = VONK_SAMPLES;
  int argi = 1;
  if (argi < argc && std::atoi(argv[argi]) > 0) runs = std::atoi(argv[argi++]);
  if (argc - argi == 3) {
    vonk = argv[argi], module = argv[argi + 1], samples = argv[argi + 2];
  } else if (argc != argi) {
    std::fprintf(stderr, "usage: vonk_bench_startup [RUNS] [VONK_BINARY MODULE_BINARY SAMPLES_FOLDER]\n");
    return 2;
  }
  vonk = fs::absolute(vonk).string();
  module = fs::absolute(module).string();

  char tmpl[] = "/tmp/vonk-startup-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path data = tmpl;
  for (const auto& e : fs::directory_iterator(samples)) fs::copy_file(e.path(), data / e.path().filename());
  auto* execAt = static_cast<std::int64_t*>(
      mmap(nullptr, sizeof(std::int64_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  if (execAt == MAP_FAILED) fail("mmap failed");

  // The puzzle maker from exec to its status screen, a fresh terminal each run.
  std::vector<double> fromExec;
  for (int i = 0; i < runs; ++i) {
    PtyChild child(module, data, execAt);
    const std::int64_t done = child.readUntil(statusFrameDone, true);
    fromExec.push_back(static_cast<double>(done - *execAt) / 1e6);
  }

  // Option 1 of one launcher session to the puzzle maker's status screen.
  std::vector<double> fromOption;
  {
    PtyChild launcher(vonk, data, execAt);
    launcher.readUntil([](const std::string& b) { return b.find("Type") != std::string::npos &&
                                                         b.find("MONOCHROME.") != std::string::npos; }, true);
    launcher.send("C");
    launcher.readUntil(optionFrameDone, true);  // after the splash's 3 seconds
    for (int i = 0; i < runs; ++i) {
      // The option screen has waited for its key a while: the launcher sits
      // in its key wait as it would for a user.
      usleep(20000);
      const std::int64_t sent = nowNs();
      launcher.send("1");
      const std::int64_t done = launcher.readUntil(statusFrameDone, true);
      fromOption.push_back(static_cast<double>(done - sent) / 1e6);
      usleep(20000);
      launcher.send("\x1b");
      launcher.readUntil(optionFrameDone, true);
    }
  }
  fs::remove_all(data);

  std::printf("VONK start-up on a pseudo-terminal (80 x 25), first frame complete\n");
  report("puzzle maker exec->screen", fromExec);
  report("option 1 -> status screen", fromOption);
  return 0;
}
