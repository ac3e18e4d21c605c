#include "console/leftovers.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace vonk {

namespace {

// A path noted for a signal handler: the flag is cleared while the path is
// being changed, so that a handler sees either no path or a whole one.
struct NotedPath {
  char path[PATH_MAX];
  volatile std::sig_atomic_t noted = 0;

  void note(const char* p) {
    noted = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const std::size_t n = std::strlen(p);
    if (n >= sizeof path) return;
    std::memcpy(path, p, n + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    noted = 1;
  }
  void forget() { noted = 0; }
  void remove() {
    if (noted) ::unlink(path);
  }
};

NotedPath gPendingFile;
NotedPath gCreatedFile;
volatile std::sig_atomic_t gPrintGroup = 0;  // a pid_t

struct sigaction gPrevious[NSIG];
bool gHavePrevious[NSIG] = {};

const int kEnding[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

sigset_t endingSignals() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : kEnding) sigaddset(&s, sig);
  return s;
}

extern "C" void onEndingSignal(int sig) {
  const int saved = errno;
  removeLeftovers();
  raiseAgain(sig);
  errno = saved;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  const sigset_t ending = endingSignals();
  sigprocmask(SIG_BLOCK, &ending, &old_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

void notePendingFile(const char* path) { gPendingFile.note(path); }
void forgetPendingFile() { gPendingFile.forget(); }
void noteCreatedFile(const char* path) { gCreatedFile.note(path); }
void forgetCreatedFile() { gCreatedFile.forget(); }

void notePrintGroup(pid_t group) { gPrintGroup = static_cast<std::sig_atomic_t>(group); }

void forgetPrintGroup() { gPrintGroup = 0; }

void removeLeftovers() {
  // SIGKILL: a command that handles TERM could still take the end of its
  // input, which comes when this process ends, for the end of the job.
  if (const pid_t group = static_cast<pid_t>(gPrintGroup); group > 0) ::kill(-group, SIGKILL);
  gPendingFile.remove();
  gCreatedFile.remove();
}

void installSignalHandler(int sig, void (*handler)(int), bool keepIgnored, bool holdEnding, int flags) {
  struct sigaction old{};
  sigaction(sig, nullptr, &old);
  if (keepIgnored && old.sa_handler == SIG_IGN) return;
  struct sigaction sa{};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  if (holdEnding) {
    for (int s : kEnding) sigaddset(&sa.sa_mask, s);
    sigaddset(&sa.sa_mask, SIGTSTP);
  }
  sa.sa_flags = flags;
  // The first disposition is the one a signal ends the program with: a
  // later handler of the program's own is never "previous".
  if (!gHavePrevious[sig]) {
    gPrevious[sig] = old;
    gHavePrevious[sig] = true;
  }
  sigaction(sig, &sa, nullptr);
}

void raiseAgain(int sig) {
  // Blocked while the handler runs; delivered with the previous
  // disposition as soon as it returns.
  sigaction(sig, &gPrevious[sig], nullptr);
  raise(sig);
}

void removeLeftoversOnEndingSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int s : kEnding) installSignalHandler(s, onEndingSignal, true, true);
}

}  // namespace vonk
