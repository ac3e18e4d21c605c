// Word list files, the list directory, the list picker and the list editor.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include "console/lock.h"
#include "core/module.h"

namespace vonk {

// The lock of the folder of a path's list directory (the data path or
// another one) for as long as it lives. Every change of a directory file is
// made under it, from reading the directory to renaming the new one into
// place, so that no program writes back a directory that another program
// changed meanwhile. Taken through the error handler: a folder that another
// program keeps locked for the whole wait is error 70, and a key tries
// again. Within one program it nests.
class DirectoryLock {
 public:
  DirectoryLock(Module& m, const std::string& path);

 private:
  std::unique_ptr<FolderLock> lock_;
};

// The list directory (directory file of dataPath, or of otherPath while set).
void loadDirectory(Module& m);
void showDirectory(Module& m);
// The changes of the directory read it again under the lock first: a name
// that another program listed since the directory was loaded is kept.
void addListName(Module& m, const std::string& name);
// The name at run.chosenListIndex becomes name; chosenListIndex then points
// at the new name.
void renameChosenList(Module& m, const std::string& name);
// The name at run.chosenListIndex leaves the data path's directory.
void unlistChosenList(Module& m);
// The directory in memory: a name taken out, all of it written.
void removeChosenList(Module& m);
void saveDirectory(Module& m);
// A list called name is there on the data path: listed in its directory
// (read again for the question), or its file is. The directory in memory
// stays as it was.
bool listTaken(Module& m, const std::string& name);
// "DIRECTORY FULL!" on row 23 and a key: no room for one more list.
void showDirectoryFull(Module& m);
// A typed path made usable as a prefix of file names.
std::string normalizePath(std::string_view path);
// The file of the list called name on path (a data path or another one).
std::string listFileName(const std::string& path, const std::string& name);
// The items of a list file after the first skip, at most limit of them; the
// file is closed again. A hand-edited file may hold fewer or more than 30:
// the items end with the file, but the skipped ones must be there (input
// past end, 62).
std::vector<std::string> readListItems(Module& m, const std::string& fileName, int limit = kListSlots,
                                       int skip = 0);
// List files: slots 1..30 of m.list.wordSlots.
void readWordList(Module& m, const std::string& fileName);
void writeWordList(Module& m, const std::string& fileName);

// The list picker: the caller writes its verb between the two prompt parts.
void pickPromptStart(Module& m);
void pickPromptEnd(Module& m);
// 1 for ESC, 0 for Enter with run.chosenListIndex set.
int pickList(Module& m);

// The list editor in the mode of m.alterMode.
void editWordList(Module& m);

}  // namespace vonk
