// Where `vonk make` writes: standard output, or a file that is written
// whole or not at all (see console/wholefile.h): the target is never half
// written and an old file stays as it was after a failure. A device or a
// named pipe is written as a stream, never replaced.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vonk {
class WholeFileWriter;
}

namespace vonk::shell {

// A failed write: the message names the file and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Output {
 public:
  // "" is standard output. A file is written whole or not at all: what is
  // written goes into a new file beside it once there is much of it, which
  // commit() makes the file (without commit() nothing is left of it); its
  // folder must exist. Throws OutputError.
  explicit Output(std::string path);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string_view bytes);
  // Makes the file the target: synced and renamed over it, with the old
  // file's permissions; a symbolic link keeps pointing at the file it
  // names, which is replaced. A stream is written and closed. Throws
  // OutputError.
  void commit();

 private:
  [[noreturn]] void fail(const std::string& what);
  void flush();
  static constexpr std::size_t kHeld = 1 << 20;
  std::string path_;   // "" standard output
  std::string bytes_;  // what the file will hold next
  std::unique_ptr<WholeFileWriter> file_;  // the file being made, from the first flush
};

}  // namespace vonk::shell
