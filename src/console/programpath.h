// Where the other program lives. The build puts both programs in one
// folder (build/bin/vonk and build/bin/module); the installed layout has
// bin/vonk and libexec/vonk/module, so that a bare "module" on PATH cannot
// clash with other tools.
#pragma once
#include <string>
#include <vector>

#include "console/datafiles.h"  // ownExecutableFolder

namespace vonk {

// The places to try, in order, for "MODULE" or "VONK", given the folder of
// the running program's own executable.
std::vector<std::string> programCandidates(const std::string& ownFolder, const std::string& name);

}  // namespace vonk
