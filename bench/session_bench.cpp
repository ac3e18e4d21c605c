// What the programs write to a real terminal over one whole session.
//
// The launcher runs as a child on the slave side of a pseudo-terminal
// (80 x 25, TERM=xterm-256color) in a data folder of its own holding the
// sample lists, with VONK_TRACE on. This program plays the user on the
// master side: it sends each key once the screen it answers is drawn and
// the programs have gone quiet, and reads everything they write. The
// session: first start, C, option 1, F3, Enter (the first list), 1 (box
// grid), the finished puzzle, S, ESC, ESC, ESC, X.
//
// Afterwards the captured bytes are cut into the frames the trace lists
// (each frame's size and write() count), and the tests' terminal, in its
// tolerant mode (the alternate screen, autowrap, CR LF BS besides all the
// renderer sends), replays them as xterm shows them, erasing in the current
// background: for each frame, the cells whose glyph or colours differ from
// what the terminal showed before it, and of those the ones whose look
// changes (glyph, background, blink, or the foreground of a glyph: a
// blank's foreground does not show), and where the frame's bytes go.
//
//   vonk_bench_session [--frames] [VONK_BINARY SAMPLES_FOLDER]
//
// xterm-256color has bce, so the programs erase runs of blanks; with
// VONK_BCE=off in the environment they draw them as spaces, as on a
// terminal without.
//
// Goals it reports against: one write() per frame, and at most 1.0 bytes
// per visibly changed cell over the session where the terminal erases in
// the background. Exits 1 when the session cannot be played (a screen
// that does not come, a trace that does not match the bytes), 0 otherwise,
// whether or not the goals are met.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/render.h"
#include "support/ansi_screen.h"

#ifndef VONK_BINARY
#define VONK_BINARY "vonk"
#endif
#ifndef VONK_SAMPLES
#define VONK_SAMPLES "samples"
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr int kQuietMs = 150;  // no output this long: the program waits for a key
constexpr int kScreenSeconds = 20;

// ---- where the bytes go ----

using vonk::test::AnsiScreen;
using Screen = vonk::test::TerminalScreen;
using Token = vonk::test::TerminalToken;

enum Kind { kGlyph, kSgr, kMove, kErase, kMode, kControl, kKinds };
static_assert(kGlyph == static_cast<int>(Token::Kind::glyph) && kControl == static_cast<int>(Token::Kind::control),
              "the kinds in the terminal's order");
const char* const kKindNames[kKinds] = {"glyphs", "SGR (colours)", "cursor moves", "erase (ED/EL)",
                                        "modes, cursor look", "other controls"};

struct Counts {
  std::array<long, kKinds> bytes{};
  long sgr = 0, cup = 0, cha = 0, cuf = 0, otherMoves = 0;
  // CUPs to the row below: to its column 1, and to any column; their bytes.
  long cupNextRowStart = 0, cupNextRowStartBytes = 0, cupRowBelow = 0, cupRowBelowBytes = 0;
  long glyphs = 0, wideGlyphBytes = 0;  // glyphs written; bytes of glyphs of 2 and 3 bytes
  long unknown = 0;                     // sequences or parameters the terminal does not interpret
  // Runs of 8 or more spaces written one after the other in one pen: the
  // bytes they took, and what CSI K (to the row's end) or CSI n X plus a
  // cursor move on would take instead.
  long blankRunBytes = 0, blankRunErased = 0;
  // SGR sequences that set only the foreground right before a space, which
  // shows no foreground: at most what drawing spaces in any foreground
  // would save.
  long fgOnlySgrBeforeBlank = 0;
  std::map<std::string, long> sgrs;  // each SGR sequence, how often
  void add(const Counts& o) {
    blankRunBytes += o.blankRunBytes, blankRunErased += o.blankRunErased;
    fgOnlySgrBeforeBlank += o.fgOnlySgrBeforeBlank;
    for (const auto& [k, v] : o.sgrs) sgrs[k] += v;
    for (int k = 0; k < kKinds; ++k) bytes[k] += o.bytes[k];
    cupNextRowStart += o.cupNextRowStart, cupNextRowStartBytes += o.cupNextRowStartBytes;
    cupRowBelow += o.cupRowBelow, cupRowBelowBytes += o.cupRowBelowBytes;
    sgr += o.sgr, cup += o.cup, cha += o.cha, cuf += o.cuf, otherMoves += o.otherMoves;
    glyphs += o.glyphs, wideGlyphBytes += o.wideGlyphBytes, unknown += o.unknown;
  }
  long total() const {
    long t = 0;
    for (long b : bytes) t += b;
    return t;
  }
};

// Watches a terminal's tokens and counts them into `into`. A run of blanks
// or an SGR before a blank may reach from one frame into the next: it is
// counted where it ends.
class ByteCounter {
 public:
  explicit ByteCounter(AnsiScreen& t) {
    t.observer = [this](const Token& k) { count(k); };
  }
  Counts* into = nullptr;

 private:
  void count(const Token& k) {
    Counts& n = *into;
    const long bytes = static_cast<long>(k.bytes.size());
    n.bytes[static_cast<int>(k.kind)] += bytes;
    n.unknown += k.ignored;
    const bool blank = k.bytes == " ";
    switch (k.kind) {
      case Token::Kind::glyph:
        ++n.glyphs;
        if (bytes > 1) n.wideGlyphBytes += bytes;
        if (blank) {
          ++blankRun_;
          n.fgOnlySgrBeforeBlank += lastFgOnlySgr_;
          // The run reaching column 80 leaves the cursor there, so CSI K alone
          // erases it.
          if (k.column == kColumns) endBlankRun(n, true);
        }
        lastFgOnlySgr_ = 0;
        break;
      case Token::Kind::sgr:
        ++n.sgr;
        ++n.sgrs["CSI " + std::string(k.params) + " m"];
        lastFgOnlySgr_ = !k.numbers.empty() && std::all_of(k.numbers.begin(), k.numbers.end(), [](int v) {
                           return (v >= 30 && v <= 37) || (v >= 90 && v <= 97);
                         }) ? bytes : 0;
        break;
      case Token::Kind::move:
        if (k.final == 'H' || k.final == 'f') {
          ++n.cup;
          if (k.arg(0, 1) == k.row + 1) {
            ++n.cupRowBelow, n.cupRowBelowBytes += bytes;
            if (k.arg(1, 1) == 1) ++n.cupNextRowStart, n.cupNextRowStartBytes += bytes;
          }
        } else if (k.final == 'G') {
          ++n.cha;
        } else if (k.final == 'C') {
          ++n.cuf;
        } else {
          ++n.otherMoves;
        }
        break;
      default:
        if (k.bytes[0] != '\x1b') lastFgOnlySgr_ = 0;  // a control byte
        break;
    }
    if (!blank) endBlankRun(n, false);
  }

  // Elsewhere than at the row's end a run takes CSI n X and CSI n C.
  void endBlankRun(Counts& n, bool atRowEnd) {
    if (blankRun_ >= 8) {
      n.blankRunBytes += blankRun_;
      n.blankRunErased += atRowEnd ? 3 : 2 * (3 + (blankRun_ >= 10 ? 2 : 1));
    }
    blankRun_ = 0;
  }

  long blankRun_ = 0;
  long lastFgOnlySgr_ = 0;  // bytes of the SGR just sent when it set only the foreground
};

bool showsText(const AnsiScreen& t, const std::string& text) {
  for (int r = 1; r <= kRows; ++r)
    if (t.text(r).find(text) != std::string::npos) return true;
  return false;
}

std::string dump(const AnsiScreen& t) {
  std::string s;
  for (int r = 1; r <= kRows; ++r) s += t.text(r) + "\n";
  return s;
}

// ---- the session on a pseudo-terminal ----

struct Frame {
  std::size_t bytes = 0;
  long writes = 0;
  bool whole = false;
  std::size_t start = 0;  // where it begins in the captured bytes
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<Frame> framesOfTrace(const std::string& trace, int& starts, long& keys) {
  std::vector<Frame> frames;
  std::stringstream ss(trace);
  starts = 0;
  keys = 0;
  for (std::string line; std::getline(ss, line);) {
    Frame f;
    char what[16] = {};
    if (line.rfind("start pid", 0) == 0) ++starts;
    else if (line.rfind("key ", 0) == 0) ++keys;
    else if (std::sscanf(line.c_str(), "frame %zu bytes %ld %15s", &f.bytes, &f.writes, what) == 3) {
      f.whole = line.find(" whole") != std::string::npos;
      frames.push_back(f);
    }
  }
  return frames;
}

class Session {
 public:
  Session(const std::string& program, const fs::path& data) : data_(data) {
    winsize ws{};
    ws.ws_row = kRows;
    ws.ws_col = kColumns;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) fail("openpty: " + std::string(std::strerror(errno)));
    child_ = fork();
    if (child_ < 0) fail("fork failed");
    if (child_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, 0), dup2(slave, 1), dup2(slave, 2);
      if (slave > 2) close(slave);
      close(master_);
      if (chdir(data.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("VONK_TRACE", (data / "trace").c_str(), 1);
      setenv("VONK_PRINTER", (data / "PRINTER.TXT").c_str(), 1);
      unsetenv("VONK_HANDOVER");
      unsetenv("VONK_TTY");
      execl(program.c_str(), "vonk", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Session() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  const std::string& bytes() const { return bytes_; }
  const AnsiScreen& live() const { return live_; }

  void send(const std::string& key) {
    if (::write(master_, key.data(), key.size()) != static_cast<ssize_t>(key.size())) fail("cannot send a key");
    ++keysSent_;
  }

  // Reads until `text` is on the screen, the trace has taken every key sent,
  // and the programs have been quiet for a while.
  void waitFor(const std::string& what, const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(kScreenSeconds);
    auto lastByte = Clock::now();
    for (;;) {
      if (readSome(20)) lastByte = Clock::now();
      const bool quiet = Clock::now() - lastByte >= std::chrono::milliseconds(kQuietMs);
      if (quiet && showsText(live_, text) && keysTaken() >= keysSent_) return;
      if (Clock::now() > deadline) fail("no " + what + " within " + std::to_string(kScreenSeconds) + " s");
    }
  }

  // Reads to the end of the output and reaps the launcher.
  int finish() {
    const auto deadline = Clock::now() + std::chrono::seconds(kScreenSeconds);
    int status = 0;
    while (!ended_) {
      readSome(20);
      if (waitpid(child_, &status, WNOHANG) == child_) ended_ = true;
      if (Clock::now() > deadline) fail("the launcher did not end");
    }
    while (readSome(20)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  [[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "vonk_bench_session: %s\n---- the terminal ----\n%s----------------------\n", why.c_str(),
                 dump(live_).c_str());
    if (child_ > 0 && !ended_) kill(child_, SIGKILL);
    std::exit(1);
  }

 private:
  long keysTaken() const {
    int starts = 0;
    long keys = 0;
    framesOfTrace(slurp(data_ / "trace"), starts, keys);
    return keys;
  }
  bool readSome(int timeoutMs) {
    pollfd pfd{master_, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) <= 0) return false;
    char buf[65536];
    ssize_t got = ::read(master_, buf, sizeof buf);
    if (got <= 0) return false;  // EIO once the last program closed the terminal
    std::string chunk(buf, static_cast<std::size_t>(got));
    bytes_ += chunk;
    live_.feed(chunk);
    return true;
  }

  fs::path data_;
  int master_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  long keysSent_ = 0;
  std::string bytes_;
  AnsiScreen live_{AnsiScreen::Mode::tolerant};
};

// ---- what a renderer that knew the screen would have sent ----

// The screen as the program's model holds it, from what the terminal shows.
bool toPage(const Screen& g, vonk::Page& page) {
  static const std::map<std::string, std::uint8_t> codes = [] {
    std::map<std::string, std::uint8_t> m;
    for (int c = 255; c >= 1; --c) m[vonk::kCp437[c]] = static_cast<std::uint8_t>(c);
    return m;
  }();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const vonk::test::TerminalCell& cell = g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      auto it = codes.find(std::string(cell.glyph()));
      if (it == codes.end() || cell.fg < 0 || cell.bg < 0) return false;
      // The colour map is its own inverse: it swaps the red and blue bits.
      auto cga = [](int ansi) { return (ansi & 8) | vonk::ansiFromCga(ansi & 7); };
      page[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = vonk::Cell{
          it->second, static_cast<std::uint8_t>(cga(cell.fg) + (cell.blink ? 16 : 0)),
          static_cast<std::uint8_t>(cga(cell.bg))};
    }
  return true;
}

std::size_t incrementalCost(const vonk::Page& before, const vonk::Page& after, const vonk::DisplayOptions& options) {
  vonk::Renderer r;
  r.setOptions(options);
  std::string out;
  vonk::CursorLook look;
  look.visible = false;
  r.render(before, look, 0, out);
  out.clear();
  r.render(after, look, 0, out);
  return out.size();
}

// ---- the figures ----

struct Step {
  std::string label;
  std::size_t end = 0;  // captured bytes when the screen was there
};

struct Tally {
  long frames = 0, writes = 0, changed = 0, seen = 0, floorBytes = 0;
  std::size_t bytes = 0;
  Counts counts;
};

// A space or a no-break space (code 255) shows no glyph, so no foreground.
// Its blink does show: some terminals (the Linux console, PuTTY) show it
// as a bright background.
bool blankGlyph(std::string_view g) { return g == " " || g == "\xC2\xA0"; }

// The figures compare a cell's glyph, colours and blink.
bool differs(const vonk::test::TerminalCell& a, const vonk::test::TerminalCell& b) {
  return a.glyph() != b.glyph() || a.fg != b.fg || a.bg != b.bg || a.blink != b.blink;
}

bool looksDifferent(const vonk::test::TerminalCell& a, const vonk::test::TerminalCell& b) {
  if (blankGlyph(a.glyph()) && blankGlyph(b.glyph())) return a.bg != b.bg || a.blink != b.blink;
  return differs(a, b);
}

// Cells whose glyph or colours differ between a and b; `seen` counts those
// whose look changes.
long changedCells(const Screen& a, const Screen& b, long& floorBytes, long& seen) {
  long n = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const vonk::test::TerminalCell& x = a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const vonk::test::TerminalCell& y = b[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (differs(x, y)) {
        ++n;
        floorBytes += static_cast<long>(y.glyph().size());
      }
      seen += looksDifferent(x, y) ? 1 : 0;
    }
  return n;
}

double ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

}  // namespace

int main(int argc, char** argv) {
  bool perFrame = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0) perFrame = true;
    else args.push_back(argv[i]);
  }
  if (args.size() != 0 && args.size() != 2) {
    std::fprintf(stderr, "usage: vonk_bench_session [--frames] [VONK_BINARY SAMPLES_FOLDER]\n");
    return 2;
  }
  const std::string program = fs::absolute(args.empty() ? VONK_BINARY : args[0]).string();
  const fs::path samples = args.empty() ? VONK_SAMPLES : args[1];

  char tmpl[] = "/tmp/vonk-session-XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const fs::path data = tmpl;
  for (const auto& e : fs::directory_iterator(samples)) fs::copy_file(e.path(), data / e.path().filename());

  std::vector<Step> steps;
  int exitStatus = 0;
  std::string bytes;
  {
    Session s(program, data);
    auto at = [&](const std::string& label, const std::string& what, const std::string& text) {
      s.waitFor(what, text);
      steps.push_back({label, s.bytes().size()});
    };
    at("start: monitor question", "monitor question", "Type C for COLOR monitor");
    s.send("C");
    at("C: splash, option screen", "option screen", "OPTION SCREEN");
    s.send("1");
    at("1: puzzle maker, status screen", "status screen", "VONK STATUS SCREEN");
    s.send("\x1bOR");  // F3 as xterm sends it
    at("F3: list directory", "list directory", "WORD LIST DIRECTORY");
    s.send("\r");
    at("Enter: the list, grid question", "grid question", "Type 1 for standard box shaped grid.");
    s.send("1");
    at("1: hiding, the finished puzzle", "action menu", "P=PRINT");
    s.send("S");
    at("S: the solution", "action menu after the solution", "P=PRINT");
    s.send("\x1b");
    at("ESC: list directory", "list directory again", "WORD LIST DIRECTORY");
    s.send("\x1b");
    at("ESC: status screen", "status screen again", "VONK STATUS SCREEN");
    s.send("\x1b");
    at("ESC: launcher, option screen", "option screen again", "OPTION SCREEN");
    s.send("X");
    exitStatus = s.finish();
    steps.push_back({"X: farewell, exit", s.bytes().size()});
    if (!showsText(s.live(), "Thank you for using VONK.")) s.fail("no farewell on the normal screen");
    bytes = s.bytes();
  }

  int starts = 0;
  long keys = 0;
  std::vector<Frame> frames = framesOfTrace(slurp(data / "trace"), starts, keys);
  fs::remove_all(data);

  // Each program's first frame is whole and starts with an SGR 0 (CSI 0 m,
  // or CSI 0 ; colours m) and CSI 2 J; between the frames of one program
  // nothing else is written, so the others follow on directly.
  std::size_t pos = 0;
  for (Frame& f : frames) {
    f.start = pos;
    if (f.whole) {
      const std::size_t clear = bytes.find("\x1b[2J", pos);
      f.start = clear == std::string::npos ? clear : bytes.rfind("\x1b[0", clear);
      if (f.start < pos) f.start = std::string::npos;
    }
    if (f.start == std::string::npos || f.start + f.bytes > bytes.size()) {
      std::fprintf(stderr, "vonk_bench_session: the trace's frames do not match the bytes written\n");
      return 1;
    }
    pos = f.start + f.bytes;
  }

  // Replay: frames, and the bytes around them (terminal set-up, hand-over,
  // restore, the farewell).
  AnsiScreen t(AnsiScreen::Mode::tolerant);
  ByteCounter counter(t);
  // The programs erase unless VONK_BCE=off says the terminal does not.
  const char* bceSetting = std::getenv("VONK_BCE");
  const bool erases = !(bceSetting && std::strcmp(bceSetting, "off") == 0);
  vonk::DisplayOptions options;
  options.backgroundErase = erases;
  options.eraseCharacters = erases;
  Tally all, incremental, whole;
  Counts outside;
  std::vector<Tally> perStep(steps.size());
  std::size_t wholeActual = 0, wholeIfKnown = 0;
  int wholeComparable = 0;
  std::size_t fed = 0, stepAt = 0;
  if (perFrame) std::printf("%5s %6s %6s %7s %8s %7s %7s %7s  %s\n", "frame", "bytes", "writes", "changed",
                            "B/cell", "glyphB", "sgrB", "moveB", "");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    counter.into = &outside;
    t.feed(std::string_view(bytes).substr(fed, f.start - fed));
    const Screen before = t.screen();
    Tally one;
    one.frames = 1;
    one.writes = f.writes;
    one.bytes = f.bytes;
    counter.into = &one.counts;
    t.feed(std::string_view(bytes).substr(f.start, f.bytes));
    fed = f.start + f.bytes;
    one.changed = changedCells(before, t.screen(), one.floorBytes, one.seen);
    if (f.whole) {
      vonk::Page a{}, b{};
      if (toPage(before, a) && toPage(t.screen(), b)) {
        wholeActual += f.bytes;
        wholeIfKnown += incrementalCost(a, b, options);
        ++wholeComparable;
      }
    }
    for (Tally* tally : {&all, f.whole ? &whole : &incremental}) {
      tally->frames += 1, tally->writes += one.writes, tally->bytes += one.bytes;
      tally->changed += one.changed, tally->seen += one.seen, tally->floorBytes += one.floorBytes;
      tally->counts.add(one.counts);
    }
    while (stepAt + 1 < steps.size() && f.start >= steps[stepAt].end) ++stepAt;
    Tally& st = perStep[stepAt];
    st.frames += 1, st.writes += one.writes, st.bytes += one.bytes, st.changed += one.changed, st.seen += one.seen;
    if (perFrame)
      std::printf("%5zu %6zu %6ld %7ld %8.2f %7ld %7ld %7ld  %s\n", i + 1, f.bytes, f.writes, one.seen,
                  ratio(static_cast<double>(f.bytes), static_cast<double>(one.seen)), one.counts.bytes[kGlyph],
                  one.counts.bytes[kSgr], one.counts.bytes[kMove], f.whole ? "whole" : "");
  }
  counter.into = &outside;
  t.feed(std::string_view(bytes).substr(fed));

  std::printf("VONK session on a pseudo-terminal (80 x 25, TERM=xterm-256color): %d program starts, %ld keys\n",
              starts, keys);
  std::printf("erasing in the background (bce): %s\n",
              erases ? "on, as terminfo says of xterm-256color" : "off (VONK_BCE=off), as on a terminal without");
  std::printf("\n%-34s %6s %7s %8s %7s\n", "screen the user saw", "frames", "bytes", "visibly", "B/cell");
  for (std::size_t i = 0; i < steps.size(); ++i)
    std::printf("%-34s %6ld %7zu %8ld %7.2f\n", steps[i].label.c_str(), perStep[i].frames, perStep[i].bytes,
                perStep[i].seen, ratio(static_cast<double>(perStep[i].bytes), static_cast<double>(perStep[i].seen)));
  std::printf("(visibly: the changed cells whose look changes)\n");

  std::printf("\n%-22s %7s %7s %8s %7s %10s %7s %7s\n", "frames", "count", "bytes", "changed", "B/cell",
              "glyph floor", "visibly", "B/vis.");
  auto line = [](const char* name, const Tally& x) {
    std::printf("%-22s %7ld %7zu %8ld %7.2f %10.2f %7ld %7.2f\n", name, x.frames, x.bytes, x.changed,
                ratio(static_cast<double>(x.bytes), static_cast<double>(x.changed)),
                ratio(static_cast<double>(x.floorBytes), static_cast<double>(x.changed)), x.seen,
                ratio(static_cast<double>(x.bytes), static_cast<double>(x.seen)));
  };
  line("all", all);
  line("incremental", incremental);
  line("whole (unknown state)", whole);
  std::printf("(changed: glyph or colours differ; glyph floor: the UTF-8 bytes of the changed cells'\n"
              " new glyphs alone, per changed cell; visibly: the changed cells whose glyph, background,\n"
              " blink or glyph's foreground changes, and the bytes per such cell)\n");

  std::printf("\nwhere the frame bytes go      bytes   share\n");
  for (int k = 0; k < kKinds; ++k)
    std::printf("  %-24s %8ld %6.1f%%\n", kKindNames[k], all.counts.bytes[k],
                100.0 * ratio(static_cast<double>(all.counts.bytes[k]), static_cast<double>(all.bytes)));
  std::printf("  glyphs written %ld (on %ld changed cells); glyphs of 2-3 UTF-8 bytes: %ld bytes\n",
              all.counts.glyphs, all.changed, all.counts.wideGlyphBytes);
  std::printf("  SGR sequences %ld; cursor moves: CUP %ld, CHA %ld, CUF %ld, other %ld\n", all.counts.sgr,
              all.counts.cup, all.counts.cha, all.counts.cuf, all.counts.otherMoves);
  std::printf("  CUP to the row below %ld (%ld bytes), of them to its column 1 %ld (%ld bytes)\n",
              all.counts.cupRowBelow, all.counts.cupRowBelowBytes, all.counts.cupNextRowStart,
              all.counts.cupNextRowStartBytes);
  std::vector<std::pair<long, std::string>> top;
  for (const auto& [k, v] : all.counts.sgrs) top.push_back({v, k});
  std::sort(top.rbegin(), top.rend());
  std::printf("  commonest SGR:");
  for (std::size_t i = 0; i < top.size() && i < 6; ++i) std::printf(" %s x%ld;", top[i].second.c_str(), top[i].first);
  std::printf("\n  runs of 8+ spaces in one pen: %ld bytes; as CSI K or CSI n X + CSI n C: %ld bytes\n",
              all.counts.blankRunBytes, all.counts.blankRunErased);
  std::printf("  SGR bytes that set only the foreground just before a space: %ld\n",
              all.counts.fgOnlySgrBeforeBlank);
  if (all.counts.unknown + outside.unknown > 0)
    std::printf("  sequences not interpreted: %ld\n", all.counts.unknown + outside.unknown);
  if (wholeComparable > 0)
    std::printf("  %d whole frames after a known screen: %zu bytes; drawn as changes from that screen: %zu bytes\n",
                wholeComparable, wholeActual, wholeIfKnown);
  std::printf("outside frames (set-up, hand-over, restore, farewell): %ld bytes\n", outside.total());
  std::printf("all bytes the programs wrote: %zu\n", bytes.size());

  long multiWrite = 0;
  for (const Frame& f : frames) multiWrite += f.writes != 1;
  const double perVisible = ratio(static_cast<double>(all.bytes), static_cast<double>(all.seen));
  std::printf("\ngoal: one write() per frame: %ld writes for %ld frames, %ld frames with more than one: %s\n",
              all.writes, all.frames, multiWrite, multiWrite == 0 ? "met" : "MISSED");
  std::printf("bytes per visibly changed cell: %.3f (%zu bytes / %ld cells); incremental frames %.3f, whole %.3f\n",
              perVisible, all.bytes, all.seen,
              ratio(static_cast<double>(incremental.bytes), static_cast<double>(incremental.seen)),
              ratio(static_cast<double>(whole.bytes), static_cast<double>(whole.seen)));
  if (erases)
    std::printf("goal: at most 1.0 bytes per visibly changed cell, erasing in the background: %s\n",
                perVisible <= 1.0 ? "met" : "MISSED");
  else
    std::printf("(the goal of 1.0 holds where the terminal erases in the background; here it draws every blank)\n");
  std::printf("launcher exit status %d\n", exitStatus);
  return exitStatus == 0 ? 0 : 1;
}
