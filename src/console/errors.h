// Platform failures and their DOS-style numbers. Every number here is listed
// in the "Error numbers" section of docs/reference.md; keep the two in step.
#pragma once
#include <stdexcept>
#include <string>

namespace vonk {

namespace err {
inline constexpr int kDeviceTimeout = 24;     // printer accepted nothing in time
inline constexpr int kDeviceFault = 25;       // printer command failed or exited non-zero
inline constexpr int kOutOfPaper = 27;        // printer reported it cannot print
inline constexpr int kBadFileNumber = 52;     // read or write without an open file
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;       // reading a file opened for writing, or the reverse
inline constexpr int kDeviceIoError = 57;     // read or write failed on the device
inline constexpr int kFileAlreadyExists = 58; // rename onto an existing file
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kDeviceUnavailable = 68; // printer cannot be opened or started
inline constexpr int kPermissionDenied = 70;  // write-protected disk or folder
inline constexpr int kDiskNotReady = 71;      // drive without a folder, or folder gone
inline constexpr int kRenameAcrossDisks = 74;
inline constexpr int kPathFileAccess = 75;    // a folder where a file was expected, or the reverse
inline constexpr int kPathNotFound = 76;
}  // namespace err

// A failing platform service. In the puzzle maker it reaches the error
// handler; in the launcher it ends the program with its report.
class DosError : public std::runtime_error {
 public:
  DosError(int number, const std::string& what)
      : std::runtime_error(what), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// The text that goes with an error number, for the launcher's report.
const char* errorText(int number);

}  // namespace vonk
