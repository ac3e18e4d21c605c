#include "shell/make.h"

#include "lists/lists.h"
#include "shell/machine.h"

namespace vonk::shell {

std::string dataPathOf(const std::string& typed) {
  if (typed.empty()) return "C:";
  return normalizePath(toUpper(typed));
}

std::string findList(Module& m, const std::string& name) {
  const std::string directory = m.settings.dataPath + "DIRECTRI.TXT";
  bool listed = false;
  try {
    if (m.files.fileExists(directory)) {
      loadDirectory(m);
      for (int k = 1; k <= kDirectoryCapacity && !m.dir.listNames[k].empty(); ++k)
        listed = listed || m.dir.listNames[k] == name;
    }
  } catch (const DosError& e) {
    throw CommandError(describe(e, directory));
  }
  if (!listed) throw CommandError("no list " + name + " in the list directory " + directory);
  const std::string file = m.settings.dataPath + name + ".WHL";
  try {
    if (!m.files.fileExists(file)) throw DosError(err::kFileNotFound, "file not found");
  } catch (const DosError& e) {
    throw CommandError(describe(e, file));
  }
  return file;
}

}  // namespace vonk::shell
