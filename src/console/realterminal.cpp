#include "console/realterminal.h"

#include <algorithm>

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "console/screen.h"

namespace vonk {

std::int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int escDelayFromEnvironment() {
  const char* v = std::getenv("VONK_ESCDELAY");
  if (!v || !*v) return KeyDecoder::kDefaultEscDelay;
  int n = 0;
  for (const char* p = v; *p; ++p) {
    if (*p < '0' || *p > '9' || n > 1000) return KeyDecoder::kDefaultEscDelay;
    n = n * 10 + (*p - '0');
  }
  return n <= 1000 ? n : KeyDecoder::kDefaultEscDelay;
}

bool codesetWantsAscii(std::string_view codeset) {
  std::string cs;
  for (char c : codeset)
    if (std::isalnum(static_cast<unsigned char>(c))) cs.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return !cs.empty() && cs != "UTF8" && cs != "ANSIX341968" && cs != "ASCII" && cs != "USASCII";
}

namespace {

// The character set of the user's locale, asked without leaving the
// locale changed: the programs compare and upper-case bytes of code page
// 437, which must not follow the rules of another character set.
std::string localeCodeset() {
  std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::string codeset;
  if (std::setlocale(LC_CTYPE, "")) codeset = nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, before.c_str());
  return codeset;
}

std::string lowerEnvironment(const char* name) {
  std::string v;
  if (const char* p = std::getenv(name))
    for (const char* q = p; *q; ++q) v.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*q))));
  return v;
}

}  // namespace

DisplayOptions displayFromEnvironment(const TerminalDescription& terminal) {
  DisplayOptions d;
  // NO_COLOR (no-color.org): set and not empty, no colour codes at all.
  const char* noColour = std::getenv("NO_COLOR");
  d.noColour = noColour && *noColour;
  d.backgroundErase = terminal.backgroundErase;
  d.eraseCharacters = terminal.eraseCharacters;
  const std::string charset = lowerEnvironment("VONK_CHARSET");
  if (charset == "ascii") d.ascii = true;
  else if (charset != "utf-8" && charset != "utf8") d.ascii = codesetWantsAscii(localeCodeset());
  d.eightColours = lowerEnvironment("VONK_COLORS") == "8";
  return d;
}

Trace::Trace(const char* path) {
  if (!path || !*path) return;
  int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  file_ = fdopen(fd, "a");
  if (!file_) {
    ::close(fd);
    return;
  }
  std::fprintf(file_, "start pid %d\n", static_cast<int>(getpid()));
  std::fflush(file_);
}

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

void Trace::input(std::string_view bytes) {
  if (!file_) return;
  std::fputs("in", file_);
  for (char c : bytes) std::fprintf(file_, " %02x", static_cast<unsigned char>(c));
  std::fputc('\n', file_);
  std::fflush(file_);
}

void Trace::key(const Key& k) {
  if (!file_) return;
  std::fprintf(file_, "key %s\n", keyName(k).c_str());
  std::fflush(file_);
}

void Trace::frame(std::size_t bytes, long writes, bool whole) {
  if (!file_) return;
  std::fprintf(file_, "frame %zu bytes %ld writes%s\n", bytes, writes, whole ? " whole" : "");
  std::fflush(file_);
}

void Trace::note(const char* text) {
  if (!file_) return;
  std::fprintf(file_, "%s\n", text);
  std::fflush(file_);
}

RealTerminal::RealTerminal(Tty& tty, int escDelayMs, Trace& trace, const DisplayOptions& display)
    : tty_(tty), trace_(trace), decoder_(escDelayMs) {
  const char* term = std::getenv("TERM");
  renderer_.setLinuxConsole(term && std::strncmp(term, "linux", 5) == 0);
  renderer_.setOptions(display);
}

bool RealTerminal::inputWaiting() const { return !keys_.empty() || tty_.inputWaiting(); }

void RealTerminal::checkSize() {
  sizeKnown_ = true;
  int columns = kColumns, rows = kRows;
  bool small = tty_.size(columns, rows) && (columns < kColumns || rows < kRows);
  if (small) {
    // CSI 0 m, CSI 2 J, CSI H: plain, cleared, top left; autowrap on for
    // the request (CSI ? 7 h) so that a narrow window still shows all of it.
    std::string msg = "\x1b[0m\x1b[2J\x1b[H\x1b[?7h";
    msg += kEnlargeRequest;
    msg += "\x1b[?7l";
    tty_.writeAll(msg);
    renderer_.invalidate();
    if (!tooSmall_) trace_.note("too small");
  } else if (tooSmall_) {
    trace_.note("large enough");
  }
  tooSmall_ = small;
}

void RealTerminal::handleSignals() {
  bool redraw = false;
  if (tty_.takeResumed()) {
    trace_.note("resume");
    tty_.reenter();
    renderer_.invalidate();
    sizeKnown_ = false;
    redraw = true;
  }
  if (tty_.takeResized()) {
    trace_.note("resize");
    renderer_.invalidate();
    sizeKnown_ = false;
    redraw = true;
  }
  if (!sizeKnown_) checkSize();
  if (redraw) drawFrame();
}

void RealTerminal::drawFrame() {
  framePending_ = false;
  if (!screen_ || tooSmall_) {
    bells_ = 0;
    return;
  }
  frame_.clear();
  const bool whole = renderer_.wholeNext();
  renderer_.render(screen_->page(screen_->visiblePage()), cursorLookOf(*screen_), bells_, frame_);
  bells_ = 0;
  lastFrame_ = monotonicMs();
  if (frame_.empty()) return;
  const long before = tty_.writeCalls();
  if (!tty_.writeFrame(frame_)) terminalGone();
  trace_.frame(frame_.size(), tty_.writeCalls() - before, whole);
}

void RealTerminal::present(TextScreen& screen) {
  screen_ = &screen;
  bells_ += screen.takeBells();
  handleSignals();
  if (monotonicMs() - lastFrame_ < kPollFrameMs) {
    // A loop that polls the keyboard during long work shows its progress at
    // a bounded rate. While keys are already waiting (a paste, keys typed
    // ahead), their echoes are shown together when the input runs dry or
    // at that same rate. A bell or a new screen is shown at once. A wait
    // for a key always shows the screen before it blocks (readKey).
    const bool coalesce = bells_ == 0 && inputWaiting() &&
                          renderer_.changedCells(screen.page(screen.visiblePage())) <= kColumns;
    if (polling_ || coalesce) {
      framePending_ = true;
      return;
    }
  }
  drawFrame();
}

Key RealTerminal::readKey(bool wait) {
  polling_ = !wait;
  std::vector<Key> decoded;
  std::string in;
  auto take = [&](Key& k) {
    decoded.clear();
    decoder_.advance(monotonicMs(), decoded);
    keys_.insert(keys_.end(), decoded.begin(), decoded.end());
    if (tooSmall_) keys_.clear();
    if (keys_.empty()) return false;
    k = keys_.front();
    keys_.pop_front();
    trace_.key(k);
    return true;
  };
  for (Key k;;) {
    handleSignals();
    if (take(k)) return k;
    if (wait && framePending_ && !tty_.inputWaiting()) drawFrame();
    // One byte at a time: what the program has not asked for yet stays in
    // the terminal's input queue, so that keys typed ahead also reach the
    // program started by a hand-over.
    const int timeout = wait ? decoder_.msUntilTimeout(monotonicMs()) : 0;
    in.clear();
    if (!tty_.wait(timeout, in, 1)) terminalGone();
    if (!in.empty()) {
      trace_.input(in);
      decoded.clear();
      decoder_.feed(in, monotonicMs(), decoded);
      keys_.insert(keys_.end(), decoded.begin(), decoded.end());
    } else if (!wait) {
      return take(k) ? k : Key();
    }
  }
}

void RealTerminal::discardTypeahead() {
  handleSignals();
  keys_.clear();
  // Everything already in the input queue goes, and a sequence that has
  // begun is read to its end (at most the ESC delay), so that its last
  // bytes do not come out later as letters.
  std::vector<Key> dropped;
  std::string in;
  for (;;) {
    in.clear();
    const int timeout = decoder_.pending() ? std::max(decoder_.msUntilTimeout(monotonicMs()), 0) : 0;
    if (!tty_.wait(timeout, in, 4096)) terminalGone();
    dropped.clear();
    if (!in.empty()) {
      trace_.input(in);
      decoder_.feed(in, monotonicMs(), dropped);
      continue;
    }
    decoder_.advance(monotonicMs(), dropped);
    if (!decoder_.pending() && !tty_.inputWaiting()) break;
  }
  trace_.note("typeahead discarded");
}

void RealTerminal::terminalGone() {
  trace_.note("terminal gone");
  tty_.restore();
  std::exit(1);
}

}  // namespace vonk
