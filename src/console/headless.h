// The headless machine for tests: a scripted keyboard, a settable clock,
// a printer captured into a file, and a hand-over that ends the running
// program with an exception, so that a test can start the other one.
#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/platform.h"
#include "console/terminal.h"

namespace vonk {

// Thrown when a program waits for a key and the script has none left.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown by startProgram: the program ended and hands over to `name`.
struct ProgramSwitch {
  std::string name;
  std::string block;
};
// Thrown by exitToSystem.
struct ProgramExit {};

class ScriptedTerminal : public Terminal {
 public:
  void present(TextScreen& screen) override;
  Key readKey(bool wait) override;
  // Drops the keys typed ahead that wait at the front of the script.
  void discardTypeahead() override;

  // Keys to come, in order. Each is typed when the program asks for a key.
  void press(const Key& k) { script_.push_back({k, {}}); }
  void type(const std::string& text) {
    for (char c : text) script_.push_back({Key(1, c), {}});
  }
  // Keys typed in one burst, before the program asks for them. A wait for a
  // key reads them as any others; a poll does not see them yet (as a lone
  // ESC or a sequence still on its way, work that ends quickly is over
  // before they arrive); work that throws typed-ahead keys away drops those
  // it has not read.
  void typeAhead(const std::vector<Key>& keys) {
    for (const Key& k : keys) script_.push_back({k, {}, true});
  }
  std::size_t discarded() const { return discarded_; }
  // The next n polls find no key (printing tests pause between keys this way).
  void idlePolls(int n) {
    for (int i = 0; i < n; ++i) script_.push_back({kIdle, {}});
  }
  // Runs action when the program asks for the next key after those scripted
  // so far (a test changes the world between two keys this way).
  void then(std::function<void()> action) { script_.push_back({kAction, std::move(action)}); }
  std::size_t keysLeft() const;
  int frames() const { return frames_; }
  int bells() const { return bells_; }

 private:
  static inline const Key kIdle{"\xff\xff\xff"};
  static inline const Key kAction{"\xff\xff\xfe"};
  struct Entry {
    Key key;
    std::function<void()> action;
    bool ahead = false;
  };
  std::deque<Entry> script_;
  std::size_t discarded_ = 0;
  int frames_ = 0;
  int bells_ = 0;
};

class FakeClock : public Clock {
 public:
  double secondsSinceMidnight() override { return now_; }
  void pause(double seconds) override { now_ += seconds; }
  void set(double s) { now_ = s; }

 private:
  double now_ = 36000.0;
};

class HeadlessRunner : public ProgramRunner {
 public:
  [[noreturn]] void startProgram(const std::string& name, const std::string& block) override {
    throw ProgramSwitch{name, block};
  }
  [[noreturn]] void exitToSystem() override { throw ProgramExit{}; }
};

// A whole headless machine in one object: the scripted keyboard of the
// tests, or another terminal that answers without a screen.
template <class KeyboardTerminal>
struct BasicHeadlessMachine {
  explicit BasicHeadlessMachine(const std::string& printerFile = "PRINTER.TXT")
      : console(terminal), printer(printerFile) {}
  Platform platform(std::string block = {}) {
    return Platform{console, files, printer, clock, rng, runner, std::move(block)};
  }
  KeyboardTerminal terminal;
  Console console;
  DosFiles files;
  Printer printer;
  FakeClock clock;
  Random rng;
  HeadlessRunner runner;
};
using HeadlessMachine = BasicHeadlessMachine<ScriptedTerminal>;

}  // namespace vonk
