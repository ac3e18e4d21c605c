#include "shell/outfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vonk::shell {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path names, through symbolic links (a link to a file not yet
// there names that file).
std::string resolvedTarget(const std::string& path) {
  std::string p = path;
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(p, ec)) return p;
    std::filesystem::path link = std::filesystem::read_symlink(p, ec);
    if (ec) return p;
    p = link.is_absolute() ? link.string() : (std::filesystem::path(folderOf(p)) / link).string();
  }
  return p;
}

}  // namespace

Output::Output(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  target_ = resolvedTarget(path_);
  struct stat st{};
  if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) fail("is a folder");
  std::string pattern = folderOf(target_) + "/.vonk-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) fail(std::strerror(errno));
  temp_ = name.data();
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int e = errno;
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    fail(std::strerror(e));
  }
}

Output::~Output() {
  if (file_) std::fclose(file_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

void Output::fail(const std::string& what) {
  throw OutputError("cannot write " + (path_.empty() ? std::string("standard output") : path_) + ": " + what);
}

void Output::write(std::string_view bytes) {
  std::FILE* f = path_.empty() ? stdout : file_;
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) fail(std::strerror(errno));
}

void Output::commit() {
  if (path_.empty()) {
    if (std::fflush(stdout) != 0) fail(std::strerror(errno));
    return;
  }
  // The new file gets the old one's permissions, or those a new file gets.
  mode_t mode;
  struct stat st{};
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (std::fflush(file_) != 0 || ::fchmod(::fileno(file_), mode) != 0 || ::fsync(::fileno(file_)) != 0)
    fail(std::strerror(errno));
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (closed != 0) fail(std::strerror(errno));
  if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(std::strerror(errno));
  temp_.clear();
}

}  // namespace vonk::shell
