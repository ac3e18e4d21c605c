#include "shell/outfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "paper/paper.h"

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
  // Said before any work is done: a folder that is not there or takes no
  // new files.
  if (::access(folderOf(target_).c_str(), W_OK | X_OK) != 0) fail(std::strerror(errno));
}

void Output::fail(const std::string& what) {
  throw OutputError("cannot write " + (path_.empty() ? std::string("standard output") : path_) + ": " + what);
}

void Output::write(std::string_view bytes) {
  if (!path_.empty()) {
    bytes_ += bytes;
    return;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) fail(std::strerror(errno));
}

void Output::commit() {
  if (path_.empty()) {
    if (std::fflush(stdout) != 0) fail(std::strerror(errno));
    return;
  }
  // Whole or not at all, with the old file's permissions.
  if (std::string why = paper::writeWholeFile(target_, bytes_); !why.empty()) fail(why);
}

}  // namespace vonk::shell
