// The terminal layer on a real pseudo-terminal: a forked child takes the
// slave side as its controlling terminal and runs the code under test; the
// test plays the user and the terminal on the master side.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <clocale>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "support/ansi_screen.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/files.h"
#include "console/printer.h"
#include "console/programpath.h"
#include "console/realmachine.h"
#include "console/realterminal.h"
#include "console/termcaps.h"
#include "console/tty.h"
#include "console/ttymodes.h"
#include "support/harness.h"
#include "support/syscalls.h"

namespace vonk {
namespace {

using Clock = std::chrono::steady_clock;

void send(int fd, const std::string& s);

class PtyChild {
 public:
  // Runs body in a grandchild, as a shell runs a job: a small "shell"
  // process owns a new session whose controlling terminal is a new pty of
  // the given size, and runs body in a foreground process group of its
  // own (so that SIGTSTP really stops it). What body reports goes through
  // a pipe, its stdout and stderr through another, and the shell passes on
  // every change of its wait status.
  PtyChild(const std::function<int(int report)>& body, int columns = 80, int rows = 25) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::abort();
    tcgetattr(slave_, &original_);
    int report[2], output[2], status[2];
    if (pipe(report) != 0 || pipe(output) != 0 || pipe(status) != 0) std::abort();
    shell_ = fork();
    if (shell_ == 0) {
      setsid();
      ioctl(slave_, TIOCSCTTY, 0);
      close(master_);
      close(report[0]);
      close(output[0]);
      close(status[0]);
      pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        while (tcgetpgrp(slave_) != getpgrp()) usleep(1000);
        dup2(output[1], 1);
        dup2(output[1], 2);
        // A terminal the program can draw on, whatever the test runs under
        // (CI may have no TERM at all); a body that tests TERM sets its own.
        setenv("TERM", "xterm-256color", 1);
        _exit(body(report[1]));
      }
      close(report[1]);
      close(output[1]);
      setpgid(job, job);
      tcsetpgrp(slave_, job);
      send(status[1], std::string(reinterpret_cast<const char*>(&job), sizeof job));
      for (;;) {
        int st = 0;
        if (waitpid(job, &st, WUNTRACED) != job) _exit(0);
        send(status[1], std::string(reinterpret_cast<const char*>(&st), sizeof st));
        if (!WIFSTOPPED(st)) _exit(0);
      }
    }
    close(report[1]);
    close(output[1]);
    close(status[1]);
    report_ = report[0];
    output_ = output[0];
    status_ = status[0];
    readUntil(status_, statusText_, sizeof(pid_t));
    std::memcpy(&pid_, statusText_.data(), sizeof pid_);
    statusText_.erase(0, sizeof pid_);  // a quick job's status may follow at once
  }

  ~PtyChild() {
    kill(pid_, SIGKILL);
    kill(pid_, SIGCONT);
    waitpid(shell_, nullptr, 0);
    close(master_);
    close(slave_);
    close(report_);
    close(output_);
    close(status_);
  }

  // Reads what the program sent to the terminal until `needle` appears in
  // it, or two seconds pass.
  bool screenShows(const std::string& needle) { return readUntil(master_, screen_, needle); }
  bool reported(const std::string& needle) { return readUntil(report_, reports_, needle); }
  // All the program wrote to stdout and stderr (after it ended).
  std::string output() {
    readUntil(output_, outputText_, std::string::npos);
    return outputText_;
  }
  // Lets the program write for a moment, keeping the pty from filling up.
  void settle() { readUntil(master_, screen_, std::string::npos, 50); }

  void type(const std::string& bytes) { send(master_, bytes); }
  termios modes() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t;
  }
  bool isRaw() const { return (modes().c_lflag & ICANON) == 0; }
  bool isRestored() const {
    termios t = modes();
    return t.c_lflag == original_.c_lflag && t.c_iflag == original_.c_iflag && t.c_oflag == original_.c_oflag;
  }
  // Waits until cond holds or two seconds pass.
  static bool eventually(const std::function<bool()>& cond) {
    auto deadline = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < deadline) {
      if (cond()) return true;
      usleep(2000);
    }
    return cond();
  }
  void resize(int columns, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  void signal(int sig) { kill(pid_, sig); }
  // The program's next wait status (an end or a stop), -1 after two seconds.
  int status() {
    auto deadline = Clock::now() + std::chrono::seconds(2);
    while (statusText_.size() < sizeof(int) && Clock::now() < deadline) {
      settle();
      readUntil(status_, statusText_, sizeof(int), 10);
    }
    if (statusText_.size() < sizeof(int)) return -1;
    int st;
    std::memcpy(&st, statusText_.data(), sizeof st);
    statusText_.erase(0, sizeof st);
    return st;
  }
  std::string& screen() { return screen_; }
  const std::string& reports() const { return reports_; }

 private:
  // Reads from fd until `into` holds needle (a text, or a byte count), the
  // writer closes, or the time is up.
  static bool readUntil(int fd, std::string& into, const std::string& needle, int ms = 2000) {
    return readWhile(fd, into, [&] { return into.find(needle) == std::string::npos; }, ms);
  }
  static bool readUntil(int fd, std::string& into, std::size_t bytes, int ms = 2000) {
    return readWhile(fd, into, [&] { return into.size() < bytes; }, ms);
  }
  static bool readWhile(int fd, std::string& into, const std::function<bool()>& more, int ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (more()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[4096];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return !more();
      into.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }

  int master_ = -1, slave_ = -1, report_ = -1, output_ = -1, status_ = -1;
  pid_t shell_ = -1, pid_ = -1;
  termios original_{};
  std::string screen_, reports_, outputText_, statusText_;
};

void send(int fd, const std::string& s) { [[maybe_unused]] ssize_t n = write(fd, s.data(), s.size()); }

// A child that shows a screen and reports every key it reads as "<name>;".
int keyReporter(int report) {
  Tty tty;
  if (!tty.open() || !tty.enter(false)) return 90;
  Trace trace(nullptr);
  RealTerminal terminal(tty, 25, trace);
  Console console(terminal);
  console.setColor(15, 1);
  console.clearScreen();
  console.writeText("READY");
  for (;;) {
    Key k = console.waitKey();
    send(report, keyName(k) + ";");
  }
}

TEST(RawMode, ClearsLineDisciplineAndSignalKeys) {
  termios cooked{};
  cooked.c_lflag = ICANON | ECHO | ISIG | IEXTEN | ECHOE;
  cooked.c_iflag = IXON | ICRNL | IUTF8;
  cooked.c_oflag = OPOST | ONLCR;
  termios raw = rawModeOf(cooked);
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_oflag, cooked.c_oflag) << "output processing is left as the user had it";
}

TEST(Tty, ControlKeysArriveAsKeysAndTypeAheadSurvives) {
  PtyChild child([](int report) {
    // Keys typed before the terminal is set up must not be lost.
    usleep(100000);
    return keyReporter(report);
  });
  child.type("q");
  ASSERT_TRUE(child.screenShows("READY"));
  EXPECT_TRUE(child.isRaw());
  child.type("\x03\x13\x1a\x1bOH\x1b[4~\x7f\r");
  EXPECT_TRUE(child.reported("q;^C;^S;^Z;Home;End;^H;Enter;")) << "the program keeps running";
}

TEST(Tty, SigtermRestoresTheTerminalAndEndsByTheSignal) {
  PtyChild child(keyReporter);
  ASSERT_TRUE(child.screenShows("READY"));
  ASSERT_TRUE(child.isRaw());
  child.signal(SIGTERM);
  int st = child.status();
  ASSERT_TRUE(WIFSIGNALED(st)) << st;
  EXPECT_EQ(WTERMSIG(st), SIGTERM);
  EXPECT_TRUE(child.isRestored());
  child.screenShows("\x1b[?1049l");
  EXPECT_NE(child.screen().find("\x1b[?7h"), std::string::npos);
  EXPECT_NE(child.screen().find("\x1b[?1049l"), std::string::npos);
}

TEST(Tty, FatalSignalRestoresToo) {
  PtyChild child([](int report) {
    Tty tty;
    if (!tty.open() || !tty.enter(false)) return 90;
    send(report, "up;");
    usleep(50000);
    std::abort();
  });
  ASSERT_TRUE(child.reported("up;"));
  int st = child.status();
  ASSERT_TRUE(WIFSIGNALED(st));
  EXPECT_EQ(WTERMSIG(st), SIGABRT);
  EXPECT_TRUE(child.isRestored());
}

// A save is held in its fsync (by a seccomp listener on another thread) when
// the signal comes: the old file stays, and so does nothing else.
TEST(Tty, ASignalDuringASaveRemovesItsTemporaryFile) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    test::TempDir dir;
    dir.write("KEEP.TXT", "old\r\n");
    static std::string folder;
    folder = dir.path().string();
    PtyChild child([](int report) {
      Tty tty;
      if (!tty.open() || !tty.enter(false)) return 90;
      DosFiles files;
      files.setDrive('C', folder);
      files.openWrite("KEEP.TXT");
      files.writeFileLine("new");
      int handOver[2];
      if (pipe(handOver) != 0) return 91;
      // Started before the filter, so that its own calls are not held.
      std::thread supervisor([&] {
        int listener = -1;
        if (read(handOver[0], &listener, sizeof listener) != sizeof listener) return;
        if (listener < 0) {
          send(report, "no filter;");
          return;
        }
        if (test::nextHeldCall(listener)) send(report, "in fsync;");
        pause();
      });
      const int listener = test::holdCalls({SYS_fsync, SYS_fdatasync});
      send(handOver[1], std::string(reinterpret_cast<const char*>(&listener), sizeof listener));
      if (listener >= 0) files.closeAll();
      supervisor.join();
      return 92;
    });
    ASSERT_TRUE(child.reported(";"));
    if (child.reports() == "no filter;") GTEST_SKIP() << "no seccomp listeners here";
    ASSERT_EQ(child.reports(), "in fsync;");
    child.signal(sig);
    int st = child.status();
    ASSERT_TRUE(WIFSIGNALED(st)) << st;
    EXPECT_EQ(WTERMSIG(st), sig);
    EXPECT_TRUE(child.isRestored());
    EXPECT_EQ(dir.read("KEEP.TXT"), "old\r\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"KEEP.TXT"});
  }
}

// The process whose id a file holds has ended (or waits to be reaped).
bool processEnded(const std::string& pidFile) {
  std::FILE* f = std::fopen(pidFile.c_str(), "r");
  if (!f) return false;
  int pid = 0;
  const bool read = std::fscanf(f, "%d", &pid) == 1;
  std::fclose(f);
  if (!read || pid <= 0) return false;
  std::FILE* st = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!st) return true;
  char state = 0;
  const bool got = std::fscanf(st, "%*d %*s %c", &state) == 1;
  std::fclose(st);
  return got && (state == 'Z' || state == 'X');
}

// The command of a print job that a signal cuts short is ended before its
// input is closed: it never sees the end of its input, so it cannot take the
// part it has for the whole job.
TEST(Tty, ASignalDuringAPrintToACommandHandsOnNoPartOfTheJob) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    test::TempDir dir;
    static std::string command;
    command = "|echo $$ > '" + dir.file("PID") + "'; cat > '" + dir.file("OUT") + "' && echo whole > '" +
              dir.file("MARK") + "'";
    PtyChild child([](int report) {
      Tty tty;
      if (!tty.open() || !tty.enter(false)) return 90;
      Printer printer(command);
      for (int i = 0; i < 20; ++i) printer.printerWriteLine(std::string(80, 'p'));
      send(report, "printing;");
      for (;;) pause();
    });
    ASSERT_TRUE(child.reported("printing;"));
    ASSERT_TRUE(PtyChild::eventually([&] { return dir.exists("PID"); }));
    child.signal(sig);
    int st = child.status();
    ASSERT_TRUE(WIFSIGNALED(st)) << st;
    EXPECT_EQ(WTERMSIG(st), sig);
    EXPECT_TRUE(child.isRestored());
    ASSERT_TRUE(PtyChild::eventually([&] { return processEnded(dir.file("PID")); }));
    EXPECT_FALSE(dir.exists("MARK")) << "the command took the end of its input for the end of the job";
  }
}

TEST(Tty, SuspendRestoresAndResumeRedrawsWhole) {
  PtyChild child(keyReporter);
  ASSERT_TRUE(child.screenShows("READY"));
  child.screen().clear();
  child.signal(SIGTSTP);
  int st = child.status();
  ASSERT_TRUE(WIFSTOPPED(st)) << st;
  EXPECT_TRUE(child.isRestored());
  EXPECT_TRUE(child.screenShows("\x1b[?1049l"));
  child.screen().clear();
  child.signal(SIGCONT);
  EXPECT_TRUE(PtyChild::eventually([&] { return child.isRaw(); }));
  EXPECT_TRUE(child.screenShows("READY")) << "the whole screen comes back";
  EXPECT_NE(child.screen().find("\x1b[?1049h"), std::string::npos);
  child.type("k");
  EXPECT_TRUE(child.reported("k;"));
}

TEST(Tty, TheRestOfAFrameCutShortByASuspendIsDropped) {
  // A frame far bigger than the pty holds, so that the program is still
  // writing it when the user suspends; the test reads nothing until then.
  PtyChild child([](int report) {
    Tty tty;
    if (!tty.open() || !tty.enter(false)) return 90;
    send(report, "writing;");
    const bool ok = tty.writeFrame(std::string(1 << 20, 'x'));
    send(report, ok ? "written;" : "gone;");
    while (!tty.takeResumed()) {
      std::string in;
      tty.wait(-1, in, 1);
    }
    tty.reenter();
    tty.writeAll("AFTER");
    std::string in;
    while (in.empty() && tty.wait(-1, in, 1)) {
    }
    return 0;
  });
  ASSERT_TRUE(child.reported("writing;"));
  ASSERT_TRUE(child.screenShows("xxxx"));  // the frame has begun, and the pty fills up
  child.signal(SIGTSTP);
  int st = child.status();
  ASSERT_TRUE(WIFSTOPPED(st)) << st;
  ASSERT_TRUE(child.screenShows("\x1b[?1049l"));
  const std::string& before = child.screen();
  EXPECT_EQ(before.find('x', before.find("\x1b[?1049l")), std::string::npos);
  child.screen().clear();
  child.signal(SIGCONT);
  ASSERT_TRUE(child.screenShows("AFTER"));
  EXPECT_TRUE(child.screen() == "\x1b[?1049h\x1b[?7lAFTER")
      << "nothing of the old frame on the shell's screen: " << child.screen().find("AFTER") << " bytes first";
  EXPECT_TRUE(child.reported("written;"));
}

TEST(Tty, KeysTypedDuringTheHandOverStayKeysAndTheLastProgramRestores) {
  // The first program hands over; keys come while the next one starts. In
  // cooked mode an Enter would turn into a line feed and CTRL+C would end
  // the program. The next program ends and puts the user's modes back.
  PtyChild child([](int report) {
    // Never destroyed, as exec runs no destructors.
    Tty& first = *new Tty;
    if (!first.open() || !first.enter(false)) return 90;
    const std::string modes = first.savedModes();
    first.restoreForHandover();
    send(report, "handing over;");
    usleep(100000);  // the time an exec takes, and more
    Tty next;
    if (!next.open() || !next.enter(true, modes)) return 91;
    std::string in;
    while (in.size() < 2 && next.wait(-1, in, 2)) {
    }
    send(report, in == "\r\x03" ? "raw keys;" : "cooked keys;");
    next.restore();
    send(report, "restored;");
    usleep(1000000);
    return 0;
  });
  ASSERT_TRUE(child.reported("handing over;"));
  EXPECT_TRUE(child.isRaw());
  child.type("\r\x03");
  EXPECT_TRUE(child.reported("raw keys;"));
  ASSERT_TRUE(child.reported("restored;"));
  EXPECT_TRUE(child.isRestored());
  EXPECT_TRUE(child.screenShows("\x1b[?1049l")) << "the next program leaves the alternate screen";
}

// The settings handed to the next program are taken back only when they are
// what a program made of a usable terminal.
TEST(TtyModes, OnlySettingsTheProgramsMadeOfAUsableTerminalAreTakenBack) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios real{};
  ASSERT_EQ(tcgetattr(slave, &real), 0);
  close(master);
  close(slave);
  cfsetospeed(&real, B38400);
  cfsetispeed(&real, B38400);
  const std::string made = encodeModes(real);
  termios back{};
  ASSERT_TRUE(decodeModes(made, back));
  EXPECT_EQ(std::memcmp(&back, &real, sizeof real), 0);

  struct Case {
    const char* what;
    std::function<void(termios&)> spoil;
  };
  const Case spoiled[] = {
      {"all zero", [](termios& t) { t = termios{}; }},
      {"speed 0 (a hang-up)", [](termios& t) { cfsetospeed(&t, B0); }},
      {"no receiver", [](termios& t) { t.c_cflag &= ~static_cast<tcflag_t>(CREAD); }},
      {"no control characters",
       [](termios& t) {
         for (int c : {VINTR, VQUIT, VERASE, VKILL, VEOF, VSUSP}) t.c_cc[c] = _POSIX_VDISABLE;
       }},
  };
  for (const Case& c : spoiled) {
    termios t = real;
    c.spoil(t);
    EXPECT_FALSE(decodeModes(encodeModes(t), back)) << c.what;
  }
  std::string flipped = made;
  flipped[10] = flipped[10] == '0' ? '1' : '0';
  const std::string forged[] = {"", flipped, made.substr(0, 2 * sizeof(termios)), std::string(2 * sizeof(termios), '0'),
                                made + "0", "X" + made.substr(1)};
  for (const std::string& text : forged) EXPECT_FALSE(decodeModes(text, back)) << text;
  EXPECT_EQ(std::memcmp(&back, &real, sizeof real), 0) << "a refused value changes nothing";
}

TEST(Tty, ForgedSettingsAreNotPutBackAtTheEnd) {
  static std::string forged;
  for (const std::string& value : {std::string(2 * sizeof(termios), '0'), encodeModes(termios{})}) {
    forged = value;
    PtyChild child([](int report) {
      Tty tty;
      if (!tty.open() || !tty.enter(true, forged)) return 90;
      tty.restore();
      send(report, "restored;");
      pause();
      return 0;
    });
    ASSERT_TRUE(child.reported("restored;"));
    EXPECT_TRUE(child.isRestored());
    const termios now = child.modes();
    EXPECT_NE(cfgetospeed(&now), B0);
  }
}

TEST(Tty, SmallTerminalAsksToEnlargeAndTheProgramWaits) {
  PtyChild child(keyReporter, 60, 20);
  ASSERT_TRUE(child.screenShows(kEnlargeRequest));
  EXPECT_EQ(child.screen().find("READY"), std::string::npos);
  child.type("x");  // not for the program: the user cannot see its screen
  child.settle();
  child.screen().clear();
  child.resize(80, 25);
  EXPECT_TRUE(child.screenShows("READY"));
  EXPECT_NE(child.screen().find("\x1b[2J"), std::string::npos) << "a whole frame";
  child.type("y");
  ASSERT_TRUE(child.reported("y;"));
  EXPECT_EQ(child.reports(), "y;") << "the key pressed while small was dropped";
}

TEST(Tty, PollingPresentsAtABoundedRateAndWaitingAlwaysPresents) {
  PtyChild child([](int report) {
    Tty tty;
    if (!tty.open() || !tty.enter(false)) return 90;
    Trace trace(nullptr);
    RealTerminal terminal(tty, 25, trace);
    Console console(terminal);
    console.waitKey();
    // Long work that changes the screen at every poll of the keyboard.
    const long before = tty.writeCalls();
    const std::int64_t start = monotonicMs();
    int polls = 0;
    while (monotonicMs() - start < 300) {
      console.moveCursor(1, 1);
      console.writeNumber(++polls);
      console.pollKey();
    }
    send(report, "writes " + std::to_string(tty.writeCalls() - before) + " polls " + std::to_string(polls) + ";");
    console.writeText("DONE");
    console.waitKey();
    return 0;
  });
  child.settle();
  child.type("a");
  ASSERT_TRUE(child.reported(";"));
  long writes = 0, polls = 0;
  ASSERT_EQ(std::sscanf(child.reports().c_str(), "writes %ld polls %ld;", &writes, &polls), 2);
  EXPECT_GT(polls, 100);
  EXPECT_GE(writes, 3) << "progress is shown during the work";
  EXPECT_LE(writes, 300 / RealTerminal::kPollFrameMs + 2);
  EXPECT_TRUE(child.screenShows("DONE")) << "a wait for a key shows the screen first";
}

TEST(Tty, KeysAlreadyWaitingAreEchoedInFewFramesAndTheScreenEndsExact) {
  const std::string typed = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789 abcdefghij";
  PtyChild child([](int report) {
    Tty tty;
    if (!tty.open() || !tty.enter(false)) return 90;
    Trace trace(nullptr);
    RealTerminal terminal(tty, 25, trace);
    Console console(terminal);
    console.setColor(15, 1);
    console.clearScreen();
    console.writeText("READY");
    console.waitKey();
    const long before = tty.writeCalls();
    std::string answer = console.readLine(">");
    console.refresh();
    send(report, "line " + std::to_string(answer.size()) + " writes " + std::to_string(tty.writeCalls() - before) + ";");
    // A new screen while keys wait is shown at once, not held back.
    console.waitKey();
    console.writeText("*");
    console.refresh();  // a frame just now, and a key still waiting
    const long shown = tty.writeCalls();
    console.setColor(14, 4);
    console.clearScreen();
    console.writeText("NEW SCREEN");
    console.refresh();
    send(report, "new " + std::to_string(tty.writeCalls() - shown) + ";");
    console.waitKey();
    return 0;
  });
  ASSERT_TRUE(child.screenShows("READY"));
  child.type("s");
  child.settle();
  const std::size_t from = child.screen().rfind("\x1b[0m\x1b[2J");
  ASSERT_NE(from, std::string::npos) << "a whole frame";
  child.type(typed + "\r");
  ASSERT_TRUE(child.reported(";"));
  long length = 0, writes = 0;
  ASSERT_EQ(std::sscanf(child.reports().c_str(), "line %ld writes %ld;", &length, &writes), 2) << child.reports();
  EXPECT_EQ(length, static_cast<long>(typed.size()));
  EXPECT_LE(writes, 4) << "not a frame per key: " << child.reports();
  EXPECT_GE(writes, 1);
  child.settle();
  test::AnsiScreen term;
  term.apply(std::string_view(child.screen()).substr(from));
  std::string row1;
  for (int c = 1; c <= 6 + static_cast<int>(typed.size()); ++c) row1.push_back(static_cast<char>(term.cell(1, c).ch));
  EXPECT_EQ(row1, "READY>" + typed);
  EXPECT_EQ(term.row, 2) << "the cursor on the line below the answer";
  EXPECT_EQ(term.column, 1);

  child.type("ab");
  ASSERT_TRUE(child.reported("new "));
  ASSERT_TRUE(child.reported(";"));
  EXPECT_NE(child.reports().find("new 1;"), std::string::npos) << child.reports();
}

TEST(DisplayOptions, ReadFromTheEnvironment) {
  struct Case {
    const char* charset;
    const char* colors;
    bool ascii, eight;
  };
  const Case cases[] = {
      {nullptr, nullptr, false, false}, {"auto", "16", false, false}, {"ascii", "8", true, true},
      {"ASCII", "16", true, false},     {"utf-8", "8", false, true},  {"latin1", "256", false, false},
  };
  unsetenv("LC_ALL");
  setenv("LANG", "C", 1);
  for (const Case& c : cases) {
    c.charset ? setenv("VONK_CHARSET", c.charset, 1) : unsetenv("VONK_CHARSET");
    c.colors ? setenv("VONK_COLORS", c.colors, 1) : unsetenv("VONK_COLORS");
    DisplayOptions d = displayFromEnvironment();
    EXPECT_EQ(d.ascii, c.ascii) << (c.charset ? c.charset : "unset");
    EXPECT_EQ(d.eightColours, c.eight) << (c.colors ? c.colors : "unset");
  }
  unsetenv("VONK_CHARSET");
  unsetenv("VONK_COLORS");
  unsetenv("LANG");
}

TEST(DisplayOptions, AutoIsUtf8UnlessTheLocaleNamesAnotherCharacterSet) {
  const std::pair<const char*, bool> codesets[] = {
      {"UTF-8", false}, {"utf8", false}, {"ANSI_X3.4-1968", false}, {"US-ASCII", false}, {"", false},
      {"ISO-8859-1", true}, {"ISO-8859-15", true}, {"KOI8-R", true}, {"CP1252", true}, {"EUC-JP", true},
  };
  for (auto [codeset, ascii] : codesets) EXPECT_EQ(codesetWantsAscii(codeset), ascii) << codeset;

  // A real Latin-1 locale, made for the test where the system can.
  char dir[] = "/tmp/vonk-locale-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string made = std::string(dir) + "/en_US.ISO-8859-1";
  const bool have = std::system(("localedef -i en_US -f ISO-8859-1 " + made + " >/dev/null 2>&1").c_str()) == 0;
  if (have) {
    setenv("LOCPATH", dir, 1);
    setenv("LC_ALL", "en_US.ISO-8859-1", 1);
    EXPECT_TRUE(displayFromEnvironment().ascii);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << "the program's own locale is left alone";
    setenv("VONK_CHARSET", "utf-8", 1);
    EXPECT_FALSE(displayFromEnvironment().ascii) << "the setting overrules the locale";
    unsetenv("VONK_CHARSET");
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_FALSE(displayFromEnvironment().ascii);
    unsetenv("LC_ALL");
    unsetenv("LOCPATH");
  }
  EXPECT_EQ(std::system(("rm -rf " + std::string(dir)).c_str()), 0) << "the locale folder is removed";
  if (!have) GTEST_SKIP() << "localedef cannot make a Latin-1 locale here";
}

TEST(RealMachine, ErrorLeavingTheProgramIsReportedAfterTheRestore) {
  PtyChild child([](int) {
    return runOnTerminal("VONK", [](Platform&) { throw DosError(err::kFileNotFound, "PSWITCH.DAT"); });
  });
  int st = child.status();
  ASSERT_TRUE(WIFEXITED(st)) << std::hex << st;
  EXPECT_EQ(WEXITSTATUS(st), 1);
  EXPECT_EQ(child.output(), "vonk: error 53: File not found\n");
  EXPECT_TRUE(child.isRestored());
}

TEST(RealMachine, ExitToSystemLeavesTheTextAboveTheCursor) {
  // The normal screen is cleared and the rows above the cursor are written
  // in their own colours, up to the last cell that is not a blank on black;
  // the line ends in 7 on 0, and the terminal's own colours follow. Without
  // colour, dark on light is reverse video.
  struct Case {
    const char* charset;
    const char* noColor;
    std::string row;
  } cases[] = {
      {"", "", "\x1b[30;47mThank you \xE2\x95\x94\xE2\x95\x90 \x1b[37;40m"},
      {"ascii", "", "\x1b[30;47mThank you +- \x1b[37;40m"},
      {"", "1", "\x1b[7mThank you \xE2\x95\x94\xE2\x95\x90 \x1b[27m"},
  };
  for (const Case& k : cases) {
  SCOPED_TRACE(std::string("VONK_CHARSET=") + k.charset + " NO_COLOR=" + k.noColor);
  setenv("VONK_CHARSET", k.charset, 1);
  setenv("NO_COLOR", k.noColor, 1);
  PtyChild child([](int report) {
    setenv("VONK_HANDOVER", "block text", 1);
    static int reportFd;
    reportFd = report;
    return runOnTerminal("VONK", [](Platform& p) {
      send(reportFd, p.receivedBlock + (std::getenv("VONK_HANDOVER") ? " still set;" : " taken;"));
      p.console.setColor(0, 7);
      p.console.writeText("Thank you \xC9\xCD ");
      p.console.writeLine();
      p.console.writeText("below the cursor");
      p.console.moveCursor(2, 1);
      p.runner.exitToSystem();
    });
  });
  EXPECT_TRUE(child.reported("block text taken;"));
  int st = child.status();
  ASSERT_TRUE(WIFEXITED(st)) << std::hex << st;
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_EQ(child.output(), "\x1b[0m\x1b[H\x1b[2J\x1b[0m" + k.row + "\r\n\x1b[0m");
  EXPECT_TRUE(child.isRestored());
  }
  unsetenv("VONK_CHARSET");
  unsetenv("NO_COLOR");
}

TEST(TerminalDescription, FromTerminfo) {
  // Terminal types of Debian's ncurses-base.
  struct Case {
    const char* term;
    const char* problem;  // a word of the refusal, or null
    bool known, bce, ech;
  };
  const Case cases[] = {
      {nullptr, "TERM is not set", false, false, false},
      {"", "TERM is not set", false, false, false},
      {"dumb", "dumb (TERM) cannot move the cursor", true, false, false},
      {"xterm-256color", nullptr, true, true, true},
      {"linux", nullptr, true, true, true},
      {"screen", nullptr, true, false, false},
      {"vt100", nullptr, true, false, false},
      {"no-such-terminal-anywhere", nullptr, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term ? c.term : "unset");
    const TerminalDescription d = describeTerminal(c.term);
    if (c.problem) {
      EXPECT_NE(d.problem.find(c.problem), std::string::npos) << d.problem;
      EXPECT_EQ(d.problem.find('\n'), std::string::npos);
    } else {
      EXPECT_EQ(d.problem, "");
    }
    EXPECT_EQ(d.known, c.known);
    EXPECT_EQ(d.backgroundErase, c.bce);
    EXPECT_EQ(d.eraseCharacters, c.ech);
  }

  // VONK_BCE overrules terminfo either way; anything else leaves it.
  const std::pair<const char*, int> settings[] = {{"on", 1}, {"ON", 1}, {"off", 0}, {"auto", -1}, {"yes", -1}, {nullptr, -1}};
  for (const char* term : {"screen", "xterm-256color"}) {
    for (auto [setting, want] : settings) {
      TerminalDescription d = describeTerminal(term);
      const bool before = d.backgroundErase;
      applyEraseSetting(setting, d);
      EXPECT_EQ(d.backgroundErase, want < 0 ? before : want == 1) << term << ", " << (setting ? setting : "unset");
      if (want == 1) {
        EXPECT_TRUE(d.eraseCharacters);
      }
    }
  }
}

TEST(DisplayOptions, NoColorAndErasing) {
  const std::pair<const char*, bool> values[] = {{nullptr, false}, {"", false}, {"1", true}, {"0", true}};
  for (auto [value, noColour] : values) {
    value ? setenv("NO_COLOR", value, 1) : unsetenv("NO_COLOR");
    EXPECT_EQ(displayFromEnvironment().noColour, noColour) << (value ? value : "unset");
  }
  unsetenv("NO_COLOR");
  TerminalDescription d;
  d.backgroundErase = true;
  const DisplayOptions o = displayFromEnvironment(d);
  EXPECT_TRUE(o.backgroundErase);
  EXPECT_FALSE(o.eraseCharacters);
}

TEST(RealMachine, TerminalThatCannotMoveTheCursorIsRefusedUntouched) {
  for (const char* term : {static_cast<const char*>(nullptr), "", "dumb"}) {
    SCOPED_TRACE(term ? term : "unset");
    static const char* gTerm;
    gTerm = term;
    PtyChild child([](int report) {
      gTerm ? setenv("TERM", gTerm, 1) : unsetenv("TERM");
      static int reportFd;
      reportFd = report;
      return runOnTerminal("VONK", [](Platform&) { send(reportFd, "ran"); });
    });
    int st = child.status();
    ASSERT_TRUE(WIFEXITED(st)) << std::hex << st;
    EXPECT_EQ(WEXITSTATUS(st), 1);
    const std::string out = child.output();
    EXPECT_EQ(out.rfind("vonk: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(out.back(), '\n');
    child.settle();
    EXPECT_EQ(child.screen(), "") << "nothing written to the terminal";
    EXPECT_TRUE(child.isRestored());
    EXPECT_EQ(child.reports(), "");
  }
}

TEST(ProgramPath, BesideEachOtherOrInTheInstalledLayout) {
  EXPECT_EQ(programCandidates("/src/build/bin", "MODULE"),
            (std::vector<std::string>{"/src/build/bin/module", "/src/build/libexec/vonk/module"}));
  EXPECT_EQ(programCandidates("/usr/local/libexec/vonk", "VONK"),
            (std::vector<std::string>{"/usr/local/libexec/vonk/vonk", "/usr/local/bin/vonk"}));
}

}  // namespace
}  // namespace vonk
