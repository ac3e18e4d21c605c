// Where `vonk make` writes: standard output, or a file that is written
// beside its target and renamed over it only when complete, so that the
// target is never half written and an old file stays as it was after a
// failure.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vonk::shell {

// A failed write: the message names the file and the reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Output {
 public:
  // "" is standard output. A file is not touched until commit(), which
  // writes it whole (without commit() nothing is written); its folder must
  // exist. Throws OutputError.
  explicit Output(std::string path);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void write(std::string_view bytes);
  // Makes the file the target: flushed, synced and renamed over it, with
  // the old file's permissions; a symbolic link keeps pointing at the file
  // it names, which is replaced. Throws OutputError.
  void commit();

 private:
  [[noreturn]] void fail(const std::string& what);
  std::string path_;    // "" standard output
  std::string target_;  // the file to replace, links followed
  std::string bytes_;   // what the file will hold
};

}  // namespace vonk::shell
