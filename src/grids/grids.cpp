/*
 * Gives gridEditor an empty body and makes loadGridFile just clear gridFileName.
 */
#include "grids/grids.h"

namespace vonk {

void gridEditor(Module&) {}
void loadGridFile(Module& m) { m.gridFiles.gridFileName.clear(); }

}  // namespace vonk
