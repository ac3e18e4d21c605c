#include "console/lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>
#include <utility>

namespace vonk {

namespace {

struct Held {
  int fd = -1;
  int depth = 0;
};

// The folders this thread holds, by device and inode: a folder reached by
// two paths (a link, a second drive letter) is still one lock.
using Key = std::pair<unsigned long long, unsigned long long>;
thread_local std::map<Key, Held> held;

std::atomic<int> lockWait{kFolderLockWaitMs};

int openNumber(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return err::kPathNotFound;
    case EACCES:
    case EPERM: return err::kPermissionDenied;
    default: return err::kDeviceIoError;
  }
}

// Errors of a file system that keeps no locks on folders.
bool cannotLock(int e) { return e == EOPNOTSUPP || e == ENOSYS || e == EINVAL; }

}  // namespace

void setFolderLockWait(int ms) { lockWait = ms; }
int folderLockWait() { return lockWait; }

FolderBusy::FolderBusy(const std::string& folder)
    : DosError(err::kPermissionDenied, "the list directory in " + folder + " is in use by another program"),
      folder_(folder) {}

FolderLock::FolderLock(const std::string& hostFolder, int waitMs) {
  const int fd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw DosError(openNumber(errno), "cannot open the folder " + hostFolder + ": " + std::strerror(errno));
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    throw DosError(err::kDeviceIoError, "cannot look at the folder " + hostFolder + ": " + std::strerror(e));
  }
  device_ = st.st_dev;
  inode_ = st.st_ino;
  const Key key{device_, inode_};
  if (auto it = held.find(key); it != held.end()) {
    ::close(fd);
    ++it->second.depth;
    return;
  }
  // Polled rather than waited for in the kernel: a blocking flock cannot
  // time out without a signal, and a signal is the program's own business.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  auto pause = std::chrono::milliseconds(2);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    const int e = errno;
    if (e == EINTR) continue;
    if (cannotLock(e)) break;
    if (e != EWOULDBLOCK) {
      ::close(fd);
      throw DosError(err::kDeviceIoError, "cannot lock the folder " + hostFolder + ": " + std::strerror(e));
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      throw FolderBusy(hostFolder);
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  held[key] = Held{fd, 1};
}

FolderLock::~FolderLock() {
  const auto it = held.find(Key{device_, inode_});
  if (it == held.end() || --it->second.depth > 0) return;
  // Closing the only descriptor of the open file description drops the lock.
  ::close(it->second.fd);
  held.erase(it);
}

}  // namespace vonk
