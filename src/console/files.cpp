/*
 * Gives programs DOS-style file access on top of host folders. A name goes through resolve, which
 * turns the drive letter into a folder and matches each part regardless of case. Reading then runs
 * from in_ through the one-character lookahead of peekc, while writing only fills writeBuffer_
 * until commit puts the whole file in place, at closeAll or at the next open. Most operations run
 * inside guard, which starts them over after the error handler returns, so their steps must bear
 * being repeated.
 */
#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "console/cp437.h"
#include "console/screen.h"
#include "console/wholefile.h"

namespace vonk {

namespace {

constexpr std::size_t kItemLimit = 255;     // longest item readItem returns
constexpr std::size_t kLineLimit = 32767;   // longest line readFileLine returns

[[noreturn]] void fail(int number, const std::string& what) { throw DosError(number, what); }

// Folds host errors into DOS numbers: a full disk and an exhausted quota both become 61. ENOENT
// becomes 76, path not found, so a caller that means a missing file has to test for it first, as
// openRead does.
int errnoNumber(int e, int fallback = err::kDeviceIoError) {
  switch (e) {
    case ENOSPC:
    case EDQUOT: return err::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return err::kPermissionDenied;
    case ENOENT:
    case ENOTDIR: return err::kPathNotFound;
    case EISDIR: return err::kPathFileAccess;
    case ENAMETOOLONG: return err::kBadFileName;
    case EIO: return err::kDeviceIoError;
    default: return fallback;
  }
}

// False also when nothing is there or stat fails, so a false answer does not mean that p is a
// file.
bool isDir(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Something other than a regular file is there (following links): a
// folder, a named pipe, a device, a socket.
bool notAFile(const std::string& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Changes a to z only. The bytes of multi-byte UTF-8 characters pass unchanged, so names that
// differ in the case of an accented letter stay different in findEntry.
std::string asciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The entry of folder dir whose name equals want regardless of case, or "".
std::string findEntry(const std::string& dir, const std::string& want) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return "";
  std::string upperWant = asciiUpper(want), found;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    // An exact match wins at once. Otherwise the first entry that differs only in case is kept, in
    // the order readdir gives, while the search goes on for an exact one. A folder that cannot be
    // opened looks the same as one without the entry.
    if (n == want) { found = n; break; }
    if (found.empty() && asciiUpper(n) == upperWant) found = n;
  }
  ::closedir(d);
  return found;
}

bool globPart(std::string_view pat, std::string_view s) {
  if (pat.empty()) return s.empty();
  if (pat[0] == '*') {
    // The star tries every length from none to all of s, and the rest of the pattern must fit what
    // remains: "A*S" takes "AS" with an empty star and "ATLAS" with "TLA".
    for (std::size_t i = 0; i <= s.size(); ++i)
      if (globPart(pat.substr(1), s.substr(i))) return true;
    return false;
  }
  if (s.empty()) return false;
  if (pat[0] != '?' && asciiUpper(std::string(1, pat[0])) != asciiUpper(std::string(1, s[0])))
    return false;
  return globPart(pat.substr(1), s.substr(1));
}

// DOS wildcards match the name and the extension separately: "*.PUZ" takes
// every name whose extension is PUZ.
bool dosMatch(std::string_view pattern, std::string_view name) {
  auto split = [](std::string_view s) {
    auto dot = s.rfind('.');
    // The split is at the last dot, so "A.B.PUZ" has the extension PUZ. A name without a dot has
    // an empty extension: "*" therefore matches only names without an extension, while "*.*"
    // matches those and the others too.
    if (dot == std::string_view::npos) return std::pair{s, std::string_view{}};
    return std::pair{s.substr(0, dot), s.substr(dot + 1)};
  };
  auto [pb, pe] = split(pattern);
  auto [nb, ne] = split(name);
  return globPart(pb, nb) && globPart(pe, ne);
}

}  // namespace

bool validDosName(std::string_view name, bool allowWildcards) {
  if (name.empty()) return false;
  if (name.find_first_not_of(' ') == std::string_view::npos) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) return false;
    // Refusing '/' keeps a name from reaching into further host folders. The backslash is not
    // listed because the callers split at it beforehand. A zero byte must be refused above, since
    // strchr would find it as the end of the list.
    if (std::strchr("\"+,/:;<=>[]|", c)) return false;
    if (!allowWildcards && (c == '*' || c == '?')) return false;
  }
  return true;
}

DosFiles::DosFiles() {
  char buf[PATH_MAX];
  // Drive C: is the folder current at construction. The environment is read afterwards, so
  // VONK_DRIVE_C replaces it; an empty variable is ignored.
  if (::getcwd(buf, sizeof buf)) drives_['C'] = buf;
  for (char l = 'A'; l <= 'Z'; ++l) {
    std::string var = std::string("VONK_DRIVE_") + l;
    if (const char* v = std::getenv(var.c_str()); v && *v) drives_[l] = v;
  }
}

DosFiles::~DosFiles() {
  if (in_) std::fclose(in_);
}

void DosFiles::setDrive(char letter, const std::string& hostFolder) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  // An empty folder takes the drive away, and later names on it fail with error 71.
  if (hostFolder.empty()) drives_.erase(letter);
  else drives_[letter] = hostFolder;
}

template <class F>
auto DosFiles::guard(F&& op) -> decltype(op()) {
  // Without a handler the error goes to the caller. With one, the operation starts again from its
  // first line each time the handler returns, so a lasting error is left only when the handler
  // throws. Exceptions other than DosError pass straight through.
  for (;;) {
    try {
      return op();
    } catch (const DosError& e) {
      if (!handler_) throw;
      handler_(e.number());
    }
  }
}

std::string DosFiles::driveRoot(char letter) const {
  auto it = drives_.find(letter);
  if (it == drives_.end()) fail(err::kDiskNotReady, std::string("drive ") + letter + ": has no folder");
  // Checked at each use, so a folder that disappears while the program runs gives error 71 and a
  // retry works once it is back.
  if (!isDir(it->second)) fail(err::kDiskNotReady, "drive folder missing: " + it->second);
  return it->second;
}

// Turns a DOS name into a host path. With C: at /home/u, "C:\LISTS\CATS.TXT" finds an entry Lists
// and in it cats.txt, giving /home/u/Lists/cats.txt. Folders must exist; a missing last part is an
// error only with mustExist, and otherwise its name is put in capitals for the file to be created.
DosFiles::Resolved DosFiles::resolve(std::string_view name, bool mustExist) const {
  std::string_view rest = name;
  char drive = currentDrive();
  if (rest.size() >= 2 && rest[1] == ':') {
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    if (l < 'A' || l > 'Z') fail(err::kBadFileName, "bad drive in " + std::string(name));
    drive = l;
    rest.remove_prefix(2);
  }
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Runs one step past the end so that the last part is stored too. An empty name gives one empty
  // part, which the check after the loop refuses, as it does a name ending in a backslash.
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\\') {
      parts.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  // There is no current folder below the root, so "\A.TXT" and "A.TXT" mean the same. Only the
  // leading empty part goes; one in the middle fails as a bad folder.
  if (!parts.empty() && parts.front().empty() && parts.size() > 1) parts.erase(parts.begin());
  if (parts.empty() || parts.back().empty()) fail(err::kBadFileName, "no file name in " + std::string(name));

  const std::string root = driveRoot(drive);
  std::vector<std::string> stack;  // host folder names below the root
  auto current = [&] {
    std::string p = root;
    for (auto& s : stack) p += "/" + s;
    return p;
  };
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    std::string_view part = parts[i];
    if (part == ".") continue;
    if (part == "..") {
      // At the root ".." does nothing, so it cannot climb above the drive's folder.
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    if (part.empty() || !validDosName(part)) fail(err::kPathNotFound, "bad folder in " + std::string(name));
    std::string host = cp437ToUtf8(part);
    std::string found = findEntry(current(), host);
    if (found.empty() || !isDir(current() + "/" + found))
      fail(err::kPathNotFound, "path not found: " + std::string(name));
    stack.push_back(found);
  }
  std::string_view last = parts.back();
  if (last == "." || last == ".." || !validDosName(last)) fail(err::kBadFileName, "bad file name: " + std::string(name));
  std::string dir = current();
  std::string host = cp437ToUtf8(last);
  std::string found = findEntry(dir, host);
  Resolved r;
  if (!found.empty()) {
    r.path = dir + "/" + found;
    r.exists = true;
  } else {
    if (mustExist) fail(err::kFileNotFound, "file not found: " + std::string(name));
    r.path = dir + "/" + asciiUpper(host);
  }
  return r;
}

// Runs outside guard: a failure is thrown to the caller without asking the handler.
std::string DosFiles::hostPath(std::string_view name, bool forCreate) {
  return resolve(name, !forCreate).path;
}

void DosFiles::openRead(std::string_view name) {
  guard([&] {
    // A file still being written is saved before the next one opens. Once that commit succeeds
    // writing_ is false, so a retry caused by a later step does not save it twice.
    closeForRetry();
    if (writing_) commit();
    Resolved r = resolve(name, true);
    if (notAFile(r.path)) fail(err::kPathFileAccess, "not a file: " + std::string(name));
    // O_NONBLOCK: should a named pipe take the file's place after the check,
    // the open does not wait for a writer; fstat then refuses it.
    int fd = ::open(r.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // The entry was there when resolve looked, so ENOENT means that it has gone since; it is
    // reported as a missing file, 53, and not as a missing path.
    if (fd < 0) fail(errno == ENOENT ? err::kFileNotFound : errnoNumber(errno), "cannot open " + std::string(name));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      fail(err::kPathFileAccess, "not a file: " + std::string(name));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // From here on in_ owns the descriptor, and fclose closes it; until then each failure has to
    // close it by hand.
    in_ = ::fdopen(fd, "rb");
    if (!in_) {
      ::close(fd);
      fail(err::kDeviceIoError, "cannot read " + std::string(name));
    }
    peeked_ = -2;
  });
}

void DosFiles::openWrite(std::string_view name) {
  guard([&] {
    closeForRetry();
    if (writing_) commit();
    Resolved r = resolve(name, false);
    std::string target = r.path;
    if (r.exists) {
      // A save puts a regular file in the place of the old one, which must
      // be a regular file too: never a folder, a pipe or a device.
      if (notAFile(target)) fail(err::kPathFileAccess, "not a file: " + std::string(name));
      // A save replaces what a symbolic link points at, not the link.
      char real[PATH_MAX];
      if (::realpath(target.c_str(), real)) target = real;
    }
    // A write-protected disk or folder refuses the open, as on DOS, rather
    // than the save at the end. Only asked, nothing created: a save that
    // fails for another reason still fails at closeAll.
    std::string dir = target.substr(0, target.rfind('/'));
    if (::access(dir.c_str(), W_OK | X_OK) != 0) fail(errnoNumber(errno), "cannot create a file in " + dir);
    // Set only after every check has passed, so a refused open leaves no write pending. The file
    // on disk stays as it is until commit.
    writing_ = true;
    writeTarget_ = target;
    writeBuffer_.clear();
  });
}

void DosFiles::createIfMissing(std::string_view name) {
  guard([&] {
    Resolved r = resolve(name, false);
    if (r.exists) {
      if (isDir(r.path)) fail(err::kPathFileAccess, "a folder, not a file: " + std::string(name));
      return;
    }
    int fd = ::open(r.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // O_EXCL never touches an existing file. EEXIST means that another process created it after
    // resolve looked, which is as good as creating it here.
    if (fd < 0 && errno != EEXIST) fail(errnoNumber(errno), "cannot create " + std::string(name));
    if (fd >= 0) ::close(fd);
  });
}

// Separates the two reasons for a failed read: 54 when the open file is being written, 52 when
// none is open.
void DosFiles::requireRead() {
  if (in_) return;
  if (writing_) fail(err::kBadFileMode, "the open file is being written");
  fail(err::kBadFileNumber, "no file is open");
}

int DosFiles::peekc() {
  // peeked_ is -2 when nothing is held, EOF at the end, and otherwise a byte from 0 to 255.
  // peekedEndMark_ tells an end caused by CTRL+Z from the real one, because readRest has to give
  // that byte back.
  if (peeked_ == -2) {
    int c = std::fgetc(in_);
    if (c == EOF && std::ferror(in_)) fail(err::kDeviceIoError, "read failed");
    peekedEndMark_ = c == 26;
    peeked_ = (c == 26) ? EOF : c;  // CTRL+Z marks the end of a DOS text file
  }
  return peeked_;
}

int DosFiles::getc() {
  int c = peekc();
  // The end is never consumed, so nothing behind a CTRL+Z is read by repeated calls.
  if (c != EOF) peeked_ = -2;
  return c;
}

bool DosFiles::atEnd() {
  return guard([&] {
    requireRead();
    return peekc() == EOF;
  });
}

// Reads one comma-separated item. The line ' cat , "a,b" x,dog' gives cat, then a,b, then dog:
// blanks around a plain item go, a comma inside quotes stays, and the x after the closing quote is
// dropped. The separator, a comma or a line end, is consumed with the item.
std::string DosFiles::readItem() {
  return guard([&] {
    requireRead();
    if (peekc() == EOF) fail(err::kInputPastEnd, "input past end of file");
    while (peekc() == ' ') getc();
    std::string item;
    // Consumes CR LF, a lone CR or a lone LF as one line end and returns true; any other character
    // stays unread.
    auto endOfLine = [&] {
      int c = peekc();
      if (c == '\r') {
        getc();
        if (peekc() == '\n') getc();
        return true;
      }
      if (c == '\n') {
        getc();
        return true;
      }
      return false;
    };
    if (peekc() == '"') {
      getc();
      // A quoted item runs to the next double quote; one left open ends at
      // the end of its line, so that one bad line spoils no other.
      for (;;) {
        int c = peekc();
        // The line end is left unread here, so that the loop below takes it as the separator of an
        // item whose quote was never closed.
        if (c == EOF || c == '"' || c == '\r' || c == '\n') break;
        // Characters past the limit are still read but dropped, so the next call starts at the
        // next item and not inside this one.
        if (item.size() < kItemLimit) item.push_back(static_cast<char>(c));
        getc();
      }
      if (peekc() == '"') getc();
      // Whatever stands between the closing quote and the separator is dropped.
      for (;;) {
        int c = peekc();
        if (c == EOF) break;
        if (c == ',') { getc(); break; }
        if (endOfLine()) break;
        getc();
      }
      return item;
    }
    // Unlike a quoted item, a plain one loses its trailing blanks. A double quote that is not its
    // first character is kept as text.
    for (;;) {
      int c = peekc();
      if (c == EOF) break;
      if (c == ',') { getc(); break; }
      if (endOfLine()) break;
      if (item.size() < kItemLimit) item.push_back(static_cast<char>(c));
      getc();
    }
    while (!item.empty() && item.back() == ' ') item.pop_back();
    return item;
  });
}

// Commas and quotes are ordinary text here. CR LF, CR or LF ends the line and is not returned, the
// end of the file ends a last line without one, and characters past the limit are dropped.
std::string DosFiles::readFileLine() {
  return guard([&] {
    requireRead();
    if (peekc() == EOF) fail(err::kInputPastEnd, "input past end of file");
    std::string line;
    for (;;) {
      int c = peekc();
      if (c == EOF) break;
      getc();
      if (c == '\r') {
        if (peekc() == '\n') getc();
        break;
      }
      if (c == '\n') break;
      if (line.size() < kLineLimit) line.push_back(static_cast<char>(c));
    }
    return line;
  });
}

std::string DosFiles::readRest() {
  return guard([&] {
    requireRead();
    std::string rest;
    // The lookahead has already taken one byte from the stream, so it goes first. A CTRL+Z that
    // peekc turned into the end is put back as byte 26, and everything behind it follows, since
    // this read does not stop at the mark.
    if (peeked_ >= 0) rest.push_back(static_cast<char>(peeked_));
    else if (peeked_ == EOF && peekedEndMark_) rest.push_back(26);
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in_)) > 0;) rest.append(buf, n);
    if (std::ferror(in_)) fail(err::kDeviceIoError, "read failed");
    // Marks the file as used up, so that atEnd is true afterwards; clearing the flag keeps a
    // second call from returning the mark again.
    peeked_ = EOF;
    peekedEndMark_ = false;
    return rest;
  });
}

void DosFiles::writeBytes(std::string_view bytes) {
  guard([&] {
    // A file open for reading gives 54, no open file 52. Nothing reaches the disk here, so a full
    // disk shows up only at commit.
    if (!writing_) fail(in_ ? err::kBadFileMode : err::kBadFileNumber, "no file is open for writing");
    writeBuffer_.append(bytes);
  });
}

void DosFiles::writeFileLine(std::string_view text) {
  guard([&] {
    if (!writing_) fail(in_ ? err::kBadFileMode : err::kBadFileNumber, "no file is open for writing");
    writeBuffer_.append(text);
    writeBuffer_ += "\r\n";
  });
}

// The quotes protect commas and outer blanks, at which readItem would otherwise split or which it
// would trim.
void DosFiles::writeQuoted(std::string_view text) {
  std::string s = "\"";
  s.append(text);
  s += '"';
  writeFileLine(s);
}

void DosFiles::writeValue(double number) { writeFileLine(numberDigits(number)); }

// Writes the collected bytes as one whole file. The buffer, the target and writing_ are cleared
// only after success, so when a write fails, guard can call this again with the same contents.
void DosFiles::commit() {
  const std::string& target = writeTarget_;
  std::string dir = target.substr(0, target.rfind('/'));
  if (!isDir(dir)) fail(err::kPathNotFound, "folder gone: " + dir);
  WriteOptions options;
  options.streams = false;  // a save never goes to a device or a pipe
  options.noteIfNew = saveNotes_.noteIfNew;
  options.landsNoted = saveNotes_.landsNoted;
  try {
    madeNewFile_ = writeWholeFile(target, writeBuffer_, options).madeNew;
  } catch (const FileWriteError& e) {
    // EINVAL from the Open step is reported as 75; errnoNumber alone would make it the general
    // device error 57.
    throw DosError(e.step() == WriteStep::Open && e.error() == EINVAL ? err::kPathFileAccess : errnoNumber(e.error()), e.what());
  }
  // The notes hold for one save, and the next one starts without them.
  saveNotes_ = {};
  writing_ = false;
  writeBuffer_.clear();
  writeTarget_.clear();
}

void DosFiles::closeAll() {
  guard([&] {
    closeForRetry();
    if (writing_) commit();
  });
}

// Ends reading only and may be called with nothing open. A pending write is left alone, since the
// callers may still have to commit it.
void DosFiles::closeForRetry() {
  if (in_) {
    std::fclose(in_);
    in_ = nullptr;
  }
  peeked_ = -2;
}

// Gives up a pending write without saving, which is also the way out after a save that keeps
// failing; the file on disk is not touched.
void DosFiles::discardAll() {
  closeForRetry();
  saveNotes_ = {};
  writing_ = false;
  writeBuffer_.clear();
  writeTarget_.clear();
}

void DosFiles::deleteFile(std::string_view name) {
  guard([&] {
    Resolved r = resolve(name, true);
    if (isDir(r.path)) fail(err::kPathFileAccess, "a folder, not a file: " + std::string(name));
    // Removes the entry itself: for a symbolic link that is the link, not what it points at.
    if (::unlink(r.path.c_str()) != 0) fail(errnoNumber(errno), "cannot delete " + std::string(name));
  });
}

// The quiet form of deleteFile: it skips guard, so the handler is not called, and each failure is
// just false.
bool DosFiles::discardFile(std::string_view name) {
  try {
    Resolved r = resolve(name, true);
    return !notAFile(r.path) && ::unlink(r.path.c_str()) == 0;
  } catch (const DosError&) {
    return false;
  }
}

void DosFiles::renameFile(std::string_view oldName, std::string_view newName) {
  guard([&] {
    auto driveOf = [&](std::string_view n) {
      // A name without a letter counts as the current drive, so with C: current "A.TXT" and
      // "C:B.TXT" are on the same disk.
      return n.size() >= 2 && n[1] == ':' ? static_cast<char>(std::toupper(static_cast<unsigned char>(n[0]))) : currentDrive();
    };
    Resolved from = resolve(oldName, true);
    Resolved to = resolve(newName, false);
    if (driveOf(oldName) != driveOf(newName)) fail(err::kRenameAcrossDisks, "rename across disks");
    if (to.exists) {
      // Names that differ only in case find the same entry, so renaming cats.txt to CATS.TXT
      // succeeds and leaves the host's spelling as it was.
      if (to.path == from.path) return;  // the same file under the same name
      // This has to come before the rename, because rename on the host would replace an existing
      // file without a word.
      fail(err::kFileAlreadyExists, "file already exists: " + std::string(newName));
    }
    if (::rename(from.path.c_str(), to.path.c_str()) != 0)
      fail(errnoNumber(errno), "cannot rename " + std::string(oldName));
  });
}

bool DosFiles::fileExists(std::string_view name) {
  try {
    Resolved r = resolve(name, true);
    if (notAFile(r.path)) return false;
    // The file is really opened, so one that may not be read counts as missing.
    int fd = ::open(r.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  } catch (const DosError&) {
    return false;
  }
}

std::vector<std::string> DosFiles::matchFiles(std::string_view pattern) {
  return guard([&] {
    std::string_view p = pattern;
    std::string prefix;
    if (p.size() >= 2 && p[1] == ':') {
      prefix = std::string(p.substr(0, 2));
      p.remove_prefix(2);
    }
    auto slash = p.rfind('\\');
    // Keeps its closing backslash: "C:\SETS\*.PUZ" splits into "C:", "\SETS\" and "*.PUZ", and the
    // folder is then found by resolving "C:\SETS\X" and cutting off the last part.
    std::string_view dirPart = slash == std::string_view::npos ? std::string_view{} : p.substr(0, slash + 1);
    std::string_view wild = slash == std::string_view::npos ? p : p.substr(slash + 1);
    if (wild.empty() || !validDosName(wild, true)) fail(err::kBadFileName, "bad pattern " + std::string(pattern));
    // Resolve the folder through a name inside it.
    std::string dir = resolve(prefix + std::string(dirPart) + "X", false).path;
    dir = dir.substr(0, dir.rfind('/'));
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.empty() || n[0] == '.') continue;
        std::string full = dir + "/" + n;
        struct stat st{};
        if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Converted before matching, so that '?' stands for one character and not for one byte of
        // UTF-8. A character that CP437 lacks becomes '?' in the name returned.
        std::string dosName = utf8ToCp437(n);
        if (dosMatch(wild, dosName)) names.push_back(dosName);
      }
      ::closedir(d);
    } else {
      fail(err::kPathNotFound, "cannot list " + dir);
    }
    // readdir gives no fixed order. The sort is by byte value, so capitals come before small
    // letters; no match gives an empty list, not an error.
    std::sort(names.begin(), names.end());
    return names;
  });
}

void showFileList(TextScreen& screen, DosFiles& files, std::string_view pattern) {
  std::vector<std::string> names = files.matchFiles(pattern);
  // Six DOS names (8.3, at most 12 characters) to a row; a longer host name
  // widens every column, so that each name shows whole and can be typed.
  std::size_t longest = 12;
  for (const std::string& n : names) longest = std::max(longest, n.size());
  const std::size_t width = std::min<std::size_t>(longest + 1, kColumns);
  // On 80 columns, names of up to 12 characters give a width of 13 and 78 / 13 = 6 to a row; a
  // longest name of 20 gives 78 / 21 = 3. At full width the division gives 0, and the minimum of 1
  // keeps the remainder below from dividing by zero.
  const std::size_t perRow = std::max<std::size_t>(1, (kColumns - 2) / width);
  std::size_t n = 0;
  for (const std::string& name : names) {
    std::string shown = name.substr(0, width - 1);
    // The last name of a row is written without padding and ends the line; the others are filled
    // up to the column width.
    if (++n % perRow == 0) {
      screen.writeLine(shown);
    } else {
      shown.resize(width, ' ');
      screen.writeText(shown);
    }
  }
}

}  // namespace vonk
