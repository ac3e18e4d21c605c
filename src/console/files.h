// DOS file services over host folders. The current drive is C, whose root is
// the current directory; VONK_DRIVE_<L> maps drive L to a host folder. "\"
// separates folders, ".." stops at the drive's root, names match existing
// files case-insensitively and new files get upper-case names. One file is
// open at a time; text lines end in CR LF.
//
// Saving never loses the old file: a written file is kept in memory and at
// closeAll goes to a new file beside its target, which is then renamed over
// the target (see wholefile.h). A failed save leaves the old file as it was and keeps the
// written lines, so that the error handler's retry of closeAll saves again.
#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "console/errors.h"

namespace vonk {

class DosFiles {
 public:
  // Drive C is the current directory, other drives come from VONK_DRIVE_<L>.
  DosFiles();
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // Maps a drive letter to a host folder ("" removes the mapping).
  void setDrive(char letter, const std::string& hostFolder);
  // In the puzzle maker every failure goes to this handler: when it returns,
  // the failing operation is performed again; it may also throw to give up.
  // Without a handler a failure throws DosError.
  void setErrorHandler(std::function<void(int)> handler) { handler_ = std::move(handler); }
  // The handler, for steps beside these services that fail the same way.
  const std::function<void(int)>& errorHandler() const { return handler_; }

  void openRead(std::string_view name);
  void openWrite(std::string_view name);
  void createIfMissing(std::string_view name);
  std::string readItem();
  std::string readFileLine();
  bool atEnd();
  // The rest of the file being read, byte for byte from where reading
  // stopped to the file's real end (a CTRL+Z and what follows it included);
  // afterwards the file is at its end.
  std::string readRest();
  void writeFileLine(std::string_view text);
  // Bytes as they are, with no line end of their own.
  void writeBytes(std::string_view bytes);
  void writeQuoted(std::string_view text);
  void writeValue(double number);
  void closeAll();
  // The last save that closeAll completed made a new file: none stood in
  // its place before.
  bool madeNewFile() const { return madeNewFile_; }
  // What the next save that completes notes for a signal that ends the
  // program (see leftovers.h): noteIfNew, a file it makes new is taken
  // back; landsNoted, the file noted before is no longer taken back from
  // the moment this save lands.
  struct SaveNotes {
    bool noteIfNew = false;
    bool landsNoted = false;
  };
  void setSaveNotes(SaveNotes notes) { saveNotes_ = notes; }
  void deleteFile(std::string_view name);
  // Deletes a file without the error handler, for taking back a step of an
  // operation that was given up; false when it could not be deleted.
  bool discardFile(std::string_view name);
  void renameFile(std::string_view oldName, std::string_view newName);
  bool fileExists(std::string_view name);
  char currentDrive() const { return 'C'; }

  // Names (as on disk) of the files matching a DOS wildcard ("C:\PUZ\*.PUZ"),
  // sorted. A missing folder is an error; no match is an empty list.
  std::vector<std::string> matchFiles(std::string_view pattern);

  // For the error handler: closes a file being read, and drops nothing else,
  // so that a failed save stays ready to be saved again.
  void closeForRetry();
  // Forgets every open or unsaved file (an operation was given up).
  void discardAll();

  // The host path a DOS name stands for (tests, diagnostics). Throws DosError.
  std::string hostPath(std::string_view name, bool forCreate = true);

 private:
  template <class F>
  auto guard(F&& op) -> decltype(op());
  struct Resolved {
    std::string path;  // host path
    bool exists = false;
  };
  Resolved resolve(std::string_view name, bool mustExist) const;
  std::string driveRoot(char letter) const;
  void commit();
  int getc();
  int peekc();
  void requireRead();

  std::map<char, std::string> drives_;
  std::function<void(int)> handler_;
  std::FILE* in_ = nullptr;
  int peeked_ = -2;  // -2: nothing peeked
  bool peekedEndMark_ = false;  // the peeked end is a CTRL+Z
  bool writing_ = false;
  std::string writeTarget_;  // host path of the file being written
  std::string writeBuffer_;
  bool madeNewFile_ = false;
  SaveNotes saveNotes_;
};

// The names of all files matching a DOS wildcard, several to a row, written
// into the text window of the screen. Used for the ".PUZ" listing.
class TextScreen;
void showFileList(TextScreen& screen, DosFiles& files, std::string_view pattern);

// True when a name or wildcard part holds only characters a DOS name may
// hold (no blanks-only name, none of " * + , / : ; < = > ? [ ] | or controls).
bool validDosName(std::string_view name, bool allowWildcards = false);

}  // namespace vonk
