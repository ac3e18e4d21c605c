#include "console/tty.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "console/leftovers.h"
#include "console/ttymodes.h"

namespace vonk {

namespace {

// What the signal handlers work with, prepared before they are installed.
// Only one terminal is set up per process.
int gFd = -1;
int gWakeRead = -1;
int gWakeWrite = -1;
termios gSaved{};
termios gRaw{};
volatile std::sig_atomic_t gActive = 0;     // the terminal is set up and needs restoring
volatile std::sig_atomic_t gLeftScreen = 0; // a suspend left the alternate screen
volatile std::sig_atomic_t gResumed = 0;
volatile std::sig_atomic_t gResized = 0;
char gRestore[96];
std::size_t gRestoreLen = 0;
char gHandover[96];
std::size_t gHandoverLen = 0;
bool gInstalled = false;
std::terminate_handler gPreviousTerminate = nullptr;
alignas(16) char gAltStack[64 * 1024];

// CSI 0 m: attributes off; CSI ? 25 h: cursor shown; CSI 0 SP q: the
// user's cursor shape (CSI ? 0 c on the Linux console); CSI ? 7 h:
// autowrap on; CSI ? 1049 l: back to the normal screen and its cursor.
constexpr const char* kResetAttributes = "\x1b[0m\x1b[?25h";
constexpr const char* kResetShape = "\x1b[0 q";
constexpr const char* kResetShapeLinux = "\x1b[?0c";
constexpr const char* kAutowrapOn = "\x1b[?7h";
constexpr const char* kLeaveScreen = "\x1b[?1049l";
// CSI ? 1049 h: save the cursor, switch to the alternate screen.
constexpr const char* kEnterScreen = "\x1b[?1049h";
// CSI ? 7 l: autowrap off, so that row 25, column 80 can be written.
constexpr const char* kAutowrapOff = "\x1b[?7l";

const int kTerminating[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
const int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Waits until the terminal takes output again (the descriptor is
// non-blocking); a signal ends the wait early.
void awaitRoom(int fd, int timeoutMs) {
  pollfd out{fd, POLLOUT, 0};
  ::poll(&out, 1, timeoutMs);
}

void rawWrite(const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(gFd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        awaitRoom(gFd, -1);
        continue;
      }
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void wake() {
  if (gWakeWrite >= 0) {
    char c = 1;
    [[maybe_unused]] ssize_t r = ::write(gWakeWrite, &c, 1);
  }
}

// Async-signal-safe: write() and tcsetattr() only.
void restoreNow() {
  if (!gActive) return;
  gActive = 0;
  rawWrite(gRestore, gRestoreLen);
  tcsetattr(gFd, TCSANOW, &gSaved);
}

extern "C" void onTerminatingSignal(int sig) {
  int saved = errno;
  removeLeftovers();
  restoreNow();
  raiseAgain(sig);
  errno = saved;
}

extern "C" void onStop(int) {
  int saved = errno;
  const bool wasActive = gActive != 0;
  if (wasActive) {
    rawWrite(gRestore, gRestoreLen);
    tcsetattr(gFd, TCSANOW, &gSaved);
    gLeftScreen = 1;
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  sigset_t old;
  sigprocmask(SIG_UNBLOCK, &stop, &old);  // the process stops here
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  gResumed = 1;
  wake();
  errno = saved;
}

extern "C" void onContinue(int) {
  int saved = errno;
  gResumed = 1;
  wake();
  errno = saved;
}

extern "C" void onResize(int) {
  int saved = errno;
  gResized = 1;
  wake();
  errno = saved;
}

extern "C" void restoreAtExit() { restoreNow(); }

void onTerminate() {
  restoreNow();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

// While one signal restores the terminal, the others that end or stop the
// program wait: a second one must not end it half restored.
void install(int sig, void (*handler)(int), bool keepIgnored, int extraFlags = 0) {
  installSignalHandler(sig, handler, keepIgnored, handler == onTerminatingSignal || handler == onStop, extraFlags);
}

void installHandlers() {
  if (gInstalled) return;
  gInstalled = true;
  stack_t ss{};
  ss.ss_sp = gAltStack;
  ss.ss_size = sizeof gAltStack;
  sigaltstack(&ss, nullptr);  // a stack overflow still gets its restore
  for (int s : kTerminating) install(s, onTerminatingSignal, true);
  for (int s : kFatal) install(s, onTerminatingSignal, false, SA_ONSTACK);
  install(SIGTSTP, onStop, true, SA_RESTART);
  install(SIGCONT, onContinue, false, SA_RESTART);
  install(SIGWINCH, onResize, false, SA_RESTART);
  struct sigaction ign {};
  ign.sa_handler = SIG_IGN;
  sigemptyset(&ign.sa_mask);
  sigaction(SIGPIPE, &ign, nullptr);
  std::atexit(restoreAtExit);
  gPreviousTerminate = std::set_terminate(onTerminate);
}

void append(char* buf, std::size_t& len, std::size_t cap, const char* s) {
  std::size_t n = std::strlen(s);
  if (len + n < cap) {
    std::memcpy(buf + len, s, n);
    len += n;
  }
}

bool linuxConsole() {
  const char* term = std::getenv("TERM");
  return term && std::strncmp(term, "linux", 5) == 0;
}

// Runs f with every signal blocked, so that a handler never sees half a
// change of the shared state.
template <class F>
void withSignalsBlocked(F&& f) {
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  f();
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

termios rawModeOf(const termios& original) {
  termios t = original;
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  // INLCR and IGNCR would turn CTRL+Enter into Enter or drop Enter; ISTRIP
  // would cut UTF-8 apart.
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

Tty::~Tty() {
  restore();
  if (fd_ >= 0) ::close(fd_);
}

bool Tty::open() {
  // Non-blocking, so that no write() is ever in progress while a signal
  // handler runs: a write cut short by SIGTSTP would otherwise be restarted
  // by the kernel after the resume, on the shell's screen. Its own open
  // file description: the shell's descriptors stay as they are.
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return false;
  int p[2];
  if (::pipe2(p, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  gWakeRead = p[0];
  gWakeWrite = p[1];
  return true;
}

bool Tty::enter(bool screenKept, std::string_view savedModes) {
  termios current{};
  if (tcgetattr(fd_, &current) != 0) return false;
  if (!decodeModes(savedModes, gSaved)) gSaved = current;
  gRaw = rawModeOf(gSaved);
  const bool linux = linuxConsole();
  gRestoreLen = 0;
  append(gRestore, gRestoreLen, sizeof gRestore, kResetAttributes);
  append(gRestore, gRestoreLen, sizeof gRestore, linux ? kResetShapeLinux : kResetShape);
  append(gRestore, gRestoreLen, sizeof gRestore, kAutowrapOn);
  std::memcpy(gHandover, gRestore, gRestoreLen);
  gHandoverLen = gRestoreLen;
  append(gRestore, gRestoreLen, sizeof gRestore, kLeaveScreen);
  gFd = fd_;
  installHandlers();
  withSignalsBlocked([&] {
    // TCSANOW, never TCSAFLUSH: keys typed ahead must survive.
    tcsetattr(fd_, TCSANOW, &gRaw);
    gActive = 1;
    gLeftScreen = 0;
  });
  std::string setup;
  if (!screenKept) setup += kEnterScreen;
  setup += kAutowrapOff;
  writeAll(setup);
  entered_ = true;
  return true;
}

void Tty::restore() {
  withSignalsBlocked([] { restoreNow(); });
}

std::string Tty::savedModes() const { return encodeModes(gSaved); }

void Tty::restoreForHandover() {
  withSignalsBlocked([] {
    if (gActive) rawWrite(gHandover, gHandoverLen);
  });
}

bool Tty::active() const { return gActive != 0; }

void Tty::reenter() {
  if (!entered_) return;
  bool left = false;
  withSignalsBlocked([&] {
    tcsetattr(fd_, TCSANOW, &gRaw);
    gActive = 1;
    left = gLeftScreen != 0;
    gLeftScreen = 0;
  });
  std::string setup;
  if (left) setup += kEnterScreen;
  setup += kAutowrapOff;
  writeAll(setup);
}

bool Tty::takeResumed() {
  if (!gResumed) return false;
  gResumed = 0;
  return true;
}

bool Tty::takeResized() {
  if (!gResized) return false;
  gResized = 0;
  return true;
}

bool Tty::wait(int timeoutMs, std::string& in, std::size_t maxBytes) {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
  int r = ::poll(fds, 2, timeoutMs);
  if (r < 0) return errno == EINTR;
  if (fds[1].revents & POLLIN) {
    char drain[64];
    while (::read(gWakeRead, drain, sizeof drain) > 0) {
    }
  }
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buf[4096];
    ssize_t n = ::read(fd_, buf, std::min(maxBytes, sizeof buf));
    if (n > 0) {
      in.append(buf, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0 || (errno != EINTR && errno != EAGAIN)) return false;
  }
  return true;
}

bool Tty::inputWaiting() const {
  pollfd in{fd_, POLLIN, 0};
  return ::poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0;
}

bool Tty::writeAll(std::string_view bytes) { return write(bytes, false); }

bool Tty::writeFrame(std::string_view bytes) { return write(bytes, true); }

bool Tty::write(std::string_view bytes, bool frame) {
  const char* p = bytes.data();
  std::size_t n = bytes.size();
  // A suspend and resume between the look at gResumed and the write() would
  // put the next part of an old frame on the shell's screen, or on the
  // screen just drawn again: so the two signals wait while a frame looks
  // and writes (the write never blocks), and come only in the wait for room.
  sigset_t jobControl, open;
  sigemptyset(&jobControl);
  sigaddset(&jobControl, SIGTSTP);
  sigaddset(&jobControl, SIGCONT);
  if (frame) sigprocmask(SIG_BLOCK, &jobControl, &open);
  bool ok = true;
  while (n > 0) {
    // A suspend while the terminal was full shows here as soon as the
    // process runs again (the wait for room ends with EINTR).
    if (frame && gResumed) break;
    ++writeCalls_;
    ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        if (frame) {
          pollfd out{fd_, POLLOUT, 0};
          const timespec limit{0, 100 * 1000 * 1000};
          ::ppoll(&out, 1, &limit, &open);
        } else {
          awaitRoom(fd_, 100);
        }
        continue;
      }
      ok = false;
      break;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  if (frame) sigprocmask(SIG_SETMASK, &open, nullptr);
  return ok;
}

bool Tty::size(int& columns, int& rows) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  columns = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

}  // namespace vonk
