#include "console/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "console/cp437.h"
#include "console/errors.h"
#include "console/leftovers.h"
#include "console/wholefile.h"

extern char** environ;

namespace vonk {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kStep{10};

// write() that cannot raise SIGPIPE, whatever the program's disposition of
// it: the signal is blocked for the call, and one that the call itself
// raised is taken back before the mask is restored. The failure is EPIPE.
ssize_t writeQuietly(int fd, const char* data, std::size_t size) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
  sigset_t pending;
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  ssize_t n = ::write(fd, data, size);
  const int e = errno;
  if (n < 0 && e == EPIPE && !alreadyPending) {
    const timespec zero{0, 0};
    while (sigtimedwait(&pipeSet, nullptr, &zero) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = e;
  return n;
}

int pollMillis(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

constexpr std::string_view kPdfPipe = "pdf|";
constexpr std::string_view kSheetPrinter = "sheet:";
// A page of a PDF job is cut here when the printing code marks none: the
// continuous-feed page, the longest there is.
constexpr std::size_t kLongestPage = 66;
// How much of the command's first line of errors is kept.
constexpr std::size_t kMessageLimit = 200;

// 126 and 127 are the shell's "cannot run" and "not found".
bool commandNotRun(int status) {
  return WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127);
}

}  // namespace

namespace {

std::string printerSetting() {
  const char* v = std::getenv("VONK_PRINTER");
  return (v && *v) ? v : "PRINTER.TXT";
}

}  // namespace

Printer::Printer() : Printer(printerSetting()) {}

Printer::Printer(std::string device) : device_(std::move(device)) {
  if (device_.starts_with(kSheetPrinter)) {
    sheets_ = true;
    device_.erase(0, kSheetPrinter.size());
  }
}

Printer::~Printer() { abandonJob(); }

bool Printer::isCommand() const { return device_.starts_with('|') || device_.starts_with(kPdfPipe); }

bool Printer::isPdf() const {
  if (device_.starts_with(kPdfPipe)) return true;
  return !isCommand() && device_.size() > 4 && ::strcasecmp(device_.c_str() + device_.size() - 4, ".pdf") == 0;
}

std::string Printer::command() const { return device_.substr(device_.find('|') + 1); }

// Takes what the command has written to its standard error so far: the
// first line is kept, the rest read and dropped so that it never blocks.
void Printer::readMessage() {
  while (errorFd_ >= 0) {
    char buf[512];
    ssize_t n = ::read(errorFd_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
        ::close(errorFd_);
        errorFd_ = -1;
      }
      return;
    }
    for (ssize_t i = 0; i < n && !messageDone_; ++i) {
      const char c = buf[i];
      if (c == '\n' && !message_.empty()) messageDone_ = true;
      else if (c == '\n' || c == '\r') continue;
      else if (message_.size() < kMessageLimit) message_.push_back(c);
    }
  }
}

template <class F>
void Printer::guard(F&& op) {
  for (;;) {
    try {
      op();
      return;
    } catch (const DosError& e) {
      if (!handler_) throw;
      handler_(e.number());
    }
  }
}

void Printer::startCommand() {
  // A new run: what an earlier one said no longer counts.
  message_.clear();
  messageDone_ = false;
  int pipefd[2], errorPipe[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) throw DosError(err::kDeviceUnavailable, "cannot make a pipe");
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    throw DosError(err::kDeviceUnavailable, "cannot make a pipe");
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipefd[0], 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, errorPipe[1], 2);
  // The command runs in a process group of its own, so that an abandoned
  // job ends the shell and whatever it started, with the signals a command
  // expects: none blocked, none ignored.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU})
    sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::string cmd = command();
  const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
  pid_t pid = -1;
  int rc;
  {
    // Noted for the signal handlers from the start: a signal that ends the
    // program ends the command before its input is closed.
    SignalsHeld held;
    rc = posix_spawn(&pid, "/bin/sh", &fa, &attr, const_cast<char**>(argv), environ);
    if (rc == 0) notePrintGroup(pid);
  }
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  ::close(pipefd[0]);
  ::close(errorPipe[1]);
  if (rc != 0) {
    ::close(pipefd[1]);
    ::close(errorPipe[0]);
    throw DosError(err::kDeviceUnavailable, "cannot start the printer command");
  }
  if (errorFd_ >= 0) ::close(errorFd_);
  errorFd_ = errorPipe[0];
  ::fcntl(errorFd_, F_SETFL, ::fcntl(errorFd_, F_GETFL) | O_NONBLOCK);
  // Only our end waits with poll; the command reads its end as usual.
  ::fcntl(pipefd[1], F_SETFL, ::fcntl(pipefd[1], F_GETFL) | O_NONBLOCK);
  fd_ = pipefd[1];
  child_ = pid;
  sent_ = 0;  // a new run gets the whole job
}

void Printer::open() {
  if (fd_ >= 0) return;
  if (isCommand()) {
    if (child_ > 0) stopCommand();  // a run whose input ended is not reused
    startCommand();
    return;
  }
  // O_NONBLOCK: a device or a pipe that takes nothing is a time-out, not a
  // frozen program; a FIFO nobody reads is unavailable at once.
  const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
  bool created = false;
  fd_ = ::open(device_.c_str(), flags);
  if (fd_ < 0 && errno == ENOENT) {
    fd_ = ::open(device_.c_str(), flags | O_CREAT | O_EXCL, 0666);
    created = fd_ >= 0;
    if (fd_ < 0 && errno == EEXIST) fd_ = ::open(device_.c_str(), flags);
  }
  if (fd_ < 0) {
    int e = errno;
    throw DosError(e == ENOSPC || e == EDQUOT ? err::kDiskFull : err::kDeviceUnavailable,
                   "cannot open the printer " + device_ + ": " + std::strerror(e));
  }
  // The first open of a job notes the file as it was before the job; a
  // retry's open goes on with the same job.
  struct stat st{};
  if (!start_.noted && ::fstat(fd_, &st) == 0) {
    start_.noted = true;
    start_.regular = S_ISREG(st.st_mode);
    start_.created = created;
    start_.length = created ? 0 : st.st_size;
    start_.device = st.st_dev;
    start_.inode = st.st_ino;
  }
}

// A printer file that is a regular file goes back to what it was before the
// job: cut to its old length, or deleted when the job made it. Only the
// same file: one put in its place meanwhile is left alone.
void Printer::cutBack() {
  const JobStart s = start_;
  start_ = {};
  if (!s.noted || !s.regular) return;
  int fd = fd_ >= 0 ? fd_ : ::open(device_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st{};
  if (::fstat(fd, &st) == 0 && st.st_dev == s.device && st.st_ino == s.inode) {
    if (s.created) ::unlink(device_.c_str());
    else if (st.st_size > s.length && ::ftruncate(fd, s.length) != 0) {
      // Nothing more can be done: the operation has been given up already.
    }
  }
  if (fd != fd_) ::close(fd);
}

// Sends the part of the job the device has not taken yet.
void Printer::flush() {
  open();
  auto deadline = Clock::now() + timeout_;
  while (sent_ < job_.size()) {
    ssize_t n = writeQuietly(fd_, job_.data() + sent_, job_.size() - sent_);
    if (n > 0) {
      sent_ += static_cast<std::size_t>(n);
      deadline = Clock::now() + timeout_;
      continue;
    }
    const int e = n < 0 ? errno : EAGAIN;
    if (e == EINTR) continue;
    if (e == EAGAIN || e == EWOULDBLOCK) {
      if (Clock::now() < deadline) {
        pollfd p[2] = {{fd_, POLLOUT, 0}, {errorFd_, POLLIN, 0}};
        ::poll(p, errorFd_ >= 0 ? 2 : 1, pollMillis(deadline));
        readMessage();
        continue;  // POLLERR or POLLHUP show in the next write
      }
      // The command keeps running, so that a retry goes on where it
      // stopped; a printer file is opened again.
      if (!isCommand()) {
        ::close(fd_);
        fd_ = -1;
      }
      throw DosError(err::kDeviceTimeout, "the printer takes nothing");
    }
    if (isCommand()) failRun(e == EPIPE ? err::kDeviceFault : err::kDeviceIoError, "the printer command takes nothing");
    ::close(fd_);
    fd_ = -1;
    int number = e == ENOSPC || e == EDQUOT || e == EFBIG ? err::kDiskFull
                 : e == EPIPE                             ? err::kDeviceFault
                                                          : err::kDeviceIoError;
    throw DosError(number, std::string("printer write failed: ") + std::strerror(e));
  }
  if (!isCommand()) {
    // The file has all of it.
    job_.clear();
    sent_ = 0;
  }
}

bool Printer::ended(milliseconds wait) {
  auto deadline = Clock::now() + wait;
  for (;;) {
    readMessage();
    siginfo_t info{};
    int r = ::waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT);
    if (r == 0 && info.si_pid == child_) {
      readMessage();
      return true;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return true;  // reaped elsewhere (SIGCHLD ignored)
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kStep);
  }
}

int Printer::collect() {
  // The signal handlers forget the group before its id can be given again.
  forgetPrintGroup();
  int status = 0;
  while (::waitpid(child_, &status, 0) < 0) {
    if (errno == EINTR) continue;
    // Reaped elsewhere: the outcome is unknown, so the run counts as a
    // good one.
    status = 0;
    break;
  }
  child_ = -1;
  return status;
}

bool Printer::reap(milliseconds wait, int& status) {
  status = 0;
  if (child_ <= 0) return true;  // never waitpid(-1): other children are not ours
  if (!ended(wait)) return false;
  status = collect();
  return true;
}

void Printer::closeInput() {
  forgetPrintGroup();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// The input stays open until the whole group has ended: a command that got
// the end of its input would take the part it has for the whole job. TERM
// first, so that a command can clean up; KILL for what is left, while the
// leader (ended or not, not yet reaped) keeps the group's id.
void Printer::stopCommand() {
  if (child_ > 0) {
    ::kill(-child_, SIGTERM);
    ended(milliseconds(500));
    ::kill(-child_, SIGKILL);
  }
  closeInput();
  if (child_ > 0) collect();
  if (errorFd_ >= 0) ::close(errorFd_);
  errorFd_ = -1;
}

// The run failed: it is ended, and the next attempt starts a new run that
// gets the job from its beginning. The write that failed found no reader
// (or a broken pipe), so closing the input first hands nothing on.
void Printer::failRun(int number, const char* what) {
  closeInput();
  int status = 0;
  if (reap(milliseconds(200), status)) {
    if (commandNotRun(status)) number = err::kDeviceUnavailable;
  } else {
    stopCommand();
  }
  sent_ = 0;
  throw DosError(number, what);
}

// The whole job is in the pipe: wait until the command has read it, then
// end its input and wait for it to end.
void Printer::finishCommand() {
  if (fd_ >= 0) {
    auto deadline = Clock::now() + timeout_;
    int before = -1;
    for (;;) {
      int left = 0;
      if (::ioctl(fd_, FIONREAD, &left) != 0) left = 0;  // cannot tell: trust the command
      if (left == 0) break;
      if (ended(milliseconds(0))) {
        // Whatever is left of its group must not get the end of input.
        ::kill(-child_, SIGKILL);
        closeInput();
        const int status = collect();
        sent_ = 0;
        throw DosError(commandNotRun(status) ? err::kDeviceUnavailable : err::kDeviceFault,
                       "the printer command ended before it read the whole job");
      }
      if (left != before) deadline = Clock::now() + timeout_;
      before = left;
      if (Clock::now() >= deadline) throw DosError(err::kDeviceTimeout, "the printer command reads nothing");
      std::this_thread::sleep_for(kStep);
    }
    closeInput();  // the command has the whole job
  }
  int status = 0;
  if (!reap(timeout_, status)) throw DosError(err::kDeviceTimeout, "the printer command does not end");
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  sent_ = 0;
  throw DosError(commandNotRun(status) ? err::kDeviceUnavailable : err::kDeviceFault,
                 "the printer command failed");
}

void Printer::queue(std::string_view text) {
  const bool pdf = isPdf();
  for (char c : text) {
    if (column_ == 80) endLine();
    if (pdf) line_.push_back(c);
    else job_ += kCp437[static_cast<unsigned char>(c)];
    ++column_;
  }
}

void Printer::endLine() {
  if (isPdf()) {
    if (pages_.empty() || pages_.back().size() >= kLongestPage) pages_.emplace_back();
    pages_.back().push_back(std::move(line_));
    line_.clear();
  } else {
    job_ += "\r\n";
  }
  column_ = 0;
}

void Printer::printerWrite(std::string_view text) {
  queue(text);
  if (!isPdf()) guard([&] { flush(); });
}

void Printer::printerWriteLine(std::string_view text) {
  queue(text);
  // A line of exactly 80 characters has not been ended yet (the printer
  // ends it when its next character comes): this line end is that one.
  endLine();
  if (!isPdf()) guard([&] { flush(); });
}

void Printer::endPage() {
  if (!isPdf()) return;
  if (column_ > 0) endLine();
  if (!pages_.empty() && !pages_.back().empty()) pages_.emplace_back();
}

// The pages of the job become its PDF, once: a retry sends the same bytes.
void Printer::makePdf() {
  if (column_ > 0) endLine();
  while (!pages_.empty() && pages_.back().empty()) pages_.pop_back();
  if (pages_.empty()) return;
  message_.clear();  // a failure here is not the command's
  if (!pdfWriter_) throw DosError(err::kDeviceUnavailable, "this program makes no PDF");
  try {
    job_ = pdfWriter_(pages_);
  } catch (const std::exception& e) {
    throw DosError(err::kDeviceUnavailable, std::string("cannot make the PDF: ") + e.what());
  }
  pages_.clear();
  sent_ = 0;
}

// The job's document, once, as makePdf makes the PDF of its pages.
void Printer::makeDocument() {
  message_.clear();  // a failure here is not the command's
  if (!isPdf()) throw DosError(err::kDeviceUnavailable, "a sheet printer is sheet:PATH.pdf or sheet:pdf|command");
  try {
    job_ = document_();
  } catch (const DosError&) {
    throw;
  } catch (const std::exception& e) {
    throw DosError(err::kDeviceUnavailable, std::string("cannot make the sheet: ") + e.what());
  }
  document_ = nullptr;
  pages_.clear();
  line_.clear();
  column_ = 0;
  sent_ = 0;
}

// The job's PDF goes to a new file: PATH.pdf, else the first of PATH-2.pdf,
// PATH-3.pdf, ... that does not exist. It is written completely under a
// temporary name beside them and then given its name, never over a file.
void Printer::writePdfFile() {
  const std::string stem = device_.substr(0, device_.size() - 4), extension = device_.substr(device_.size() - 4);
  try {
    writeNewFile([&](int n) { return n == 1 ? device_ : stem + "-" + std::to_string(n) + extension; }, job_);
  } catch (const FileWriteError& e) {
    const int n = e.error();
    const bool full = n == ENOSPC || n == EDQUOT || n == EFBIG;
    const bool written = e.step() == WriteStep::Write || e.step() == WriteStep::Sync;
    throw DosError(full ? err::kDiskFull : written ? err::kDeviceIoError : err::kDeviceUnavailable,
                   "cannot print to " + device_ + ": " + e.what());
  }
}

void Printer::endJob() {
  guard([&] {
    if (document_) makeDocument();
    if (isPdf()) makePdf();
    if (isPdf() && !isCommand()) {
      if (!job_.empty()) writePdfFile();
    } else if (isCommand()) {
      if (fd_ < 0 && child_ <= 0 && job_.empty()) return;
      // A run whose input has ended already is only waited for again.
      if (!(child_ > 0 && fd_ < 0)) flush();
      finishCommand();
    } else {
      if (fd_ >= 0 || !job_.empty()) flush();
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
    }
    job_.clear();
    sent_ = 0;
    start_ = {};
  });
  column_ = 0;
}

void Printer::abandonJob() {
  if (isCommand()) {
    stopCommand();
  } else {
    cutBack();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  job_.clear();
  sent_ = 0;
  column_ = 0;
  pages_.clear();
  line_.clear();
  document_ = nullptr;
}

}  // namespace vonk
