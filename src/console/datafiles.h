// The data the program ships with (the sample lists, the blocked words):
// in <prefix>/share/vonk, found from the folder of the running executable,
// <prefix>/bin for vonk and <prefix>/libexec/vonk for the puzzle maker; the
// build folder holds a copy in build/share/vonk beside build/bin.
#pragma once
#include <string>

namespace vonk {

// The path of the shipped file name (such as "blocked.txt"), or "" when it
// is in none of the places.
std::string shippedDataFile(const std::string& name);

}  // namespace vonk
