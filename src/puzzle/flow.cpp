#include "puzzle/flow.h"

namespace vonk {

void makePuzzle(Module&) {}

}  // namespace vonk
