/*
 * Lists the same-folder path before the installed one, without checking that either exists.
 */
#include "console/programpath.h"

#include <filesystem>

namespace vonk {

std::vector<std::string> programCandidates(const std::string& ownFolder, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir(ownFolder.empty() ? "." : ownFolder);
  std::vector<fs::path> paths;
  if (name == "MODULE") {
    paths = {dir / "module", dir / ".." / "libexec" / "vonk" / "module"};
  } else {
    // From /usr/libexec/vonk the second becomes /usr/bin/vonk.
    paths = {dir / "vonk", dir / ".." / ".." / "bin" / "vonk"};
  }
  std::vector<std::string> out;
  // Folds ".." by text alone, so symbolic links are not followed.
  for (const fs::path& p : paths) out.push_back(p.lexically_normal().string());
  return out;
}

}  // namespace vonk
