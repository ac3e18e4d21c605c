// `vonk make`, and the finding of a list that the commands share.
#pragma once
#include <string>
#include <vector>

#include "core/module.h"

namespace vonk::shell {

// The data path of --path as the settings dialogue makes it: upper case,
// usable as a prefix of file names; drive C's root without one.
std::string dataPathOf(const std::string& typed);

// The list file of a list in the directory of the machine's data path, as
// the list picker finds it, with run.chosenListIndex at its name. Throws
// CommandError when the directory has no such name or the file is missing.
std::string findList(Module& m, const std::string& name);

int makeCommand(const std::vector<std::string>& args);

}  // namespace vonk::shell
