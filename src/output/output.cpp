#include "output/output.h"

namespace vonk {

void printPuzzle(Module&) {}
void saveAsText(Module&) {}

}  // namespace vonk
