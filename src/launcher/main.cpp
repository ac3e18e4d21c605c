#include "console/cmdline.h"
#include "console/realmachine.h"
#include "launcher/launcher.h"

int main(int argc, char** argv) {
  if (int status = vonk::handleCommandLine(argc, argv, "vonk"); status >= 0) return status;
  return vonk::runOnTerminal("VONK", [](vonk::Platform& p) { vonk::runLauncher(p); });
}
