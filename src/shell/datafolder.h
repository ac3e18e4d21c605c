// Where a shell command finds its lists: the value of --path as the user
// typed it. A Linux folder (a value with a slash, or the name of a folder
// that is there) is taken as it is, case and blanks kept; anything else is
// a data path as the puzzle maker's settings take it (C:\LISTS\, A:, a
// drive of VONK_DRIVE_<L>). Either way the lists are read and written by
// the puzzle maker's own file code; messages name the files as the user
// named the folder.
#pragma once
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/files.h"

namespace vonk::shell {

class DataFolder {
 public:
  // The folder of --path ("" the current folder). Throws CommandError for
  // a Linux folder that is not there or is not a folder.
  explicit DataFolder(const std::string& typed);

  // The data path the file code takes: "C:", "C:\LISTS\", or the drive
  // that stands for the Linux folder.
  const std::string& dataPath() const { return dataPath_; }
  bool isLinuxFolder() const { return !hostFolder_.empty(); }
  // As typed; "" for the current folder.
  const std::string& typed() const { return typed_; }

  // Gives the machine the drive of a Linux folder; nothing for a DOS path.
  void mount(DosFiles& files) const;

  // A file on the data path as a message names it: in the Linux folder as
  // typed ("/home/me/lists/DIRECTRI.TXT", "lists/FRUIT.WHL"), in the
  // current folder by its name alone ("DIRECTRI.TXT"), on a DOS path in
  // DOS notation ("C:\LISTS\DIRECTRI.TXT"). UTF-8.
  std::string shown(std::string_view dosName) const;
  // "C:FRUIT.WHL: File not found (error 53)" with the file as shown.
  std::string describe(const DosError& e, std::string_view dosName) const;

 private:
  std::string typed_;
  std::string dataPath_;
  std::string hostFolder_;  // a Linux folder: the host folder of its drive
};

}  // namespace vonk::shell
