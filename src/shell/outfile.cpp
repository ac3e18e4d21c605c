#include "shell/outfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/wholefile.h"

namespace vonk::shell {

namespace {

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

Output::Output(std::string path) : path_(std::move(path)) {
  if (path_.empty() || writtenAsStream(path_)) return;
  const std::string target = followLinks(path_);
  struct stat st{};
  if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) fail("is a folder");
  // Said before any work is done: a folder that is not there or takes no
  // new files.
  if (::access(folderOf(target).c_str(), W_OK | X_OK) != 0) fail(std::strerror(errno));
}

void Output::fail(const std::string& what) {
  throw OutputError("cannot write " + (path_.empty() ? std::string("standard output") : path_) + ": " + what);
}

Output::~Output() = default;

void Output::write(std::string_view bytes) {
  if (!path_.empty()) {
    bytes_ += bytes;
    // Held up to a size, then written on into the file as it is made, so
    // that memory does not grow with the output.
    if (bytes_.size() >= kHeld) flush();
    return;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) fail(std::strerror(errno));
}

void Output::flush() {
  try {
    if (!file_) file_ = std::make_unique<WholeFileWriter>(path_);
    file_->write(bytes_);
    bytes_.clear();
  } catch (const FileWriteError& e) {
    fail(std::strerror(e.error()));
  }
}

void Output::commit() {
  if (path_.empty()) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) fail(std::strerror(errno));
    return;
  }
  try {
    flush();
    file_->commit();
    file_.reset();
  } catch (const FileWriteError& e) {
    fail(std::strerror(e.error()));
  }
}

}  // namespace vonk::shell
