#include "console/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/errors.h"

extern char** environ;

namespace vonk {

Printer::Printer() {
  const char* v = std::getenv("VONK_PRINTER");
  device_ = (v && *v) ? v : "PRINTER.TXT";
}

Printer::~Printer() { abandonJob(); }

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

void Printer::open() {
  if (fd_ >= 0) return;
  if (!device_.empty() && device_[0] == '|') {
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) throw DosError(err::kDeviceUnavailable, "cannot make a pipe");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[0], 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::string cmd = device_.substr(1);
    const char* argv[] = {"sh", "-c", cmd.c_str(), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, "/bin/sh", &fa, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(pipefd[0]);
    if (rc != 0) {
      ::close(pipefd[1]);
      throw DosError(err::kDeviceUnavailable, "cannot start the printer command");
    }
    fd_ = pipefd[1];
    child_ = pid;
  } else {
    fd_ = ::open(device_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      int e = errno;
      throw DosError(e == ENOSPC ? err::kDiskFull : err::kDeviceUnavailable,
                     "cannot open the printer " + device_);
    }
  }
}

void Printer::send(std::string_view bytes) {
  open();
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int e = errno;
      closeDevice(false);
      throw DosError(e == ENOSPC ? err::kDiskFull : err::kDeviceIoError, "printer write failed");
    }
    done += static_cast<std::size_t>(n);
  }
}

void Printer::printerWrite(std::string_view text) {
  guard([&] {
    std::string out;
    for (char c : text) {
      if (column_ == 80) {
        out += "\r\n";
        column_ = 0;
      }
      out.push_back(c);
      ++column_;
    }
    send(out);
  });
}

void Printer::printerWriteLine(std::string_view text) {
  printerWrite(text);
  guard([&] {
    send("\r\n");
    column_ = 0;
  });
}

void Printer::closeDevice(bool check) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (child_ > 0) {
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    if (check && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      throw DosError(err::kDeviceFault, "the printer command failed");
  }
}

void Printer::endJob() {
  guard([&] {
    column_ = 0;
    closeDevice(true);
  });
}

void Printer::abandonJob() {
  try {
    closeDevice(false);
  } catch (...) {
  }
  column_ = 0;
}

}  // namespace vonk
