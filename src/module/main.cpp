#include "console/cmdline.h"
#include "console/realmachine.h"
#include "flows/mainmenu.h"

int main(int argc, char** argv) {
  if (int status = vonk::handleCommandLine(argc, argv, "module"); status >= 0) return status;
  return vonk::runOnTerminal("MODULE", [](vonk::Platform& p) { vonk::runModule(p); });
}
