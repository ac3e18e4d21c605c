#include "lists/commands.h"

namespace vonk {

// The list commands come with the word-list work; until then the keys do
// nothing, like any key the main menu does not list.
void directoryCommand(Module&) {}
void makeListCommand(Module&) {}
void alterListCommand(Module&) {}
void deleteListCommand(Module&) {}

}  // namespace vonk
