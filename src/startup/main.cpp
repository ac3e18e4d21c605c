/*
 * Runs the module on the terminal, with the Platform handed in.
 */
#include "console/realmachine.h"
#include "startup/startup.h"

int main() { return vonk::runOnTerminal("MODULE", [](vonk::Platform& p) { vonk::runModule(p); }); }
