/*
 * Finds the shipped data relative to the running executable: the link's target gives the folder,
 * and two candidates above it are tried in turn.
 */
#include "console/datafiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace vonk {

std::string ownExecutableFolder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  // readlink writes no terminating zero, so the length comes from its result.
  const std::string path(buf, static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string shippedDataFolder() {
  const std::string own = ownExecutableFolder();
  const std::filesystem::path folder(own.empty() ? "." : own);
  std::string first;
  for (const char* up : {"..", "../.."}) {
    // From /usr/libexec/vonk this gives /usr/libexec/share/vonk, then /usr/share/vonk; the ".." is
    // removed in the text alone.
    const std::string candidate = (folder / up / "share" / "vonk").lexically_normal().string();
    if (first.empty()) first = candidate;
    struct stat st{};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return candidate;
  }
  return first;
}

std::string shippedDataFile(const std::string& name) {
  const std::string path = shippedDataFolder() + "/" + name;
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? path : std::string();
}

}  // namespace vonk
