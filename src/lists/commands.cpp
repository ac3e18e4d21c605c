#include "lists/commands.h"

#include <string>

#include "lists/lists.h"
#include "core/status.h"

namespace vonk {

namespace {

void emptyDirectory(Module& m) {
  for (auto& n : m.dir.listNames) n.clear();
}

void backToMainScreen(Module& m) {
  showStatusScreen(m);
  showKeyLegend(m);
}

}  // namespace

void directoryCommand(Module& m) {
  emptyDirectory(m);
  showDirectory(m);
  showKeyLegend(m);
}

void makeListCommand(Module& m) {
  emptyDirectory(m);
  showDirectory(m);
  if (!m.dir.listNames[kDirectoryCapacity].empty()) showDirectoryFull(m);
  else editWordList(m);
  backToMainScreen(m);
}

void alterListCommand(Module& m) {
  // Back in new-list mode however the editor ends, also when the error
  // handler gives up in the middle of it.
  struct AlterMode {
    Module& m;
    explicit AlterMode(Module& mod) : m(mod) { m.alterMode = 1; }
    ~AlterMode() { m.alterMode = 0; }
    AlterMode(const AlterMode&) = delete;
    AlterMode& operator=(const AlterMode&) = delete;
  } mode(m);
  editWordList(m);
  backToMainScreen(m);
}

void deleteListCommand(Module& m) {
  for (;;) {
    emptyDirectory(m);
    showDirectory(m);
    pickPromptStart(m);
    m.con.writeText("DELETE ");
    pickPromptEnd(m);
    if (pickList(m) == 1) break;
    const int chosen = m.run.chosenListIndex;
    if (chosen < 1 || chosen > kDirectoryCapacity || m.dir.listNames[chosen].empty()) break;
    // The name leaves the directory before the file goes: a directory that
    // cannot be written (a full disk) then leaves the list and its entry as
    // they were, and a list file already missing (or a folder of that name)
    // is reported without keeping a name behind that could never be deleted.
    // Both under the folder's lock: a list of that name that another
    // program makes meanwhile is not deleted unlisted.
    const std::string fileName = listFileName(m.settings.dataPath, m.dir.listNames[chosen]);
    DirectoryLock lock(m, m.settings.dataPath);
    unlistChosenList(m);
    m.files.deleteFile(fileName);
  }
  backToMainScreen(m);
}

}  // namespace vonk
