// The controlling terminal, set up for the programs and put back as it was
// on every way out. One object keeps the undo of every change: the termios
// settings, the alternate screen, autowrap, cursor and attributes.
//
// Signals: SIGTERM, SIGHUP, SIGINT, SIGQUIT and the fatal signals remove the
// leftovers of a save or a print (console/leftovers.h), restore the
// terminal and end the program with the previous disposition; SIGTSTP
// restores the terminal and suspends; SIGCONT and SIGWINCH only set a flag
// and wake the key wait through a self-pipe. The handlers do nothing but
// async-signal-safe work on state prepared in advance. SIGPIPE is ignored.
#pragma once
#include <termios.h>

#include <string>
#include <string_view>

namespace vonk {

// The raw mode the programs run in: no line editing, no echo, and CTRL+C,
// CTRL+S, CTRL+Z, CTRL+V and CR arrive as the keys they are (ISIG, IXON,
// IEXTEN and ICRNL off). Reads return as soon as one byte is there.
termios rawModeOf(const termios& original);

class Tty {
 public:
  Tty() = default;
  ~Tty();
  Tty(const Tty&) = delete;
  Tty& operator=(const Tty&) = delete;

  // Opens /dev/tty (close-on-exec, non-blocking). False, with errno set,
  // when the process has no terminal.
  bool open();
  // Raw mode, alternate screen, autowrap off, signal handlers. screenKept:
  // the program that handed over left the alternate screen on, so it is
  // not entered again (that would overwrite the cursor saved for the shell).
  // savedModes: what that program's savedModes() gave, the user's own
  // settings to put back at the end; when empty, or not what a program
  // made of a usable terminal (console/ttymodes.h), the terminal's present
  // settings are the user's.
  bool enter(bool screenKept, std::string_view savedModes = {});
  // Everything back as it was; the normal screen shows again. Safe to call
  // more than once.
  void restore();
  // The user's termios settings as text, for the next program.
  std::string savedModes() const;
  // For the hand-over to the other program: attributes, cursor and
  // autowrap back as they were, but the alternate screen stays for the next
  // program to draw on, so that the user sees no flash of the shell, and so
  // does raw mode: keys typed while the next program starts must arrive as
  // the same keys (in cooked mode Enter would become a line feed and CTRL+C
  // would end it). A signal before the exec still restores everything; when
  // the exec fails, restore() puts the rest back.
  void restoreForHandover();
  bool active() const;

  // After SIGCONT: raw mode and the screen set up again.
  void reenter();
  // Signal flags, each cleared by taking it.
  bool takeResumed();
  bool takeResized();

  // Waits up to timeoutMs (-1: no limit) for input or a wake-up by a signal
  // and appends at most maxBytes of the bytes waiting to `in`. False when
  // the terminal is gone.
  bool wait(int timeoutMs, std::string& in, std::size_t maxBytes);
  // Bytes wait to be read.
  bool inputWaiting() const;
  // Writes all bytes with one write() unless the terminal takes only part
  // (then the rest follows); EINTR is retried. False when the terminal is
  // gone.
  bool writeAll(std::string_view bytes);
  // writeAll for a frame, except that the frame is dropped, or the rest of
  // it, once a suspend or resume is flagged and not yet taken: the rest
  // would reach the shell's screen, and the next frame is whole anyway.
  bool writeFrame(std::string_view bytes);
  // Columns and rows; false when the terminal does not say.
  bool size(int& columns, int& rows) const;
  int fd() const { return fd_; }
  long writeCalls() const { return writeCalls_; }

 private:
  int fd_ = -1;
  bool entered_ = false;
  long writeCalls_ = 0;

  bool write(std::string_view bytes, bool frame);
};

}  // namespace vonk
