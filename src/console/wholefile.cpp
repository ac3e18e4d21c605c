#include "console/wholefile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "console/leftovers.h"

namespace vonk {

namespace {

WriteStepHook gHook = nullptr;

void step(const char* name, const std::string& target) {
  if (gHook) gHook(name, target);
}

[[noreturn]] void fail(int error, WriteStep where, const std::string& what) {
  throw FileWriteError(error, where, what + ": " + std::strerror(error));
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameIn(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name under /proc stands for an open descriptor (/dev/stdout, /dev/fd/N
// lead there): its "link" is no path, and opening the name reaches what
// the descriptor is open on.
bool descriptorName(const std::string& path) { return path.rfind("/proc/", 0) == 0; }

// 0, or the errno of the write that failed.
int writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Opens what is there as it is: never created, never truncated. A
// descriptor's file is written at its end, so that `>> log` is not
// written over. False when a regular file has taken the place of the
// stream since it was looked at.
bool writeStream(const std::string& target, std::string_view bytes, bool descriptor) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (descriptor ? O_APPEND : 0));
  if (fd < 0) fail(errno, WriteStep::Open, "cannot open " + target);
  struct stat st{};
  if (!descriptor && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  if (const int e = writeAll(fd, bytes); e != 0) {
    ::close(fd);
    fail(e, WriteStep::Write, "write failed");
  }
  if (::close(fd) != 0) fail(errno, WriteStep::Write, "write failed");
  return true;
}

// Creates a new file ".vonk-XXXXXX" in dir, as open() creates any new file:
// mode 0666 less the umask, and whatever the folder's default ACL and the
// file system make of it. Fills `path`; -1 with errno set on failure.
int createBeside(const std::string& dir, std::string& path) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char r[6];
    if (::getrandom(r, sizeof r, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof r)) {
      const auto seed = static_cast<unsigned>(::getpid()) * 2654435761u + static_cast<unsigned>(attempt) * 40503u +
                        static_cast<unsigned>(std::clock());
      for (std::size_t i = 0; i < sizeof r; ++i) r[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    path = dir + "/.vonk-";
    for (unsigned char b : r) path += kLetters[b % (sizeof kLetters - 1)];
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The temporary file of one write: noted as a leftover from the moment it
// exists until it has the target's name or is deleted again.
class Temporary {
 public:
  Temporary(const std::string& dir, const std::string& target) {
    {
      SignalsHeld held;
      fd_ = createBeside(dir, path_);
      if (fd_ >= 0) notePendingFile(path_.c_str());
    }
    if (fd_ < 0) fail(errno, WriteStep::Open, "cannot create a file in " + dir);
    target_ = target;
  }
  ~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (!named_) {
      SignalsHeld held;
      ::unlink(path_.c_str());
      forgetPendingFile();
    }
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  // The mode the file keeps (0: as created).
  void keepMode(mode_t mode) {
    // The chmod is made only where the new file's mode differs, so that a
    // file system without modes of its own (every file shows the same)
    // still takes the write.
    struct stat made{};
    if (mode != 0 && ::fstat(fd_, &made) == 0 && (made.st_mode & 07777) != mode && ::fchmod(fd_, mode) != 0)
      fail(errno, WriteStep::Write, "cannot keep the file's mode");
  }
  void append(std::string_view bytes) {
    if (const int e = writeAll(fd_, bytes); e != 0) fail(e, WriteStep::Write, "write failed");
  }
  // The bytes, synced and closed; mode is the one the file keeps (0: as
  // created).
  void fill(std::string_view bytes, mode_t mode) {
    keepMode(mode);
    append(bytes);
    finish();
  }
  void finish() {
    step("fsync", target_);
    if (::fsync(fd_) != 0) fail(errno, WriteStep::Sync, "fsync failed");
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno, WriteStep::Sync, "close failed");
  }

  // Gives the file the name `to`, with the ending signals held, so that it
  // stops being a leftover at the moment it is the target. replace false:
  // only where no file is (false when one is). Fills madeNew.
  bool name(const std::string& to, bool replace, const WriteOptions& options, bool& madeNew) {
    SignalsHeld held;
    step("rename", to);
    struct stat before{};
    madeNew = ::lstat(to.c_str(), &before) != 0 && errno == ENOENT;
    if (replace) {
      if (::rename(path_.c_str(), to.c_str()) != 0) fail(errno, WriteStep::Name, "cannot rename onto " + to);
    } else if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
      int e = errno;
      if (e == EINVAL || e == ENOSYS) {
        // A file system without the no-replace rename: a new link to the
        // file is made only where no file is.
        if (::link(path_.c_str(), to.c_str()) == 0) {
          ::unlink(path_.c_str());
          e = 0;
        } else {
          e = errno;
        }
      }
      if (e == EEXIST) return false;
      if (e != 0) fail(e, WriteStep::Name, "cannot name the file " + to);
    }
    named_ = true;
    forgetPendingFile();
    if (options.noteIfNew && madeNew) noteCreatedFile(to.c_str());
    if (options.landsNoted) forgetCreatedFile();
    return true;
  }

 private:
  std::string path_, target_;
  int fd_ = -1;
  bool named_ = false;
};

// The folder holds the new name for good once it is synced; a folder that
// cannot be synced has the name all the same.
void syncFolder(const std::string& dir, const std::string& target) {
  step("folder", target);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

void setWriteStepHook(WriteStepHook hook) { gHook = hook; }

std::string followLinks(const std::string& path) {
  std::string p = path;
  for (int depth = 0; depth < 40; ++depth) {
    const std::string name = nameIn(p);
    char real[PATH_MAX];
    if (name.empty() || name == "." || name == "..") return ::realpath(p.c_str(), real) ? real : p;
    if (!::realpath(folderOf(p).c_str(), real)) return p;
    const std::string dir = real;
    p = (dir == "/" ? "" : dir) + "/" + name;
    if (descriptorName(p)) return p;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(p.c_str(), link, sizeof link - 1);
    if (n < 0) return p;
    link[n] = '\0';
    p = link[0] == '/' ? std::string(link) : dir + "/" + link;
  }
  return p;
}

bool writtenAsStream(const std::string& path) {
  const std::string target = followLinks(path);
  struct stat st{};
  return descriptorName(target) || (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode));
}

Written writeWholeFile(const std::string& path, std::string_view bytes, const WriteOptions& options) {
  const std::string target = followLinks(path);
  const bool descriptor = descriptorName(target);
  struct stat st{};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  // Only a name that is not there is made new: never one that cannot be
  // looked at (a loop of links, a file for a folder).
  if (!exists && errno != ENOENT) fail(errno, WriteStep::Open, "cannot write " + target);
  if (exists && S_ISDIR(st.st_mode)) fail(EISDIR, WriteStep::Open, "cannot write " + target);
  if (descriptor || (exists && !S_ISREG(st.st_mode))) {
    if (!options.streams) fail(EINVAL, WriteStep::Open, "not a file: " + target);
    if (writeStream(target, bytes, descriptor)) return {target, false};
  }
  const std::string dir = folderOf(target);
  Temporary temp(dir, target);
  // The replaced file's mode is kept.
  temp.fill(bytes, exists ? (st.st_mode & 07777) : 0);
  Written w{target, false};
  temp.name(target, true, options, w.madeNew);
  syncFolder(dir, target);
  return w;
}

struct WholeFileWriter::Open {
  std::string target;
  std::unique_ptr<Temporary> temp;  // a regular file
  int stream = -1;                  // else the stream, open as it is
};

WholeFileWriter::WholeFileWriter(const std::string& path, const WriteOptions& options)
    : open_(std::make_unique<Open>()), options_(options) {
  Open& o = *open_;
  o.target = followLinks(path);
  const bool descriptor = descriptorName(o.target);
  struct stat st{};
  const bool exists = ::stat(o.target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) fail(errno, WriteStep::Open, "cannot write " + o.target);
  if (exists && S_ISDIR(st.st_mode)) fail(EISDIR, WriteStep::Open, "cannot write " + o.target);
  if (descriptor || (exists && !S_ISREG(st.st_mode))) {
    if (!options.streams) fail(EINVAL, WriteStep::Open, "not a file: " + o.target);
    o.stream = ::open(o.target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (descriptor ? O_APPEND : 0));
    if (o.stream < 0) fail(errno, WriteStep::Open, "cannot open " + o.target);
    struct stat now{};
    // A regular file that took the stream's place since it was looked at
    // is written whole, as any file.
    if (descriptor || ::fstat(o.stream, &now) != 0 || !S_ISREG(now.st_mode)) return;
    ::close(o.stream);
    o.stream = -1;
  }
  o.temp = std::make_unique<Temporary>(folderOf(o.target), o.target);
  o.temp->keepMode(exists ? (st.st_mode & 07777) : 0);
}

WholeFileWriter::~WholeFileWriter() {
  if (open_ && open_->stream >= 0) ::close(open_->stream);
}

void WholeFileWriter::write(std::string_view bytes) {
  Open& o = *open_;
  if (o.stream >= 0) {
    if (const int e = writeAll(o.stream, bytes); e != 0) fail(e, WriteStep::Write, "write failed");
    return;
  }
  o.temp->append(bytes);
}

Written WholeFileWriter::commit() {
  Open& o = *open_;
  Written w{o.target, false};
  if (o.stream >= 0) {
    const int fd = o.stream;
    o.stream = -1;
    if (::close(fd) != 0) fail(errno, WriteStep::Write, "write failed");
    return w;
  }
  o.temp->finish();
  o.temp->name(o.target, true, options_, w.madeNew);
  syncFolder(folderOf(o.target), o.target);
  return w;
}

Written writeNewFile(const std::function<std::string(int)>& nameOf, std::string_view bytes) {
  const std::string first = nameOf(1);
  const std::string dir = folderOf(first);
  Temporary temp(dir, first);
  temp.fill(bytes, 0);
  Written w{"", true};
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? first : nameOf(n);
    if (temp.name(name, false, {}, w.madeNew)) {
      w.path = name;
      w.madeNew = true;
      syncFolder(dir, name);
      return w;
    }
  }
}

}  // namespace vonk
