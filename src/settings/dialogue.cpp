#include "settings/dialogue.h"

namespace vonk {

void settingsDialogue(Module&) {}

}  // namespace vonk
