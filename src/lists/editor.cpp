// The word list editor: new lists typed word by word, saved lists altered
// one after another, in both cases corrected, renamed, alphabetized and saved.
#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "console/errors.h"
#include "console/terminal.h"
#include "lists/lists.h"
#include "lists/order.h"

namespace vonk {

namespace {

// Renames a file back after a given-up rename, quietly: the error handler
// has just given up, so a failure here leaves things as they are.
void takeNameBack(DosFiles& files, const std::string& from, const std::string& to) {
  try {
    const std::string source = files.hostPath(from, false);
    const std::string target = files.hostPath(to, true);
    std::error_code ec;
    if (!std::filesystem::exists(target, ec)) std::filesystem::rename(source, target, ec);
  } catch (const DosError&) {
  }
}

// Row and column of the number of word n on the entry and list screens.
int wordRow(int n) { return n <= 15 ? n + 3 : n - 12; }
int wordColumn(int n) { return n <= 9 ? 19 : (n <= 15 ? 18 : 41); }

class Editor {
 public:
  explicit Editor(Module& m) : m_(m), c_(m.con), k_(m.colors) {}
  void run();

 private:
  enum class Step { Entry, List, Prompt, Rename, Menu, Save, AlterLoop, Done };

  Step newName();
  Step wordEntry();
  Step listScreen();
  Step editPrompt();
  Step rename();
  Step menu();
  Step save();
  Step alterLoop();
  void alphabetize();
  void listSavedList();
  void dropMadeDirectory();

  void title();
  void renameLine();
  void wipe(int fromRow);
  void text(int fg, std::string_view s) {
    c_.setColor(fg);
    c_.writeText(s);
  }
  void key(int fg, std::string_view s) {
    c_.setColor(fg, 0);
    c_.writeText(s);
  }
  std::string listFile(const std::string& path) const { return listFileName(path, m_.list.listName); }

  Module& m_;
  Console& c_;
  const ColorScheme& k_;
  std::string lastAnswer_;
  std::string lastOtherPath_;
  bool addPending_ = false;
  std::string savedFile_;     // the list file of the last save
  bool savedNewFile_ = false;  // that save made it
  bool alphabetizeOnSave_ = false;
  // The lock of the folder whose directory the save changes, from writing
  // the list file to listing it.
  std::unique_ptr<DirectoryLock> saveLock_;
  std::string madeDirectory_;  // the empty directory file the save made at another path
};

void Editor::title() {
  c_.setColor(k_.listHeading);
  c_.moveCursor(1, 30);
  c_.writeText("WORD LIST - ");
  c_.setColor(15, 0);
  c_.writeText(shownName(m_.list.listName));
  c_.setColor(7);
  c_.writeLine(":");
}

void Editor::renameLine() {
  c_.moveCursor(20, 22);
  text(k_.editorText, "Type ");
  key(k_.editorKey, "31");
  text(k_.editorText, " to change ");
  key(k_.editorKey, "LIST NAME: ");
  key(15, shownName(m_.list.listName));
  title();
}

void Editor::wipe(int fromRow) {
  for (int r = fromRow; r <= 23; ++r) {
    c_.moveCursor(r, 1);
    c_.writeText(m_.block.blankLine);
  }
}

void Editor::run() {
  for (auto& s : m_.list.wordSlots) s.clear();
  m_.dir.otherPath.clear();
  m_.errorCount = 0;
  Step step = m_.alterMode == 1 ? Step::AlterLoop : newName();
  while (step != Step::Done) {
    switch (step) {
      case Step::Entry: step = wordEntry(); break;
      case Step::List: step = listScreen(); break;
      case Step::Prompt: step = editPrompt(); break;
      case Step::Rename: step = rename(); break;
      case Step::Menu: step = menu(); break;
      case Step::Save: step = save(); break;
      case Step::AlterLoop: step = alterLoop(); break;
      case Step::Done: break;
    }
  }
}

Editor::Step Editor::newName() {
  for (bool refused = false;; refused = true) {
    wipe(22);
    c_.moveCursor(23, 1);
    // A name the disk cannot hold is refused here, before any word is typed.
    if (refused) c_.writeText("\a");
    text(k_.promptText, "Type a");
    key(k_.promptKey, " NEW ");
    text(k_.promptText, "list name from 1-8 letters and/or numbers long. ");
    c_.setColor(0, 7);
    c_.writeText("        ");
    c_.moveCursor(23, 60);
    const std::string answer = c_.readLine();
    c_.setColor(7, 0);
    if (answer.empty()) return Step::Done;
    const std::string name = storableName(answer);
    // Nor is the name of a list that is there: its words stay as they are.
    if (!validListName(name) || listTaken(m_, name)) continue;
    m_.list.listName = name;
    return Step::Entry;
  }
}

Editor::Step Editor::wordEntry() {
  c_.clearScreen();
  title();
  m_.run.listFileName = listFile(m_.settings.dataPath);
  auto line = [&](int row, std::string_view before, std::string_view after) {
    c_.moveCursor(row, 1);
    text(k_.promptText, before);
    if (!after.empty()) {
      key(k_.promptKey, " ENTER ");
      text(k_.promptText, after);
    }
    c_.writeLine();
  };
  line(21, "You may type 1-30 words or phrases up to 15 letters/spaces each.", "");
  line(22, "Press", "to move to the next word or phrase.");
  line(23, "Press", "without typing a word at the prompt if you finish before 30.");

  WordSlots& slots = m_.list.wordSlots;
  for (int n = 1; n <= kListSlots; ++n) {
    c_.moveCursor(wordRow(n), wordColumn(n));
    c_.setColor(15, 0);
    c_.writeNumber(n);
    c_.setColor(7);
    c_.writeText("-");
    slots[n] = typedWord(c_.readLine("> "));
    if (slots[n].empty()) break;
  }
  slots[31].clear();
  if (!slots[30].empty()) {
    // Two separate tones: the first is shown before the pause.
    c_.moveCursor(23, 1);
    c_.writeText("\a");
    c_.refresh();
    m_.p.clock.pause(0.15);
    c_.writeLine("\a");
  }
  c_.clearScreen();
  renameLine();
  wipe(21);
  return Step::List;
}

// The slot an answer at the word-number prompt stands for, 0 when refused.
int answerSlot(std::string_view answer) {
  const float value = leadingNumber(answer);
  if (value < 1.0f || value > 31.0f) return 0;
  return static_cast<int>(std::nearbyint(value));  // halves to even
}

Editor::Step Editor::listScreen() {
  const int edited = answerSlot(lastAnswer_);
  for (int i = 1; i <= kListSlots; ++i) {
    c_.moveCursor(wordRow(i), wordColumn(i));
    c_.setColor(15, 0);
    c_.writeNumber(i);
    c_.setColor(7);
    c_.writeText("-> ");
    if (i == edited) {
      // The word just changed may be shorter than the one it replaced.
      const int row = c_.cursorRow(), column = c_.cursorColumn();
      c_.writeText(std::string(kWordLength, ' '));
      c_.moveCursor(row, column);
    }
    c_.writeLine(shownWord(toUpper(m_.list.wordSlots[i])));
  }
  return Step::Prompt;
}

Editor::Step Editor::editPrompt() {
  for (;;) {
    wipe(21);
    c_.moveCursor(23, 1);
    text(k_.promptText, "Type number of word to change or just press");
    key(k_.promptKey, " ENTER ");
    text(k_.promptText, "to continue. ");
    c_.setColor(7);
    lastAnswer_ = c_.readLine();
    if (lastAnswer_.empty()) {
      wipe(22);
      return Step::Menu;
    }
    if (lastAnswer_ == "31") return Step::Rename;
    const int slot = answerSlot(lastAnswer_);
    if (slot == 0) continue;
    wipe(21);
    c_.moveCursor(23, 1);
    text(k_.promptText, "Type word number ");
    c_.setColor(15, 0);
    c_.writeText(lastAnswer_);
    c_.writeText(" -");
    c_.setColor(7);
    m_.list.wordSlots[slot] = typedWord(c_.readLine("> "));
    return Step::List;
  }
}

Editor::Step Editor::rename() {
  std::string newName;
  for (bool refused = false; newName.empty(); refused = true) {
    wipe(21);
    c_.moveCursor(23, 1);
    if (refused) c_.writeText("\a");
    text(k_.promptText, "What is");
    key(k_.promptKey, " NEW ");
    text(k_.promptText, "list name? ");
    c_.setColor(7);
    const std::string answer = c_.readLine();
    if (answer.empty()) return Step::Prompt;
    // A name that is taken comes back to the prompt, before anything is
    // renamed, so that the words typed so far stay on the screen.
    const std::string name = storableName(answer);
    if (validListName(name) && (toUpper(name) == toUpper(m_.list.listName) || !listTaken(m_, name))) newName = name;
  }
  m_.files.closeAll();
  if (m_.alterMode == 1) {
    const std::string& path = m_.settings.dataPath;
    DirectoryLock lock(m_, path);
    const std::string oldFile = listFile(path), newFile = listFileName(path, newName);
    m_.files.renameFile(oldFile, newFile);
    m_.list.listName = newName;
    try {
      renameChosenList(m_, m_.list.listName);
    } catch (const GiveUp&) {
      // The directory could not be written and still holds the old name:
      // the file takes that name back, or the list would be listed under a
      // name without a file, and its file under a name not listed.
      takeNameBack(m_.files, newFile, oldFile);
      throw;
    }
  } else {
    m_.list.listName = newName;
  }
  m_.run.listFileName = listFile(m_.settings.dataPath);
  c_.moveCursor(1, 42);
  c_.writeText("         ");
  c_.moveCursor(20, 50);
  c_.writeText("         ");
  title();
  renameLine();
  return Step::List;
}

Editor::Step Editor::menu() {
  for (;;) {
    m_.files.closeAll();
    c_.setColor(k_.messageText, k_.promptText);
    c_.moveCursor(23, 1);
    auto entry = [&](std::string_view letter, std::string_view meaning) {
      c_.setColor(k_.messageText);
      c_.writeText(letter);
      c_.setColor(0);
      c_.writeText(meaning);
    };
    entry("S", "=SAVE          ");
    entry("A", "=ALPHABETIZE + SAVE           ");
    entry("E", "=EDIT LIST          ");
    entry("ESC", "=EXIT ");
    c_.setColor(7, 0);
    const Key k = toUpper(c_.waitKey());
    if (k == key::kEsc) return m_.alterMode == 1 ? Step::AlterLoop : Step::Done;
    if (k == "S" || k == "A") {
      alphabetizeOnSave_ = k == "A";
      wipe(22);
      return Step::Save;
    }
    if (k == "E") return Step::List;
  }
}

Editor::Step Editor::save() {
  if (m_.alterMode == 1) {
    c_.moveCursor(23, 1);
    text(k_.promptText, "Type ");
    text(k_.promptKey, "Y");
    text(k_.promptText, " to save list to a different path, or press ");
    text(k_.promptKey, "ENTER");
    text(k_.promptText, " to proceed.             ");
    const Key k = toUpper(c_.waitKey());
    c_.setColor(0, k_.legendBack);
    c_.moveCursor(23, 1);
    c_.writeText(m_.block.blankLine);
    if (k == "Y") {
      addPending_ = true;
      c_.moveCursor(23, 1);
      c_.writeText("Type path, but do not include file name. ");
      c_.writeLine(lastOtherPath_);
      c_.moveCursor(23, 42);
      c_.readField();
      // What the row shows is the path, whatever the typing did to it.
      std::string path = c_.rowText(23, 42, 79);
      while (!path.empty() && path.back() == ' ') path.pop_back();
      m_.dir.otherPath = path;
      c_.setColor(kKeep, 0);
      if (path.empty()) return Step::Menu;
    }
  }
  if (alphabetizeOnSave_) alphabetize();
  c_.setColor(k_.busyBlink, 0);
  c_.moveCursor(23, 1);
  c_.writeText(m_.block.blankLine);
  c_.moveCursor(23, 29);
  c_.writeText("SAVING -> ");
  c_.setColor(15, 0);
  c_.writeText(shownName(m_.list.listName));
  std::string& other = m_.dir.otherPath;
  try {
    if (!other.empty()) {
      other = normalizePath(other);
      m_.run.listFileName = listFile(other);
      saveLock_ = std::make_unique<DirectoryLock>(m_, other);
      const std::string directory = other + "DIRECTRI.TXT";
      if (!m_.files.fileExists(directory)) madeDirectory_ = directory;
      m_.files.createIfMissing(directory);
    } else if (m_.alterMode != 1) {
      saveLock_ = std::make_unique<DirectoryLock>(m_, m_.settings.dataPath);
    }
    writeWordList(m_, m_.run.listFileName);
  } catch (const GiveUp&) {
    dropMadeDirectory();
    throw;
  }
  savedFile_ = m_.run.listFileName;
  savedNewFile_ = m_.files.madeNewFile();
  if (m_.alterMode == 1) return Step::AlterLoop;
  m_.files.closeAll();
  listSavedList();
  return Step::Done;
}

// The directory entry of the list just saved. Given up, a list file that
// the save made goes again: it held nothing older, and no directory would
// list it.
void Editor::listSavedList() {
  try {
    addListName(m_, m_.list.listName);
  } catch (const GiveUp&) {
    if (savedNewFile_) m_.files.discardFile(savedFile_);
    dropMadeDirectory();
    saveLock_.reset();
    throw;
  }
  madeDirectory_.clear();
  saveLock_.reset();
}

// A directory file that a given-up save made at another path goes again
// while it is still empty: no list is in it, and the folder had none.
void Editor::dropMadeDirectory() {
  if (madeDirectory_.empty()) return;
  const std::string made = std::move(madeDirectory_);
  madeDirectory_.clear();
  try {
    std::error_code ec;
    if (std::filesystem::file_size(m_.files.hostPath(made, false), ec) == 0 && !ec) m_.files.discardFile(made);
  } catch (const DosError&) {
  }
}

void Editor::alphabetize() {
  wipe(21);
  c_.setColor(k_.alertBlink, 0);
  c_.moveCursor(23, 1);
  c_.writeText(m_.block.blankLine);
  c_.moveCursor(23, 24);
  c_.writeText("ALPHABETIZING -> ");
  c_.setColor(15, 0);
  c_.writeText(shownName(m_.list.listName));
  alphabetizeWords(m_.list.wordSlots);
}

Editor::Step Editor::alterLoop() {
  if (addPending_) {
    listSavedList();
    lastOtherPath_ = m_.dir.otherPath;
    m_.dir.otherPath.clear();
    addPending_ = false;
  }
  showDirectory(m_);
  m_.list.listName.clear();
  pickPromptStart(m_);
  c_.writeText("ALTER ");
  pickPromptEnd(m_);
  if (pickList(m_) == 1) return Step::Done;
  const int chosen = m_.run.chosenListIndex;
  if (chosen < 1 || chosen > kDirectoryCapacity || m_.dir.listNames[chosen].empty()) return Step::Done;
  m_.list.listName = m_.dir.listNames[chosen];
  wipe(22);
  m_.run.listFileName = listFile(m_.settings.dataPath);
  c_.clearScreen();
  renameLine();
  readWordList(m_, m_.run.listFileName);
  return Step::List;
}

}  // namespace

void editWordList(Module& m) {
  // The different path serves one save only: also when the error handler
  // gives up during that save, the directory operations that follow work on
  // the data path again.
  struct ForgetOtherPath {
    std::string& path;
    ~ForgetOtherPath() { path.clear(); }
  } forget{m.dir.otherPath};
  Editor editor(m);
  editor.run();
}

}  // namespace vonk
