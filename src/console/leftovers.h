// What the program must not leave behind when a signal ends it: the
// temporary file of a save in progress, and a print command that holds part
// of a job (ended before its input is closed, so that it never takes the
// part for the whole job). Kept in fixed storage, so that a signal handler
// reaches it without allocating or locking.
#pragma once
#include <signal.h>
#include <sys/types.h>

namespace vonk {

// Holds off the signals that end the program (TERM, HUP, INT, QUIT) for its
// lifetime, so that a leftover is noted as soon as it exists and forgotten
// at the moment it stops being one.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

// The temporary file of the save in progress; a path longer than the
// storage is not noted (no such path can be created anyway).
void notePendingFile(const char* path);
void forgetPendingFile();
// The process group of a print command whose input is still open.
void notePrintGroup(pid_t group);
void forgetPrintGroup();

// For a signal handler, async-signal-safe: kills the print command's group
// and deletes the temporary file. Nothing else is touched.
void removeLeftovers();

}  // namespace vonk
