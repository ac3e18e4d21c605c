#include "console/realmachine.h"
#include "launcher/launcher.h"

int main() { return vonk::runOnTerminal("VONK", [](vonk::Platform& p) { vonk::runLauncher(p); }); }
