// `vonk make`, and the finding of a list that the commands share.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/module.h"
#include "shell/datafolder.h"

namespace vonk::shell {

// The list file of a list in the directory of the machine's data path (the
// data path of folder), as the list picker finds it, with
// run.chosenListIndex at its name. Throws CommandError when the directory
// has no such name, or naming the cause when the directory or the list
// file cannot be read; the messages name the files as folder shows them.
std::string findList(Module& m, const std::string& name, const DataFolder& folder);

// True when a file stands at a DOS name (whatever it is: a file that cannot
// be read, or a folder, is there and gives its own error when it is read);
// false when nothing does. Throws DosError for a path that cannot be
// reached.
bool somethingAt(Module& m, const std::string& name);

// The sample lists and shapes beside the program (share/vonk/samples).
std::string samplesFolder();
// Its files whose extension is extension (".WHL", ".PUZ"; any case), sorted.
std::vector<std::filesystem::path> sampleFiles(const std::string& extension);

int makeCommand(const std::vector<std::string>& args);

}  // namespace vonk::shell
