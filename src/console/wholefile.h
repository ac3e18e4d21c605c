// The one way the program writes a whole file: the puzzle maker's saves,
// printing to a PDF file, `vonk make -o` and the lists the shell commands
// save. A regular file is written whole or not at all: into a new file
// ".vonk-XXXXXX" beside it, synced, and renamed over it (keeping the old
// file's mode), so that the old file stays as it was after any failure. A
// signal that ends the program meanwhile takes the temporary file away
// (see leftovers.h). A target that is not a regular file (a device, a
// named pipe, a socket) is written as a stream: opened as it is and never
// created, replaced or renamed over.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vonk {

// The step of a write that failed, for callers that say more than errno.
enum class WriteStep { Open, Write, Sync, Name };

class FileWriteError : public std::runtime_error {
 public:
  FileWriteError(int error, WriteStep step, const std::string& what)
      : std::runtime_error(what), error_(error), step_(step) {}
  int error() const { return error_; }  // errno
  WriteStep step() const { return step_; }

 private:
  int error_;
  WriteStep step_;
};

struct WriteOptions {
  // A target that is not a regular file is written as a stream; false
  // refuses it (EINVAL), for writers whose files must be files.
  bool streams = true;
  // A file this write makes new is noted as one to take back should a
  // signal end the program (noteCreatedFile), from the moment it has its
  // name.
  bool noteIfNew = false;
  // The moment this file has its name, the created file noted before is no
  // longer taken back (forgetCreatedFile): what makes it whole has landed.
  bool landsNoted = false;
};

struct Written {
  std::string path;      // the file written (links followed, or the name chosen)
  bool madeNew = false;  // no file stood in its place before
};

// The file a path names through symbolic links; a link to a name that is
// not there yet names that name.
std::string followLinks(const std::string& path);

// True when writeWholeFile writes path as a stream: it names something
// other than a regular file or a folder, or an open descriptor
// (/dev/stdout, /dev/fd/N).
bool writtenAsStream(const std::string& path);

// Writes bytes to path (see above). A folder is EISDIR. Throws
// FileWriteError; the target is then as it was (a stream may hold part).
Written writeWholeFile(const std::string& path, std::string_view bytes, const WriteOptions& options = {});

// A whole file written piece by piece, by the same rules as
// writeWholeFile: the pieces go into the temporary file (or the stream) as
// they come, so that a large file is not held in memory, and commit()
// makes it the target. Without commit() the temporary file goes again and
// the target stays as it was (a stream may hold part). Throws
// FileWriteError.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const std::string& path, const WriteOptions& options = {});
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  void write(std::string_view bytes);
  Written commit();

 private:
  struct Open;
  std::unique_ptr<Open> open_;
  WriteOptions options_;
};

// Writes bytes to a new file, never over one: the first of nameOf(1),
// nameOf(2), ... where no file is, all in one folder. Throws
// FileWriteError.
Written writeNewFile(const std::function<std::string(int)>& nameOf, std::string_view bytes);

// For tests: called at each named step of a whole-file write ("fsync"
// before the temporary file is synced, "rename" as it takes the target's
// name, with the ending signals held, "folder" before the folder is
// synced), with the target's path. nullptr: none.
using WriteStepHook = void (*)(const char* step, const std::string& target);
void setWriteStepHook(WriteStepHook hook);

}  // namespace vonk
