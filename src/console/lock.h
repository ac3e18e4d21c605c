// The lock of a data folder: one program at a time changes its list
// directory. It is flock(2) on the folder itself, so it leaves no file
// behind, needs no right to create one, and the kernel drops it when the
// program ends however it ends (kill -9 too). The lock belongs to the open
// file description: two programs (or two puzzle makers of a test, on two
// threads) exclude each other, and within one thread a folder already
// locked is locked again without waiting, so that nested steps and the
// error handler's retries never wait for themselves.
#pragma once
#include <string>

#include "console/errors.h"

namespace vonk {

// How long a writer waits for the lock of another program.
inline constexpr int kFolderLockWaitMs = 5000;
// The wait of every lock taken afterwards without a wait of its own (tests
// shorten it); kFolderLockWaitMs until set.
void setFolderLockWait(int ms);
int folderLockWait();

// Another program held the folder's lock for the whole wait.
class FolderBusy : public DosError {
 public:
  explicit FolderBusy(const std::string& folder);
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

class FolderLock {
 public:
  // Locks the host folder, waiting up to waitMs for another holder: throws
  // FolderBusy after that, or DosError when the folder cannot be opened. A
  // file system that cannot lock a folder at all is used without the lock.
  explicit FolderLock(const std::string& hostFolder, int waitMs = folderLockWait());
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  unsigned long long device_ = 0, inode_ = 0;
};

}  // namespace vonk
