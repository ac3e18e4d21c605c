// Placeholder until the terminal backend lands.
#include "console/realmachine.h"

#include <cstdio>

namespace vonk {

int runOnTerminal(const char*, void (*)(Platform&)) {
  std::fputs("the terminal backend is not built yet\n", stderr);
  return 1;
}

}  // namespace vonk
