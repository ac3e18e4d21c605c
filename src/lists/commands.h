// The list commands of the main menu: F1, F4, F5 and F6.
#pragma once
#include "core/module.h"

namespace vonk {

void directoryCommand(Module& m);
void makeListCommand(Module& m);
void alterListCommand(Module& m);
void deleteListCommand(Module& m);

}  // namespace vonk
