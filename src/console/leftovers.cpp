#include "console/leftovers.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

namespace vonk {

namespace {

char gPendingFile[PATH_MAX];
volatile std::sig_atomic_t gHavePendingFile = 0;
volatile std::sig_atomic_t gPrintGroup = 0;  // a pid_t

sigset_t endingSignals() {
  sigset_t s;
  sigemptyset(&s);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&s, sig);
  return s;
}

}  // namespace

SignalsHeld::SignalsHeld() {
  const sigset_t ending = endingSignals();
  sigprocmask(SIG_BLOCK, &ending, &old_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

void notePendingFile(const char* path) {
  gHavePendingFile = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  const std::size_t n = std::strlen(path);
  if (n >= sizeof gPendingFile) return;
  std::memcpy(gPendingFile, path, n + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  gHavePendingFile = 1;
}

void forgetPendingFile() { gHavePendingFile = 0; }

void notePrintGroup(pid_t group) { gPrintGroup = static_cast<std::sig_atomic_t>(group); }

void forgetPrintGroup() { gPrintGroup = 0; }

void removeLeftovers() {
  // SIGKILL: a command that handles TERM could still take the end of its
  // input, which comes when this process ends, for the end of the job.
  if (const pid_t group = static_cast<pid_t>(gPrintGroup); group > 0) ::kill(-group, SIGKILL);
  if (gHavePendingFile) ::unlink(gPendingFile);
}

}  // namespace vonk
