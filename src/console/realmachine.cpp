// The real machine: the controlling terminal, the files of the current
// directory, the printer of VONK_PRINTER, the system clock, and the
// hand-over by exec with the block in VONK_HANDOVER.
#include "console/realmachine.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/errors.h"
#include "console/programpath.h"
#include "console/realterminal.h"
#include "console/render.h"
#include "console/tty.h"

namespace vonk {

namespace {

// Set for the next program when the alternate screen and raw mode stay on
// across the hand-over: "alternate:" and the user's own terminal settings,
// which that program puts back at the end.
constexpr const char* kScreenVariable = "VONK_TTY";
constexpr std::string_view kScreenKept = "alternate:";

std::string takeEnvironment(const char* name) {
  std::string value;
  if (const char* v = std::getenv(name)) value = v;
  unsetenv(name);
  return value;
}

class TerminalRunner : public ProgramRunner {
 public:
  TerminalRunner(Tty& tty, Console& console, const DisplayOptions& display, std::string (*closingNote)())
      : tty_(tty), console_(console), display_(display), closingNote_(closingNote) {}

  [[noreturn]] void startProgram(const std::string& name, const std::string& block) override {
    const std::vector<std::string> paths = programCandidates(ownExecutableFolder(), name);
    std::string argv0 = name == "MODULE" ? "module" : "vonk";
    setenv(kHandoverVariable, block.c_str(), 1);
    setenv(kScreenVariable, (std::string(kScreenKept) + tty_.savedModes()).c_str(), 1);
    std::fflush(nullptr);
    tty_.restoreForHandover();
    // The first place that exists wins; report the first real failure, or
    // the first place when the program is nowhere.
    std::string failedPath = paths.front();
    int failure = ENOENT;
    for (const std::string& path : paths) {
      char* argv[] = {argv0.data(), nullptr};
      execv(path.c_str(), argv);
      if (errno != ENOENT && failure == ENOENT) {
        failure = errno;
        failedPath = path;
      }
    }
    unsetenv(kHandoverVariable);
    unsetenv(kScreenVariable);
    tty_.restore();
    std::fprintf(stderr, "vonk: cannot start %s: %s\n", failedPath.c_str(), std::strerror(failure));
    std::exit(1);
  }

  [[noreturn]] void exitToSystem() override {
    // The program's last screen (the goodbye on row 1) is written to the
    // normal screen, cleared first, in its own colours; the shell prompt
    // follows it in the terminal's own colours.
    std::string text = "\x1b[0m\x1b[H\x1b[2J";
    Renderer writer;
    writer.setOptions(display_);
    writer.renderRows(console_.page(console_.visiblePage()), console_.cursorRow() - 1, text);
    tty_.restore();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    if (closingNote_ && ::isatty(STDERR_FILENO)) std::fputs(closingNote_().c_str(), stderr);
    std::exit(0);
  }

 private:
  Tty& tty_;
  Console& console_;
  DisplayOptions display_;
  std::string (*closingNote_)();
};

}  // namespace

int runOnTerminal(const char* /*programName*/, void (*body)(Platform&), std::string (*closingNote)()) {
  std::string block = takeEnvironment(kHandoverVariable);
  const std::string screen = takeEnvironment(kScreenVariable);
  const bool screenKept = screen.starts_with(kScreenKept);
  Trace trace(std::getenv("VONK_TRACE"));

  // A terminal that cannot show the screen is refused before anything of
  // it is touched.
  TerminalDescription description = describeTerminal(std::getenv("TERM"));
  if (!description.problem.empty()) {
    std::fprintf(stderr, "vonk: %s\n", description.problem.c_str());
    return 1;
  }
  applyEraseSetting(std::getenv("VONK_BCE"), description);

  Tty tty;
  if (!tty.open()) {
    std::fprintf(stderr, "vonk: no terminal to run on (/dev/tty: %s)\n", std::strerror(errno));
    return 1;
  }
  if (!tty.enter(screenKept, screenKept ? std::string_view(screen).substr(kScreenKept.size()) : "")) {
    std::fprintf(stderr, "vonk: cannot set the terminal up: %s\n", std::strerror(errno));
    return 1;
  }
  const DisplayOptions display = displayFromEnvironment(description);
  RealTerminal terminal(tty, escDelayFromEnvironment(), trace, display);
  Console console(terminal);
  TerminalRunner runner(tty, console, display, closingNote);
  try {
    DosFiles files;
    Printer printer;
    SystemClock clock;
    Random rng;
    Platform platform{console, files, printer, clock, rng, runner, std::move(block)};
    body(platform);
  } catch (const DosError& e) {
    tty.restore();
    std::fprintf(stderr, "vonk: error %d: %s\n", e.number(), errorText(e.number()));
    return 1;
  } catch (const std::exception& e) {
    tty.restore();
    std::fprintf(stderr, "vonk: %s\n", e.what());
    return 1;
  } catch (...) {
    tty.restore();
    std::fputs("vonk: stopped by an unexpected failure\n", stderr);
    return 1;
  }
  tty.restore();
  return 0;
}

}  // namespace vonk
