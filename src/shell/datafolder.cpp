#include "shell/datafolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "console/cp437.h"
#include "console/screen.h"
#include "lists/lists.h"
#include "shell/machine.h"

namespace vonk::shell {

namespace {

// The drive a Linux folder is given. Not C: the current folder stays drive
// C, where the printer switch is read.
constexpr char kFolderDrive = 'L';

bool isFolder(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A data path as the settings dialogue makes it: upper case, usable as a
// prefix of file names; drive C's root without one.
std::string dosDataPath(const std::string& typed) {
  if (typed.empty()) return "C:";
  return normalizePath(toUpper(typed));
}

// True when a DOS data path reaches a folder.
bool dosFolderThere(const std::string& dataPath) {
  DosFiles files;
  try {
    files.hostPath(dataPath + "DIRECTRI.TXT");
    return true;
  } catch (const DosError&) {
    return false;
  }
}

}  // namespace

DataFolder::DataFolder(const std::string& typed) : typed_(typed) {
  bool host = typed.find('/') != std::string::npos;
  const bool dosForm = (typed.size() >= 2 && typed[1] == ':') || typed.find('\\') != std::string::npos;
  if (!host && !typed.empty() && !dosForm) {
    // A plain name: the folder of that name; else the folder the puzzle
    // maker would take (LISTS for lists); else the Linux folder that is
    // missing, so that the message names it as typed.
    host = isFolder(typed) || !dosFolderThere(dosDataPath(typed));
  }
  if (!host) {
    dataPath_ = dosDataPath(typed);
    return;
  }
  struct stat st{};
  if (::stat(typed.c_str(), &st) != 0) throw CommandError(typed + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) throw CommandError(typed + ": not a folder");
  hostFolder_ = typed;
  dataPath_ = std::string(1, kFolderDrive) + ":";
}

void DataFolder::mount(DosFiles& files) const {
  if (isLinuxFolder()) files.setDrive(kFolderDrive, hostFolder_);
}

std::string DataFolder::shown(std::string_view dosName) const {
  if (dosName.substr(0, dataPath_.size()) != dataPath_) return cp437ToUtf8(dosName);
  const std::string name = cp437ToUtf8(dosName.substr(dataPath_.size()));
  if (isLinuxFolder()) return typed_ + (typed_.back() == '/' ? "" : "/") + name;
  if (typed_.empty()) return name;
  return cp437ToUtf8(dosName);
}

std::string DataFolder::describe(const DosError& e, std::string_view dosName) const {
  return shell::describe(e, shown(dosName));
}

}  // namespace vonk::shell
