/*
 * Builds the candidate paths for the other program as text, without checking that they exist, and
 * finds the running executable's folder to start from.
 */
#include "console/programpath.h"

#include <unistd.h>

#include <filesystem>

namespace vonk {

std::vector<std::string> programCandidates(const std::string& ownFolder, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir(ownFolder.empty() ? "." : ownFolder);
  std::vector<fs::path> paths;
  if (name == "MODULE") {
    paths = {dir / "module", dir / ".." / "libexec" / "vonk" / "module"};
  } else {
    // From /usr/libexec/vonk the second path normalizes to /usr/bin/vonk.
    paths = {dir / "vonk", dir / ".." / ".." / "bin" / "vonk"};
  }
  std::vector<std::string> out;
  for (const fs::path& p : paths) out.push_back(p.lexically_normal().string());
  return out;
}

std::string ownExecutableFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  // readlink writes no terminating zero, so the length must come from n.
  std::string path(buf, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace vonk
