// Everything a program gets from the machine: console, files, printer,
// clock, random numbers and the hand-over to the other program. The real
// machine and the headless test machine both fill one of these.
#pragma once
#include <string>

#include "console/clock.h"
#include "console/console.h"
#include "console/files.h"
#include "console/printer.h"

namespace vonk {

// The environment variable that carries the hand-over block to the next
// program.
inline constexpr const char* kHandoverVariable = "VONK_HANDOVER";

class ProgramRunner {
 public:
  virtual ~ProgramRunner() = default;
  // Ends the running program and starts "VONK" or "MODULE", handing it the
  // encoded hand-over block. Does not return.
  [[noreturn]] virtual void startProgram(const std::string& name, const std::string& block) = 0;
  // Returns to the system. Does not return.
  [[noreturn]] virtual void exitToSystem() = 0;
};

struct Platform {
  Console& console;
  DosFiles& files;
  Printer& printer;
  Clock& clock;
  Random& rng;
  ProgramRunner& runner;
  // The block handed over by the program that started this one ("" when it
  // was started from the shell).
  std::string receivedBlock;
};

}  // namespace vonk
