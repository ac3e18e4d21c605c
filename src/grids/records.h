// The grid file of the current shaped grid and the last grid-file listing.
#pragma once
#include <string>

namespace vonk {

struct GridFiles {
  std::string gridFileName;
  std::string puzDirPattern;
};

}  // namespace vonk
