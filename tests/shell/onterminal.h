// vonk run with standard output, standard error or both on a
// pseudo-terminal of the test's own, as a person at a terminal runs it.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {

struct TerminalStreams {
  bool out = true;   // standard output on the terminal, else a file (r.out)
  bool err = false;  // standard error on the terminal, else a file (r.err)
  // The run held to one processor, so that it takes a while on any machine.
  bool oneProcessor = false;
};

// What the terminal was sent lands in shown; it is read as it comes, so
// that a long run never waits on a full terminal.
inline Ran onTerminal(const std::vector<std::string>& args, const std::filesystem::path& folder, std::string& shown,
                      TerminalStreams streams = {}) {
  shown.clear();
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
  const std::string slave = ::ptsname(master);
  TempDir capture;
  const std::string out = capture.file("out"), err = capture.file("err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int t = ::open(slave.c_str(), O_RDWR);
    const int o = streams.out ? t : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = streams.err ? t : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (t < 0 || o < 0 || e < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
    if (streams.oneProcessor) {
      cpu_set_t set;
      if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        int first = 0;
        while (!CPU_ISSET(first, &set)) ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        ::sched_setaffinity(0, sizeof set, &set);
      }
    }
    ::dup2(o, 1);
    ::dup2(e, 2);
    execProgram(VONK_BINARY, args);
  }
  int wstatus = 0;
  char buf[4096];
  for (bool ended = false;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        shown.append(buf, static_cast<std::size_t>(n));
        continue;
      }
    }
    if (ended) break;  // read until nothing more came after the end
    ended = ::waitpid(pid, &wstatus, WNOHANG) == pid;
  }
  ::close(master);
  Ran r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  if (!streams.out) r.out = slurp(out);
  if (!streams.err) r.err = slurp(err);
  return r;
}

}  // namespace vonk::test
