// What the program must not leave behind when a signal ends it: the
// temporary file of a save in progress, a file just created by an operation
// that is not complete without a second step (a new list before the
// directory names it), and a print command that holds part of a job (ended
// before its input is closed, so that it never takes the part for the
// whole job). Kept in fixed storage, so that a signal handler reaches it
// without allocating or locking.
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
// A file the operation has just created and takes back should it be ended
// before the step that makes the file part of the whole (see WriteOptions).
void noteCreatedFile(const char* path);
void forgetCreatedFile();
// The process group of a print command whose input is still open.
void notePrintGroup(pid_t group);
void forgetPrintGroup();

// For a signal handler, async-signal-safe: kills the print command's group
// and deletes the temporary file and the created file. Nothing else is
// touched.
void removeLeftovers();

// Installs handler for sig. The disposition the signal had before the
// program's first handler for it is kept for raiseAgain. keepIgnored: a
// signal ignored when the program started (nohup, a background job) stays
// ignored. holdEnding: while the handler runs, the ending signals and TSTP
// wait, so that a second one does not cut its work short.
void installSignalHandler(int sig, void (*handler)(int), bool keepIgnored, bool holdEnding, int flags = 0);
// For a handler, async-signal-safe: gives sig its disposition from before
// the program's handlers and raises it again, delivered as soon as the
// handler returns.
void raiseAgain(int sig);
// For a program without a terminal to restore (the shell commands): TERM,
// HUP, INT and QUIT remove the leftovers and then end the program as they
// would have. Once per process; the terminal's handlers do the same.
void removeLeftoversOnEndingSignals();

}  // namespace vonk
