/*
 * Maps the numbers of namespace err to fixed texts with a plain switch.
 */
#include "console/errors.h"

namespace vonk {

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* errorText(int number) {
  switch (number) {
    case err::kDeviceTimeout: return "Device timeout";
    case err::kDeviceFault: return "Device fault";
    case err::kOutOfPaper: return "Out of paper";
    case err::kBadFileNumber: return "Bad file number";
    case err::kFileNotFound: return "File not found";
    case err::kBadFileMode: return "Bad file mode";
    case err::kDeviceIoError: return "Device I/O error";
    case err::kFileAlreadyExists: return "File already exists";
    case err::kDiskFull: return "Disk full";
    case err::kInputPastEnd: return "Input past end of file";
    case err::kBadFileName: return "Bad file name";
    case err::kDeviceUnavailable: return "Device unavailable";
    case err::kPermissionDenied: return "Permission denied";
    case err::kDiskNotReady: return "Disk not ready";
    case err::kRenameAcrossDisks: return "Rename across disks";
    case err::kPathFileAccess: return "Path/File access error";
    case err::kPathNotFound: return "Path not found";
    // A number without a case gets this text rather than null, so a new constant needs its own
    // case above.
    default: return "Unknown error";
  }
}

}  // namespace vonk
