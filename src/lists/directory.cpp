// The list directory and the list files on disk, and the directory screen.
#include "console/errors.h"
#include "console/screen.h"
#include "lists/lists.h"
#include "lists/order.h"

namespace vonk {

namespace {

constexpr const char* kDirectoryFile = "DIRECTRI.TXT";

// The path of loadDirectory, addListName and renameChosenList: the
// different path while a save goes there, else the data path.
const std::string& directoryPath(const Module& m) {
  return m.dir.otherPath.empty() ? m.settings.dataPath : m.dir.otherPath;
}

std::string directoryFile(const Module& m) { return directoryPath(m) + kDirectoryFile; }

// The slot of a name in the directory in memory, 0 when it is not there:
// the slot it was picked at while it still holds it (a hand-edited
// directory may list a name twice), else its first.
int slotOf(const NameSlots& names, const std::string& name, int picked = 0) {
  if (picked >= 1 && picked <= kDirectoryCapacity && !name.empty() && names[picked] == name) return picked;
  for (int k = 1; k <= kDirectoryCapacity && !names[k].empty(); ++k)
    if (names[k] == name) return k;
  return 0;
}

std::string chosenName(const Module& m) {
  const int chosen = m.run.chosenListIndex;
  return chosen >= 1 && chosen <= kDirectoryCapacity ? m.dir.listNames[chosen] : std::string();
}

// The whole directory in one write, so that the old file stays as it was
// until the new one is complete.
void writeDirectory(Module& m, const std::string& fileName) {
  m.files.openWrite(fileName);
  const int size = directorySize(m.dir.listNames);
  for (int k = 1; k <= size; ++k) m.files.writeFileLine(m.dir.listNames[k]);
  if (fileName == m.dir.unreadFile) m.files.writeBytes(m.dir.unread);
  m.files.closeAll();
}

}  // namespace

DirectoryLock::DirectoryLock(Module& m, const std::string& path) {
  for (;;) {
    try {
      const std::string file = m.files.hostPath(path + kDirectoryFile);
      lock_ = std::make_unique<FolderLock>(file.substr(0, file.rfind('/')));
      return;
    } catch (const DosError& e) {
      if (!m.files.errorHandler()) throw;
      m.files.errorHandler()(e.number());
    }
  }
}

// The make-list command's message for a directory with no room left.
void showDirectoryFull(Module& m) {
  Console& c = m.con;
  c.setColor(m.colors.alert, 0);
  c.moveCursor(23, 1);
  c.writeText("DIRECTORY FULL!  ");
  c.setColor(m.colors.promptText);
  c.writeText("Press ");
  c.setColor(m.colors.promptKey, 0);
  c.writeLine("ENTER.");
  // A key typed before the message appeared does not dismiss it unseen.
  c.discardTypeahead();
  c.waitKey();
}

void loadDirectory(Module& m) {
  NameSlots& names = m.dir.listNames;
  for (auto& n : names) n.clear();
  const std::string file = directoryFile(m);
  m.files.createIfMissing(file);
  m.files.openRead(file);
  // Blank lines give empty items: they are skipped, so the names stay
  // without gaps. Names beyond the capacity are not used, but kept.
  int next = 1;
  while (next <= kDirectoryCapacity && !m.files.atEnd()) {
    std::string name = m.files.readItem();
    if (!name.empty()) names[next++] = std::move(name);
  }
  m.dir.unread = m.files.readRest();
  m.dir.unreadFile = file;
  m.files.closeAll();
}

void showDirectory(Module& m) {
  Console& c = m.con;
  c.clearScreen();
  c.setColor(m.colors.titleBarText, m.colors.titleBarBack);
  c.moveCursor(1, 1);
  c.setCursor(false, 6, 7);
  c.writeText(m.block.blankLine);
  c.moveCursor(1, 30);
  c.writeText("WORD LIST DIRECTORY");
  c.moveCursor(21, 1);
  c.writeText(m.block.blankLine);
  c.setColor(7, 0);
  loadDirectory(m);
  for (int k = 1; k <= kDirectoryCapacity && !m.dir.listNames[k].empty(); ++k) {
    c.moveCursor(2 + (k - 1) % 19, 1 + 10 * ((k - 1) / 19));
    c.writeLine(shownName(m.dir.listNames[k]));
  }
}

void addListName(Module& m, const std::string& name) {
  int slot;
  {
    DirectoryLock lock(m, directoryPath(m));
    loadDirectory(m);
    slot = insertName(m.dir.listNames, name);
    if (slot > 0) {
      m.run.chosenListIndex = slot;
      writeDirectory(m, directoryFile(m));
    }
  }
  if (slot == kDirectoryIsFull) {
    // Only the directory of a different path can be full here; the list
    // file is saved all the same, and the directory stays at 152 names.
    // Row 23 still shows the saving line, which the shorter message would
    // leave half standing.
    m.con.setColor(7, 0);
    m.con.moveCursor(23, 1);
    m.con.writeText(m.block.blankLine);
    showDirectoryFull(m);
  }
}

void renameChosenList(Module& m, const std::string& name) {
  const std::string old = chosenName(m);
  DirectoryLock lock(m, directoryPath(m));
  loadDirectory(m);
  if (const int at = slotOf(m.dir.listNames, old, m.run.chosenListIndex)) removeName(m.dir.listNames, at);
  const int slot = insertName(m.dir.listNames, name);
  if (slot > 0) m.run.chosenListIndex = slot;
  else if (slot == kNameAlreadyThere) m.run.chosenListIndex = slotOf(m.dir.listNames, name);
  // Written even when the new name was there already: the old name has gone.
  writeDirectory(m, directoryFile(m));
}

void unlistChosenList(Module& m) {
  const std::string old = chosenName(m);
  DirectoryLock lock(m, m.settings.dataPath);
  loadDirectory(m);
  if (const int at = slotOf(m.dir.listNames, old, m.run.chosenListIndex)) removeName(m.dir.listNames, at);
  saveDirectory(m);
}

bool listTaken(Module& m, const std::string& name) {
  const ListDirectory saved = m.dir;
  bool listed = false;
  try {
    m.dir.otherPath.clear();
    loadDirectory(m);
    for (int k = 1; k <= kDirectoryCapacity && !m.dir.listNames[k].empty(); ++k)
      if (toUpper(m.dir.listNames[k]) == toUpper(name)) listed = true;
  } catch (...) {
    m.dir = saved;
    throw;
  }
  m.dir = saved;
  return listed || m.files.fileExists(listFileName(m.settings.dataPath, name));
}

void removeChosenList(Module& m) { removeName(m.dir.listNames, m.run.chosenListIndex); }

void saveDirectory(Module& m) { writeDirectory(m, m.settings.dataPath + kDirectoryFile); }

std::string listFileName(const std::string& path, const std::string& name) { return path + name + ".WHL"; }

std::vector<std::string> readListItems(Module& m, const std::string& fileName, int limit, int skip) {
  std::vector<std::string> items;
  m.files.openRead(fileName);
  for (int i = 0; i < skip; ++i) m.files.readItem();
  while (static_cast<int>(items.size()) < limit && !m.files.atEnd()) items.push_back(m.files.readItem());
  m.files.closeAll();
  return items;
}

void readWordList(Module& m, const std::string& fileName) {
  WordSlots& slots = m.list.wordSlots;
  // The slots are emptied first, so that a short file leaves no words of the
  // list read before it; items beyond slot 30 are ignored.
  for (auto& s : slots) s.clear();
  const std::vector<std::string> items = readListItems(m, fileName);
  for (std::size_t k = 0; k < items.size(); ++k) slots[k + 1] = items[k];
}

void writeWordList(Module& m, const std::string& fileName) {
  m.files.openWrite(fileName);
  for (int k = 1; k <= kListSlots; ++k) m.files.writeQuoted(shownWord(storableWord(m.list.wordSlots[k])));
  m.files.closeAll();
}

}  // namespace vonk
