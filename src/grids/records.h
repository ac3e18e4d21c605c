// The grid file of the current shaped grid, the last grid-file listing, and
// the word-list form chosen in the shaped-grid editor.
#pragma once
#include <string>

namespace vonk {

struct GridFiles {
  std::string gridFileName;
  std::string puzDirPattern;
  // The editor's LIST field: how Enter in the editor shows the word list
  // ("   NORMAL    ", "FIRST LETTERS", "   SPACES    ", "  SCRAMBLED  ").
  std::string listForm = "   NORMAL    ";
};

}  // namespace vonk
