// The data the program ships with (the sample lists and shapes, the
// blocked words): in <prefix>/share/vonk, found from the folder of the
// running executable, <prefix>/bin for vonk and <prefix>/libexec/vonk for
// the puzzle maker; the build folder holds a copy in build/share/vonk
// beside build/bin.
#pragma once
#include <string>

namespace vonk {

// The folder of the running executable (/proc/self/exe), "" when unknown.
std::string ownExecutableFolder();

// The shipped data's folder; where it ought to be when it is nowhere, so
// that a message can name the place.
std::string shippedDataFolder();

// The path of the shipped file name (such as "blocked.txt"), or "" when it
// is not there.
std::string shippedDataFile(const std::string& name);

}  // namespace vonk
