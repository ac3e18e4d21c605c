#include "console/datafiles.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vonk {

std::string shippedDataFile(const std::string& name) {
  char exe[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  std::string folder(exe, static_cast<std::size_t>(n));
  folder.erase(folder.rfind('/'));
  for (const char* up : {"/../share/vonk/", "/../../share/vonk/"}) {
    const std::string path = folder + up + name;
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  }
  return {};
}

}  // namespace vonk
