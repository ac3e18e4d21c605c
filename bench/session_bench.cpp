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
// (each frame's size and write() count), and a small terminal interpreter
// (CUP, CHA, CUF, SGR, ED, EL, ECH, DECTCEM, DECSCUSR, the alternate
// screen, UTF-8) replays them as xterm shows them, erasing in the current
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

// ---- a terminal interpreter for what the renderer sends ----

struct Cell {
  std::string glyph = " ";
  int fg = -1;  // ANSI 0..15, -1 the terminal's default
  int bg = -1;
  bool blink = false;
  friend bool operator==(const Cell&, const Cell&) = default;
};
using Grid = std::array<std::array<Cell, kColumns>, kRows>;

enum Kind { kGlyph, kSgr, kMove, kErase, kMode, kControl, kKinds };
const char* const kKindNames[kKinds] = {"glyphs", "SGR (colours)", "cursor moves", "erase (ED/EL)",
                                        "modes, cursor look", "other controls"};

struct Counts {
  std::array<long, kKinds> bytes{};
  long sgr = 0, cup = 0, cha = 0, cuf = 0, otherMoves = 0;
  // CUPs to the row below: to its column 1, and to any column; their bytes.
  long cupNextRowStart = 0, cupNextRowStartBytes = 0, cupRowBelow = 0, cupRowBelowBytes = 0;
  long glyphs = 0, wideGlyphBytes = 0;  // glyphs written; bytes of glyphs of 2 and 3 bytes
  long unknown = 0;                     // sequences the interpreter does not know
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

class Terminal {
 public:
  Grid& screen() { return alternate_ ? alt_ : normal_; }
  std::string row(int r) {
    std::string s;
    for (const Cell& c : screen()[static_cast<std::size_t>(r)]) s += c.glyph;
    return s;
  }
  bool shows(const std::string& text) {
    for (int r = 0; r < kRows; ++r)
      if (row(r).find(text) != std::string::npos) return true;
    return false;
  }
  std::string dump() {
    std::string s;
    for (int r = 0; r < kRows; ++r) s += row(r) + "\n";
    return s;
  }

  // Feeds bytes, counting them by kind into `counts`. A sequence split
  // between two calls waits for the rest.
  void feed(const std::string& bytes, Counts& counts) {
    pending_ += bytes;
    std::size_t at = 0;
    while (at < pending_.size()) {
      std::size_t used = step(pending_, at, counts);
      if (used == 0) break;  // incomplete
      if (!(used == 1 && pending_[at] == ' ')) endBlankRun(counts);
      if (pending_[at] != '\x1b') lastFgOnlySgr_ = 0;
      at += used;
    }
    pending_.erase(0, at);
  }

 private:
  // One token at `at`; its length, or 0 when it is not complete yet.
  std::size_t step(const std::string& s, std::size_t at, Counts& n) {
    const auto u = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = u(at);
    if (b == 0x1b) {
      if (at + 1 >= s.size()) return 0;
      if (s[at + 1] != '[') {
        // Two-byte escapes (ESC 7, ESC =, ...); ESC ( B and the like take three.
        std::size_t len = std::strchr("()*+", s[at + 1]) ? 3 : 2;
        if (at + len > s.size()) return 0;
        n.bytes[kControl] += static_cast<long>(len);
        ++n.unknown;
        return len;
      }
      std::size_t i = at + 2;
      while (i < s.size() && u(i) >= 0x30 && u(i) <= 0x3f) ++i;  // parameters
      std::size_t inter = i;
      while (i < s.size() && u(i) >= 0x20 && u(i) <= 0x2f) ++i;  // intermediates
      if (i >= s.size()) return 0;
      csi(s.substr(at + 2, inter - at - 2), s.substr(inter, i - inter), s[i], i + 1 - at, n);
      return i + 1 - at;
    }
    if (b < 0x20 || b == 0x7f) {
      n.bytes[kControl] += 1;
      if (b == '\r') column_ = 1;
      else if (b == '\n') row_ = row_ < kRows ? row_ + 1 : row_;
      else if (b == '\b') column_ = column_ > 1 ? column_ - 1 : 1;
      return 1;
    }
    std::size_t len = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
    if (at + len > s.size()) return 0;
    n.bytes[kGlyph] += static_cast<long>(len);
    ++n.glyphs;
    if (len > 1) n.wideGlyphBytes += static_cast<long>(len);
    if (b == ' ') {
      ++blankRun_;
      n.fgOnlySgrBeforeBlank += lastFgOnlySgr_;
    }
    lastFgOnlySgr_ = 0;
    put(s.substr(at, len));
    if (b == ' ' && lastPut_ == kColumns) {
      lastColumnBlank_ = true;
      endBlankRun(n);
    }
    return len;
  }

  void endBlankRun(Counts& n) {
    if (blankRun_ >= 8) {
      n.blankRunBytes += blankRun_;
      // The run reaching column 80 leaves the cursor there, so CSI K alone
      // does it; elsewhere CSI n X and CSI n C.
      n.blankRunErased += lastColumnBlank_ ? 3 : 2 * (3 + (blankRun_ >= 10 ? 2 : 1));
    }
    blankRun_ = 0;
    lastColumnBlank_ = false;
  }

  void put(const std::string& glyph) {
    if (wrapPending_) {
      column_ = 1;
      row_ = row_ < kRows ? row_ + 1 : row_;
      wrapPending_ = false;
    }
    screen()[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
        Cell{glyph, fg_, bg_, blink_};
    lastPut_ = column_;
    if (column_ < kColumns) ++column_;
    else if (autowrap_) wrapPending_ = true;
  }

  // Erased cells are blanks in the current colours, without blink.
  void clear(Grid& g) {
    for (auto& r : g)
      for (Cell& c : r) c = Cell{" ", fg_, bg_, false};
  }
  // ECH and EL: `count` cells from the cursor, which stays.
  void erase(int count) {
    for (int c = column_; c < column_ + count && c <= kColumns; ++c)
      screen()[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(c - 1)] = Cell{" ", fg_, bg_, false};
  }

  void csi(const std::string& params, const std::string& inter, char final, std::size_t len, Counts& n) {
    const bool priv = !params.empty() && params[0] == '?';
    std::vector<int> p;
    {
      std::stringstream ss(priv ? params.substr(1) : params);
      for (std::string item; std::getline(ss, item, ';');) p.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
    }
    const auto arg = [&](std::size_t i, int def) { return i < p.size() && p[i] != 0 ? p[i] : def; };
    const long bytes = static_cast<long>(len);
    wrapPending_ = false;
    if (priv || !inter.empty()) {
      n.bytes[kMode] += bytes;
      if (priv && (final == 'h' || final == 'l')) {
        const bool on = final == 'h';
        for (int m : p) {
          if (m == 7) autowrap_ = on;
          else if (m == 1049 && on != alternate_) {
            alternate_ = on;
            if (on) clear(alt_);
          }
        }
      }
      return;
    }
    switch (final) {
      case 'm':
        n.bytes[kSgr] += bytes, ++n.sgr;
        ++n.sgrs["CSI " + params + " m"];
        lastFgOnlySgr_ = !p.empty() && std::all_of(p.begin(), p.end(), [](int v) {
                           return (v >= 30 && v <= 37) || (v >= 90 && v <= 97);
                         }) ? bytes : 0;
        if (p.empty()) p.push_back(0);
        for (int v : p) {
          if (v == 0) fg_ = -1, bg_ = -1, blink_ = false;
          else if (v >= 30 && v <= 37) fg_ = v - 30;
          else if (v >= 90 && v <= 97) fg_ = v - 90 + 8;
          else if (v >= 40 && v <= 47) bg_ = v - 40;
          else if (v >= 100 && v <= 107) bg_ = v - 100 + 8;
          else if (v == 39) fg_ = -1;
          else if (v == 49) bg_ = -1;
          else if (v == 5) blink_ = true;
          else if (v == 25) blink_ = false;
          else if (v == 1 || v == 22) continue;  // bold: brightness on eight-colour terminals
          else ++n.unknown;
        }
        return;
      case 'H':
      case 'f':
        n.bytes[kMove] += bytes, ++n.cup;
        if (arg(0, 1) == row_ + 1) {
          ++n.cupRowBelow, n.cupRowBelowBytes += bytes;
          if (arg(1, 1) == 1) ++n.cupNextRowStart, n.cupNextRowStartBytes += bytes;
        }
        row_ = std::min(arg(0, 1), kRows), column_ = std::min(arg(1, 1), kColumns);
        return;
      case 'G':
        n.bytes[kMove] += bytes, ++n.cha;
        column_ = std::min(arg(0, 1), kColumns);
        return;
      case 'C':
        n.bytes[kMove] += bytes, ++n.cuf;
        column_ = std::min(column_ + arg(0, 1), kColumns);
        return;
      case 'A': row_ = std::max(row_ - arg(0, 1), 1); break;
      case 'B': row_ = std::min(row_ + arg(0, 1), kRows); break;
      case 'D': column_ = std::max(column_ - arg(0, 1), 1); break;
      case 'd': row_ = std::min(arg(0, 1), kRows); break;
      case 'J':
      case 'K':
      case 'X':
        n.bytes[kErase] += bytes;
        if (final == 'J' && arg(0, 0) == 2) clear(screen());
        else if (final == 'K' && arg(0, 0) == 0) erase(kColumns);
        else if (final == 'X') erase(arg(0, 1));
        else ++n.unknown;
        return;
      default:
        n.bytes[kControl] += bytes;
        ++n.unknown;
        return;
    }
    n.bytes[kMove] += bytes, ++n.otherMoves;
  }

  Grid normal_{}, alt_{};
  bool alternate_ = false, autowrap_ = true, wrapPending_ = false, blink_ = false;
  int row_ = 1, column_ = 1, fg_ = -1, bg_ = -1;
  std::string pending_;
  long blankRun_ = 0;
  bool lastColumnBlank_ = false;
  int lastPut_ = 0;          // column of the cell last written
  long lastFgOnlySgr_ = 0;   // bytes of the SGR just sent when it set only the foreground
};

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
  Terminal& live() { return live_; }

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
      if (quiet && live_.shows(text) && keysTaken() >= keysSent_) return;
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
                 live_.dump().c_str());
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
    Counts ignored;
    live_.feed(chunk, ignored);
    return true;
  }

  fs::path data_;
  int master_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  long keysSent_ = 0;
  std::string bytes_;
  Terminal live_;
};

// ---- what a renderer that knew the screen would have sent ----

// The screen as the program's model holds it, from what the terminal shows.
bool toPage(const Grid& g, vonk::Page& page) {
  static const std::map<std::string, std::uint8_t> codes = [] {
    std::map<std::string, std::uint8_t> m;
    for (int c = 255; c >= 1; --c) m[vonk::kCp437[c]] = static_cast<std::uint8_t>(c);
    return m;
  }();
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      auto it = codes.find(cell.glyph);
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
bool blankGlyph(const std::string& g) { return g == " " || g == "\xC2\xA0"; }

bool looksDifferent(const Cell& a, const Cell& b) {
  if (blankGlyph(a.glyph) && blankGlyph(b.glyph)) return a.bg != b.bg || a.blink != b.blink;
  return a != b;
}

// Cells whose glyph or colours differ between a and b; `seen` counts those
// whose look changes.
long changedCells(const Grid& a, const Grid& b, long& floorBytes, long& seen) {
  long n = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const Cell& x = a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      const Cell& y = b[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (x != y) {
        ++n;
        floorBytes += static_cast<long>(y.glyph.size());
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
    if (!s.live().shows("Thank you for using VONK.")) s.fail("no farewell on the normal screen");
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
  Terminal t;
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
    t.feed(bytes.substr(fed, f.start - fed), outside);
    const Grid before = t.screen();
    Tally one;
    one.frames = 1;
    one.writes = f.writes;
    one.bytes = f.bytes;
    t.feed(bytes.substr(f.start, f.bytes), one.counts);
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
  t.feed(bytes.substr(fed), outside);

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
