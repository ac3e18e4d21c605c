// The real programs in a real terminal: tmux on a private socket, 80 x 25,
// keys sent as exact bytes, the screen read back with capture-pane. Every
// wait polls with a deadline.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/handover.h"
#include "support/harness.h"

namespace {

using vonk::test::listFile;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool haveTmux() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// One tmux server of our own with one 80 x 25 window running a plain shell
// in a fresh data folder.
class Tmux {
 public:
  Tmux() {
    static int serial = 0;
    socket_ = "vonk-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
    dir_ = fs::temp_directory_path() / socket_;
    fs::create_directories(dir_);
    tmux("new-session -d -x 80 -y 25 -s e2e -c " + quoted(dir_.string()) +
         " 'exec bash --norc --noprofile -i'");
    tmux("set -g status off");
    tmux("set -g remain-on-exit on");
    waitFor([&](const std::vector<std::string>&) { return paneHeight() == 25; });
    command("PS1='" + std::string(kPrompt) + " '; clear");
    waitFor([](const std::vector<std::string>& s) { return s[0] == kPrompt; });
  }
  static constexpr const char* kPrompt = "e2e$";
  ~Tmux() {
    tmux("kill-server");
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string tmux(const std::string& args) const {
    return run("env -u TMUX tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1");
  }
  const fs::path& dir() const { return dir_; }

  // Typed into the shell as text, then Enter.
  void command(const std::string& line) { tmux("send-keys -t e2e -l " + quoted(line) + " \\; send-keys -t e2e Enter"); }
  // Exact bytes, as the terminal would send them.
  void bytes(const std::string& hex) { tmux("send-keys -t e2e -H " + hex); }

  std::vector<std::string> screen(bool colours = false) const {
    std::string text = tmux(std::string("capture-pane -t e2e -p") + (colours ? "e" : ""));
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    lines.resize(25);
    return lines;
  }
  int paneHeight() const { return std::atoi(tmux("display -p -t e2e '#{pane_height}'").c_str()); }
  bool alternateScreen() const { return tmux("display -p -t e2e '#{alternate_on}'").rfind("1", 0) == 0; }
  bool cursorShown() const { return tmux("display -p -t e2e '#{cursor_flag}'").rfind("1", 0) == 0; }

  // Polls the screen until the condition holds; false after 10 seconds.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& cond, bool colours = false) const {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      if (cond(screen(colours))) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool waitForText(const std::string& text) const {
    return waitFor([&](const std::vector<std::string>& s) {
      for (const std::string& l : s)
        if (l.find(text) != std::string::npos) return true;
      return false;
    });
  }
  // Polls until the condition holds; false after 10 seconds.
  static bool eventually(const std::function<bool()>& cond) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      if (cond()) return true;
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  bool waitForFile(const std::string& name, const std::string& bytes) const {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      if (fs::exists(dir_ / name) && slurp(dir_ / name) == bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string dump() const {
    std::string s;
    for (const std::string& l : screen()) s += l + "\n";
    return s;
  }

 private:
  std::string socket_;
  fs::path dir_;
};

bool rowStartsWith(const std::vector<std::string>& s, int row, const std::string& text) {
  return s[static_cast<std::size_t>(row - 1)].rfind(text, 0) == 0;
}

bool optionScreenShown(const std::vector<std::string>& s) {
  return rowStartsWith(s, 3, std::string(24, ' ') + "\xE2\x95\x94") &&
         rowStartsWith(s, 5, std::string(24, ' ') + "\xE2\x95\x91        OPTION SCREEN        \xE2\x95\x91") &&
         s[15].find("1 = Run") != std::string::npos && s[19].find("P = Printer Switch") != std::string::npos;
}

const std::string kQuestion = "Type C for COLOR monitor or M for MONOCHROME.";

// Runs the launcher from the shell with the terminal settings recorded
// before and after it, and its exit status shown.
void launch(Tmux& t, const std::string& program = VONK_BINARY) {
  t.command("stty -g > stty.before; VONK_TRACE=$PWD/trace " + quoted(program) +
            "; echo \"exit=$?\"; stty -g > stty.after");
}

bool terminalRestored(const Tmux& t) {
  if (!t.waitForFile("stty.after", slurp(t.dir() / "stty.before"))) return false;
  return !slurp(t.dir() / "stty.before").empty() && !t.alternateScreen() && t.cursorShown();
}

// Runs the puzzle maker from the shell as the launcher would start it. It
// ends its command line: bash gives up the rest of a line whose job died
// of SIGINT or stopped, so exitStatus() asks for the records afterwards.
void startPuzzleMaker(Tmux& t, const std::string& program = MODULE_BINARY, const std::string& env = "") {
  std::error_code ec;
  fs::remove(t.dir() / "stty.after", ec);
  fs::remove(t.dir() / "trace", ec);
  t.command("clear; stty -g > stty.before; " + env + " VONK_TRACE=$PWD/trace VONK_HANDOVER=" +
            quoted(vonk::encodeHandover(vonk::test::launcherBlock(1))) + " " + quoted(program));
}

// Back at the shell prompt: the exit status shown ("exit=N") and the
// terminal settings recorded.
bool exitStatus(Tmux& t, int status) {
  if (!t.waitFor([&](const auto& s) {
        if (t.alternateScreen()) return false;
        std::size_t last = s.size();
        while (last > 0 && s[last - 1].empty()) --last;
        return last > 1 && s[last - 1] == Tmux::kPrompt;
      }))
    return false;
  t.command("echo \"exit=$?\"; stty -g > stty.after");
  return t.waitForText("exit=" + std::to_string(status));
}

bool mainMenuShown(const std::vector<std::string>& s) {
  return s[0].find("VONK STATUS SCREEN") != std::string::npos && s[22].find("<ESC=EXIT>") != std::string::npos;
}

// The process id of the program that wrote the trace last.
std::string tracedPid(const Tmux& t) {
  std::string pid;
  Tmux::eventually([&] {
    std::string trace = slurp(t.dir() / "trace");
    std::smatch m;
    if (!std::regex_search(trace, m, std::regex("start pid (\\d+)\n(?![\\s\\S]*start pid)"))) return false;
    pid = m[1].str();
    return true;
  });
  return pid;
}

bool traced(const Tmux& t, const std::string& line) {
  return Tmux::eventually([&] { return slurp(t.dir() / "trace").find(line + "\n") != std::string::npos; });
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}


// The screen as it looks, from capture-pane -peN: each cell's glyph and
// background, and the foreground of a glyph (a space shows none), one row
// per line. SGR 0, 30..49, 90..107 and 7 are followed. tmux leaves out the
// erased cells at the end of a row whatever their background, so blanks
// at a row's end are left out too.
std::string looks(const Tmux& t) {
  const std::string text = t.tmux("capture-pane -t e2e -p -e -N");
  std::string out;
  std::string fg = "39", bg = "49", reverse;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t end = text.find('m', i);
      if (end == std::string::npos) break;
      std::stringstream ss(text.substr(i + 2, end - i - 2));
      for (std::string p; std::getline(ss, p, ';');) {
        const int v = p.empty() ? 0 : std::atoi(p.c_str());
        if (v == 0) fg = "39", bg = "49", reverse.clear();
        else if (v == 7) reverse = "r";
        else if ((v >= 30 && v <= 39) || (v >= 90 && v <= 97)) fg = p;
        else if ((v >= 40 && v <= 49) || (v >= 100 && v <= 107)) bg = p;
      }
      i = end + 1;
    } else if (text[i] == '\n') {
      while (out.size() >= 3 && out.back() == ']' && out.find("[ /", out.rfind('[')) == out.rfind('['))
        out.erase(out.rfind('['));
      out += '\n';
      ++i;
    } else {
      std::size_t len = 1;
      while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
      const std::string glyph = text.substr(i, len);
      out += "[" + glyph + (glyph == " " ? "" : "/" + fg) + "/" + bg + reverse + "]";
      i += len;
    }
  }
  return out;
}

// The names in the data folder other than the test's own records.
std::vector<std::string> dataFiles(const Tmux& t) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(t.dir())) {
    std::string n = e.path().filename().string();
    if (n != "trace" && n.rfind("stty.", 0) != 0) names.push_back(n);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(EndToEnd, FirstLaunchPrinterSwitchPuzzleMakerAndExit) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  launch(t);
  ASSERT_TRUE(t.waitFor([](const auto& s) { return rowStartsWith(s, 24, kQuestion); })) << t.dump();

  t.bytes("43");  // C
  // The splash: rows of capital letters from column 5.
  const std::regex letterRow("^    [A-Z]( [A-Z]){34}.*");
  EXPECT_TRUE(t.waitFor([&](const auto& s) { return std::regex_match(s[0], letterRow); })) << t.dump();
  ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
  // White on blue around boxes drawn white on black, in explicit colours.
  auto coloured = t.screen(true);
  EXPECT_EQ(coloured[0].rfind("\x1b[37m\x1b[44m", 0), 0u) << coloured[0];
  EXPECT_NE(coloured[2].find("\x1b[40m\xE2\x95\x94"), std::string::npos) << coloured[2];

  // CTRL+C, CTRL+S and CTRL+Z are keys the option screen ignores: the
  // launcher keeps running and answers the next key.
  t.bytes("03 13 1a");
  t.bytes("50");  // P
  ASSERT_TRUE(t.waitFor([](const auto& s) { return s[4].find(" Printer Switch") != std::string::npos; })) << t.dump();
  t.bytes("32");  // 2
  EXPECT_TRUE(t.waitForFile("PSWITCH.DAT", "2\r\n"));
  ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();

  t.bytes("31");  // 1: the puzzle maker
  ASSERT_TRUE(t.waitForText("VONK STATUS SCREEN")) << t.dump();
  EXPECT_TRUE(t.waitForText("<F1=DIRECTORY>")) << t.dump();
  EXPECT_TRUE(t.waitForText("<ESC=EXIT>")) << t.dump();
  EXPECT_TRUE(t.alternateScreen());

  t.bytes("1b");  // ESC: back to the launcher, straight to the option screen
  ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
  EXPECT_FALSE(rowStartsWith(t.screen(), 24, kQuestion));

  // Keys typed ahead survive the hand-over: 1 and ESC at once start the
  // puzzle maker, which takes the ESC and hands back to the launcher.
  auto starts = [&] {
    std::string trace = slurp(t.dir() / "trace");
    int n = 0;
    for (std::size_t at = 0; (at = trace.find("start pid", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  ASSERT_EQ(starts(), 3);
  t.bytes("31 1b");
  EXPECT_TRUE(t.waitFor([&](const auto& s) { return starts() == 5 && optionScreenShown(s); })) << t.dump();

  t.bytes("58");  // X
  ASSERT_TRUE(t.waitForText("exit=0")) << t.dump();
  auto s = t.screen();
  std::size_t thanks = 0;
  while (thanks < s.size() && s[thanks] != "Thank you for using VONK.") ++thanks;
  ASSERT_LT(thanks + 2, s.size()) << t.dump();
  EXPECT_EQ(thanks, 0u) << "the normal screen is cleared first\n" << t.dump();
  // A folder without lists: the way to the samples, after the last screen.
  EXPECT_EQ(s[thanks + 1], "No word lists here. `vonk samples` copies five sample lists into this folder.") << t.dump();
  EXPECT_EQ(s[thanks + 2], "exit=0");
  const std::string thanksRow = t.screen(true)[thanks];
  EXPECT_EQ(thanksRow.rfind("\x1b[30m\x1b[47mThank you for using VONK.", 0), 0u) << thanksRow;
  EXPECT_TRUE(terminalRestored(t)) << t.dump();
  EXPECT_TRUE(t.waitFor([&](const auto& lines) { return lines[thanks + 3] == Tmux::kPrompt; }))
      << "a shell prompt follows\n" << t.dump();

  // Each frame went to the terminal in one write().
  std::string trace = slurp(t.dir() / "trace");
  std::regex frame("frame (\\d+) bytes (\\d+) writes");
  int frames = 0;
  for (auto it = std::sregex_iterator(trace.begin(), trace.end(), frame); it != std::sregex_iterator(); ++it) {
    ++frames;
    EXPECT_EQ((*it)[2], "1") << (*it)[0];
  }
  EXPECT_GE(frames, 6);
}

// The way to the samples is for a newcomer at the terminal: not said in a
// folder that has a list, nor into a file that standard error goes to.
TEST(EndToEnd, TheSamplesHintOnlyForAPersonInAFolderWithoutLists) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  for (const bool listed : {true, false}) {
    SCOPED_TRACE(listed ? "a list in the folder" : "standard error to a file");
    if (listed) {
      std::ofstream(t.dir() / "DIRECTRI.TXT") << "ZOO\r\n";
      std::ofstream(t.dir() / "ZOO.WHL") << listFile({"LION"});
    } else {
      fs::remove(t.dir() / "DIRECTRI.TXT");
      fs::remove(t.dir() / "ZOO.WHL");
    }
    t.command("clear; " + quoted(VONK_BINARY) + (listed ? "" : " 2>said") + "; echo \"exit=$?\"");
    ASSERT_TRUE(t.waitFor([](const auto& s) { return rowStartsWith(s, 24, kQuestion); })) << t.dump();
    t.bytes("43");  // C
    ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
    t.bytes("58");  // X
    ASSERT_TRUE(t.waitForText("exit=0")) << t.dump();
    EXPECT_EQ(t.dump().find("vonk samples"), std::string::npos) << t.dump();
    if (!listed) {
      EXPECT_EQ(slurp(t.dir() / "said"), "");
    }
  }
}

TEST(EndToEnd, SigtermRestoresTheTerminal) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  launch(t);
  ASSERT_TRUE(t.waitFor([](const auto& s) { return rowStartsWith(s, 24, kQuestion); })) << t.dump();
  std::smatch m;
  std::string trace = slurp(t.dir() / "trace");
  ASSERT_TRUE(std::regex_search(trace, m, std::regex("start pid (\\d+)"))) << trace;
  ASSERT_EQ(std::system(("kill -TERM " + m[1].str()).c_str()), 0);
  ASSERT_TRUE(t.waitForText("exit=143")) << t.dump();
  EXPECT_TRUE(terminalRestored(t)) << t.dump();
}

TEST(EndToEnd, MissingPuzzleMakerIsReportedAndTheTerminalRestored) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  fs::create_directories(t.dir() / "alone");
  const fs::path lone = t.dir() / "alone" / "vonk";
  fs::copy_file(VONK_BINARY, lone);
  launch(t, lone.string());
  ASSERT_TRUE(t.waitFor([](const auto& s) { return rowStartsWith(s, 24, kQuestion); })) << t.dump();
  t.bytes("43");
  ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
  t.bytes("31");
  ASSERT_TRUE(t.waitForText("exit=1")) << t.dump();
  EXPECT_TRUE(t.waitForText("vonk: cannot start " + (t.dir() / "alone" / "module").string())) << t.dump();
  EXPECT_TRUE(terminalRestored(t)) << t.dump();
}

TEST(EndToEnd, SignalsFromOutsideRestoreTheTerminalAndLoseNoSavedList) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  startPuzzleMaker(t);
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
  // F4: a list NUT of one word, saved with S.
  t.bytes("1b 5b 31 34 7e");
  ASSERT_TRUE(t.waitForText("Type a NEW list name")) << t.dump();
  t.bytes("6e 75 74 0d 77 61 6c 6e 75 74 0d 0d 0d");  // nut, walnut, two Enters
  ASSERT_TRUE(t.waitForText("S=SAVE")) << t.dump();
  t.bytes("53");
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
  ASSERT_TRUE(t.waitForFile("NUT.WHL", listFile({"WALNUT"})));
  ASSERT_TRUE(t.waitForFile("DIRECTRI.TXT", "NUT\r\n"));
  const std::vector<std::string> saved = {"DIRECTRI.TXT", "NUT.WHL"};
  ASSERT_EQ(dataFiles(t), saved);
  t.bytes("1b");  // ESC: the hand-over to the launcher, which ends for good with X
  ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
  t.bytes("58");
  ASSERT_TRUE(exitStatus(t, 0)) << t.dump();

  const std::pair<const char*, int> signals[] = {{"TERM", 143}, {"HUP", 129}, {"INT", 130}};
  for (auto [name, status] : signals) {
    SCOPED_TRACE(std::string("SIG") + name);
    startPuzzleMaker(t);
    ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
    // A second list half typed when the signal comes.
    t.bytes("1b 5b 31 34 7e");
    ASSERT_TRUE(t.waitForText("Type a NEW list name")) << t.dump();
    t.bytes("68 61 6c 66 0d 77 6f 72 64");  // half, Enter, word
    ASSERT_TRUE(t.waitForText("1 -> word")) << t.dump();
    const std::string pid = tracedPid(t);
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(std::system(("kill -" + std::string(name) + " " + pid).c_str()), 0);
    ASSERT_TRUE(exitStatus(t, status)) << t.dump();
    EXPECT_TRUE(terminalRestored(t)) << t.dump();
    EXPECT_EQ(slurp(t.dir() / "NUT.WHL"), listFile({"WALNUT"}));
    EXPECT_EQ(slurp(t.dir() / "DIRECTRI.TXT"), "NUT\r\n");
    EXPECT_EQ(dataFiles(t), saved) << "nothing half-written";
  }
}

TEST(EndToEnd, ControlKeysResizeAndSuspendLeaveThePuzzleMakerAsItWas) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  startPuzzleMaker(t);
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
  const std::vector<std::string> before = t.screen(true);

  // CTRL+C, CTRL+S, CTRL+Q and CTRL+Z are keys, which the main menu ignores.
  t.bytes("03 13 11 1a");
  ASSERT_TRUE(traced(t, "key ^Z")) << slurp(t.dir() / "trace");
  for (const char* k : {"key ^C", "key ^S", "key ^Q"}) EXPECT_TRUE(traced(t, k)) << k;
  EXPECT_EQ(joined(t.screen(true)), joined(before));
  EXPECT_TRUE(t.alternateScreen());

  // Too small: the request to enlarge; large again: the screen as it was.
  t.tmux("resize-window -t e2e -x 60 -y 20");
  EXPECT_TRUE(t.waitForText("Please make the terminal at least 80 columns by 25 rows.")) << t.dump();
  EXPECT_TRUE(t.waitFor([](const auto& s) { return s[0].find("STATUS") == std::string::npos; })) << t.dump();
  t.tmux("resize-window -t e2e -x 80 -y 25");
  EXPECT_TRUE(t.waitFor([&](const auto& s) { return joined(s) == joined(before); }, true))
      << joined(t.screen(true)) << "\nwanted\n" << joined(before);

  // Suspended from outside: the shell's terminal as it was; fg brings the
  // screen back whole.
  const std::string pid = tracedPid(t);
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(std::system(("kill -TSTP " + pid).c_str()), 0);
  ASSERT_TRUE(t.waitForText("Stopped")) << t.dump();
  EXPECT_FALSE(t.alternateScreen());
  EXPECT_TRUE(t.cursorShown());
  t.command("stty -g > stty.stopped");
  EXPECT_TRUE(t.waitForFile("stty.stopped", slurp(t.dir() / "stty.before")));
  t.command("fg");
  EXPECT_TRUE(t.waitFor([&](const auto& s) { return joined(s) == joined(before); }, true))
      << joined(t.screen(true)) << "\nwanted\n" << joined(before);
  EXPECT_TRUE(t.alternateScreen());

  // And it still answers keys: F4 asks for a list name.
  t.bytes("1b 5b 31 34 7e");
  EXPECT_TRUE(t.waitForText("Type a NEW list name")) << t.dump();
  ASSERT_EQ(std::system(("kill -TERM " + pid).c_str()), 0);
  ASSERT_TRUE(exitStatus(t, 143)) << t.dump();
  EXPECT_TRUE(terminalRestored(t)) << t.dump();
}

// The first launch on other terminals and settings. The runs go side by
// side, so that their splash pauses overlap.
TEST(EndToEnd, FirstLaunchOnOtherTerminalsAndSettings) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Run {
    const char* settings;
    bool ascii;
    bool eightColours;
    bool noColour = false;
  };
  // tmux erases in the current background whatever its terminfo says:
  // xterm-256color says so (bce), screen does not, VONK_BCE=on overrules.
  const Run runs[] = {
      {"TERM=xterm-256color", false, false}, {"TERM=screen", false, false}, {"LANG=C LC_ALL=C", false, false},
      {"VONK_CHARSET=ascii", true, false},   {"VONK_COLORS=8", false, true}, {"TERM=screen VONK_BCE=on", false, false},
      {"NO_COLOR=1", false, false, true},
  };
  std::vector<std::string> statusScreens;
  std::vector<std::unique_ptr<Tmux>> panes;
  for (const Run& r : runs) {
    panes.push_back(std::make_unique<Tmux>());
    panes.back()->command("export " + std::string(r.settings));
    launch(*panes.back());
  }
  for (auto& t : panes) ASSERT_TRUE(t->waitFor([](const auto& s) { return rowStartsWith(s, 24, kQuestion); })) << t->dump();
  for (auto& t : panes) t->bytes("43");
  for (std::size_t k = 0; k < panes.size(); ++k) {
    const Run& r = runs[k];
    Tmux& t = *panes[k];
    SCOPED_TRACE(r.settings);
    if (r.ascii) {
      ASSERT_TRUE(t.waitFor([](const auto& s) {
        return rowStartsWith(s, 3, std::string(24, ' ') + "+" + std::string(29, '-') + "+") &&
               rowStartsWith(s, 5, std::string(24, ' ') + "|        OPTION SCREEN        |") &&
               rowStartsWith(s, 14, std::string(14, ' ') + "+" + std::string(49, '-') + "+");
      })) << t.dump();
    } else {
      ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
    }
    t.bytes("31");
    ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
    const std::string text = joined(t.screen());
    const std::string colours = joined(t.screen(true));
    if (r.ascii) {
      EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }), 0)
          << text;
    }
    statusScreens.push_back(looks(t));
    // The title shows bright red: SGR 91, or bold red on eight colours.
    const bool bright = std::regex_search(colours, std::regex("\x1b\\[(9|10)[0-7]m"));
    EXPECT_EQ(bright, !r.eightColours && !r.noColour) << colours;
    if (r.noColour) {
      // The terminal's own colours; the legend, black on green, in reverse.
      EXPECT_FALSE(std::regex_search(colours, std::regex("\x1b\\[[0-9;]*(3|4|9|10)[0-9]m"))) << colours;
      EXPECT_NE(colours.find("\x1b[7m"), std::string::npos) << colours;
    }
    if (r.eightColours) {
      EXPECT_NE(colours.find("\x1b[1m\x1b[31mVONK STATUS SCREEN"), std::string::npos) << colours;
    }
    t.bytes("1b");
    ASSERT_TRUE(t.waitForText("OPTION SCREEN")) << t.dump();
    t.bytes("58");
    EXPECT_TRUE(t.waitForText("exit=0")) << t.dump();
    EXPECT_TRUE(terminalRestored(t)) << t.dump();
  }
  // Erased or drawn as spaces, the status screen looks the same.
  EXPECT_EQ(statusScreens[0], statusScreens[1]);
  EXPECT_EQ(statusScreens[5], statusScreens[1]);
}

// Keys as xterm sends them; Home and End also in the form tmux sends.
constexpr const char* kF2 = "1b 5b 31 32 7e";
constexpr const char* kF3 = "1b 5b 31 33 7e";
constexpr const char* kF4 = "1b 5b 31 34 7e";
constexpr const char* kF6 = "1b 5b 31 37 7e";
constexpr const char* kDown = "1b 5b 42";
constexpr const char* kRight = "1b 5b 43";
constexpr const char* kLeft = "1b 5b 44";
constexpr const char* kHomeTmux = "1b 5b 31 7e";
constexpr const char* kEndTmux = "1b 5b 34 7e";
constexpr const char* kHomeXterm = "1b 4f 48";
constexpr const char* kPgUp = "1b 5b 35 7e";
constexpr const char* kPgDn = "1b 5b 36 7e";

// The finished puzzle, with the action menu's bar.
bool actionBarShown(const std::vector<std::string>& s) {
  return s[22] == "P=PRINT     A=ASCII     S=SOLUTION     C=CUSTOMIZE     H=HIDE AGAIN     ESC=EXIT";
}

// From the main menu: F3, the list PETS (the first), a box grid, and the
// finished puzzle.
bool hidePetsInABox(Tmux& t) {
  t.bytes(kF3);
  if (!t.waitFor([](const auto& s) { return rowStartsWith(s, 2, "PETS"); })) return false;
  t.bytes("0d");
  if (!t.waitForText("Type 1 for standard box shaped grid.")) return false;
  t.bytes("31");
  return t.waitFor(actionBarShown);
}

// The bytes of a typed text, for send-keys -H.
std::string typed(const std::string& text) {
  std::string hex;
  char buf[4];
  for (unsigned char c : text) {
    std::snprintf(buf, sizeof buf, "%02x ", c);
    hex += buf;
  }
  return hex;
}

// The character at a screen position counted from 1; a blank past the end
// of a captured line.
char at(const std::vector<std::string>& s, int row, int column) {
  const std::string& l = s[static_cast<std::size_t>(row - 1)];
  return static_cast<std::size_t>(column) <= l.size() ? l[static_cast<std::size_t>(column - 1)] : ' ';
}

// Columns 1 to 79 of a screen row, blanks included.
std::string row79(const std::vector<std::string>& s, int row) {
  std::string l = s[static_cast<std::size_t>(row - 1)];
  l.resize(79, ' ');
  return l;
}

bool cursorAt(const Tmux& t, int row, int column) {
  return Tmux::eventually([&] {
    return t.tmux("display -p -t e2e '#{cursor_y} #{cursor_x}'") ==
           std::to_string(row - 1) + " " + std::to_string(column - 1) + "\n";
  });
}

// The 15 x 15 letters of a reduced grid: screen rows 5 to 19, columns 43,
// 45, ..., 71.
std::vector<std::string> reducedGrid(const std::vector<std::string>& s) {
  std::vector<std::string> g;
  for (int r = 5; r <= 19; ++r) {
    std::string line;
    for (int c = 43; c <= 71; c += 2) line += at(s, r, c);
    g.push_back(line);
  }
  return g;
}

// Marks every place where the word reads in one of the eight directions;
// false when it reads nowhere.
bool findWord(const std::vector<std::string>& g, const std::string& word, std::vector<std::string>& marks) {
  const int n = static_cast<int>(g.size());
  bool found = false;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          if (dr == 0 && dc == 0) continue;
          int k = 0;
          for (; k < static_cast<int>(word.size()); ++k) {
            const int rr = r + k * dr, cc = c + k * dc;
            if (rr < 0 || rr >= n || cc < 0 || cc >= n || g[rr][cc] != word[k]) break;
          }
          if (k < static_cast<int>(word.size())) continue;
          found = true;
          for (k = 0; k < static_cast<int>(word.size()); ++k) marks[r + k * dr][c + k * dc] = '+';
        }
  return found;
}

// A new user's whole session: a list typed and corrected, a reduced grid,
// a puzzle with its solution saved as text, a few strokes in the editor,
// the list deleted again and the program left.
// P, 1, Enter and ESC typed in one burst, as a fast typist does: the page
// is printed and the ESC, typed before the print was over, is thrown away;
// the puzzle stays, and the next key is the action menu's.
TEST(EndToEnd, KeysTypedDuringAShortPrintAreThrownAway) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  std::ofstream(t.dir() / "DIRECTRI.TXT", std::ios::binary) << "PETS\r\n";
  std::ofstream(t.dir() / "PETS.WHL", std::ios::binary) << listFile({"CAT", "DOG", "HAMSTER"});
  startPuzzleMaker(t);
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
  ASSERT_TRUE(hidePetsInABox(t)) << t.dump();
  const std::vector<std::string> puzzle = t.screen();

  t.bytes("50 31 0d 1b");  // P, 1, Enter, ESC at once
  ASSERT_TRUE(Tmux::eventually([&] {
    const std::string page = slurp(t.dir() / "PRINTER.TXT");
    return std::count(page.begin(), page.end(), '\n') == 66;
  })) << slurp(t.dir() / "PRINTER.TXT");
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return actionBarShown(s); })) << t.dump();
  ASSERT_TRUE(traced(t, "typeahead discarded")) << slurp(t.dir() / "trace");
  t.bytes("53");  // S: the solution of the same puzzle
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return actionBarShown(s) && s[1] != puzzle[1]; })) << t.dump();
  EXPECT_NE(t.screen()[1].find('.'), std::string::npos) << "the solution shows dots\n" << t.dump();
  EXPECT_EQ(t.screen()[4].substr(0, 5), puzzle[4].substr(0, 5)) << t.dump();
}

TEST(EndToEnd, WholeSessionFromNewListToExit) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  Tmux t;
  launch(t);
  ASSERT_TRUE(t.waitFor([](const auto& s) { return rowStartsWith(s, 24, kQuestion); })) << t.dump();
  t.bytes("43");  // C
  ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
  t.bytes("31");  // 1
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();

  // F4: the list ZOO, typed in lower case in part, one word too long.
  t.bytes(kF4);
  ASSERT_TRUE(t.waitForText("Type a NEW list name")) << t.dump();
  t.bytes(typed("zoo\r"));
  ASSERT_TRUE(t.waitFor([](const auto& s) { return s[0].find("WORD LIST - ZOO:") != std::string::npos; })) << t.dump();
  const std::vector<std::string> words = {"zebra", "LION", "GIANT PANDA BEARS", "EMU"};
  for (std::size_t k = 0; k < words.size(); ++k) {
    t.bytes(typed(words[k] + "\r"));
    const std::string next = std::string(18, ' ') + " " + std::to_string(k + 2) + " -";
    ASSERT_TRUE(t.waitFor([&](const auto& s) { return rowStartsWith(s, static_cast<int>(k) + 5, next); }))
        << "word " << k + 1 << "\n" << t.dump();
  }
  t.bytes("0d");  // an empty word ends the entry
  ASSERT_TRUE(t.waitForText("Type number of word to change")) << t.dump();
  {
    auto s = t.screen();
    EXPECT_TRUE(rowStartsWith(s, 4, std::string(19, ' ') + "1 -> ZEBRA ")) << t.dump();
    EXPECT_TRUE(rowStartsWith(s, 6, std::string(19, ' ') + "3 -> GIANT PANDA BEA  18 ->")) << t.dump();
  }
  t.bytes(typed("2\r"));
  ASSERT_TRUE(t.waitForText("Type word number 2 -")) << t.dump();
  t.bytes(typed("okapi\r"));
  ASSERT_TRUE(t.waitFor([](const auto& s) {
    return rowStartsWith(s, 5, std::string(19, ' ') + "2 -> OKAPI ") &&
           s[22].find("Type number of word to change") != std::string::npos;
  })) << t.dump();
  t.bytes("0d");
  ASSERT_TRUE(t.waitForText("A=ALPHABETIZE + SAVE")) << t.dump();
  t.bytes("41");  // A
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
  const std::vector<std::string> sorted = {"EMU", "GIANT PANDA BEA", "OKAPI", "ZEBRA"};
  EXPECT_TRUE(t.waitForFile("ZOO.WHL", listFile(sorted))) << slurp(t.dir() / "ZOO.WHL");
  EXPECT_TRUE(t.waitForFile("DIRECTRI.TXT", "ZOO\r\n")) << slurp(t.dir() / "DIRECTRI.TXT");

  // F2: only the grid size changes, to reduced.
  t.bytes(kF2);
  ASSERT_TRUE(t.waitForText("TO SELECT PATH:")) << t.dump();
  t.bytes("0d");
  ASSERT_TRUE(t.waitForText("TO SELECT GRID SIZE:")) << t.dump();
  t.bytes("72");  // r
  ASSERT_TRUE(t.waitForText("TO SELECT WORD LISTING OPTION:")) << t.dump();
  t.bytes("0d");
  ASSERT_TRUE(t.waitForText("TO SELECT WORD DIRECTIONS:")) << t.dump();
  t.bytes("71");  // q
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
  {
    auto s = t.screen();
    EXPECT_EQ(s[8], "GRID SIZE AT: Reduced") << t.dump();
    EXPECT_EQ(s[10], "WORDS: Listed") << t.dump();
    EXPECT_EQ(s[16], std::string(17, ' ') + "Diagonal-in All Directions") << t.dump();
  }

  // F3: ZOO in a box, the first column of the list.
  t.bytes(kF3);
  ASSERT_TRUE(t.waitFor([](const auto& s) {
    return s[21].find("list to HIDE") != std::string::npos && rowStartsWith(s, 2, "ZOO");
  })) << t.dump();
  t.bytes("0d");
  ASSERT_TRUE(t.waitForText("Type 1 for standard box shaped grid.")) << t.dump();
  for (std::size_t k = 0; k < sorted.size(); ++k)
    EXPECT_EQ(t.screen()[k + 4], std::string(22, ' ') + sorted[k]) << t.dump();
  t.bytes("31");
  ASSERT_TRUE(t.waitForText("to hide the first column")) << t.dump();
  t.bytes("31");
  ASSERT_TRUE(t.waitFor(actionBarShown)) << t.dump();
  const std::vector<std::string> puzzle = t.screen();
  EXPECT_EQ(puzzle[1], std::string(20, ' ') + "ZOO") << t.dump();
  for (std::size_t k = 0; k < sorted.size(); ++k)
    EXPECT_EQ(puzzle[k + 4].substr(0, 13 + sorted[k].size()), std::string(13, ' ') + sorted[k]) << t.dump();
  const std::vector<std::string> letters = reducedGrid(puzzle);
  for (const std::string& l : letters)
    EXPECT_TRUE(std::all_of(l.begin(), l.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << t.dump();

  // S: the hidden words among dots, each letter where the puzzle has it.
  t.bytes("53");
  ASSERT_TRUE(t.waitFor([&](const auto& s) {
    const std::string g = joined(reducedGrid(s));
    return actionBarShown(s) && g.find('.') != std::string::npos && g.find(' ') == std::string::npos;
  })) << t.dump();
  const std::vector<std::string> solution = t.screen();
  const std::vector<std::string> shown = reducedGrid(solution);
  std::vector<std::string> marks(15, std::string(15, ' '));
  for (const std::string& w : sorted) {
    std::string hidden;
    for (char c : w)
      if (c != ' ') hidden += c;
    EXPECT_TRUE(findWord(shown, hidden, marks)) << hidden << " is not in the solution\n" << t.dump();
  }
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 15; ++c) {
      const char ch = shown[r][c];
      if (ch == '.') continue;
      EXPECT_EQ(ch, letters[r][c]) << "row " << r + 5 << ", column " << 43 + 2 * c << "\n" << t.dump();
      EXPECT_EQ(marks[r][c], '+') << "a letter of no word at row " << r + 5 << ", column " << 43 + 2 * c << "\n"
                                  << t.dump();
    }

  // A: the screen saved as text, behind the data path C:.
  t.bytes("41");
  ASSERT_TRUE(t.waitFor([](const auto& s) { return s[22] == "Enter filename: C:"; })) << t.dump();
  t.bytes(typed("zoo.puz"));
  ASSERT_TRUE(t.waitFor([](const auto& s) { return s[22] == "Enter filename: C:zoo.puz"; })) << t.dump();
  t.bytes("0d");
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return actionBarShown(s); })) << t.dump();
  ASSERT_TRUE(Tmux::eventually([&] { return fs::exists(t.dir() / "ZOO.PUZ"); }))
      << "saved under an upper-case name";
  {
    std::vector<std::string> lines;
    std::string text = slurp(t.dir() / "ZOO.PUZ");
    for (std::size_t from = 0, crlf; (crlf = text.find("\r\n", from)) != std::string::npos; from = crlf + 2)
      lines.push_back(text.substr(from, crlf - from));
    // All eight directions and a plain word list: 34 lines.
    ASSERT_EQ(lines.size(), 34u) << text;
    EXPECT_EQ(lines[0], std::string(28, ' ') + "*** WORD SEARCH PUZZLE ***");
    for (int row = 1; row <= 22; ++row)
      EXPECT_EQ(lines[static_cast<std::size_t>(row + 2)], row79(solution, row)) << "screen row " << row;
    EXPECT_EQ(lines[33], "        DIAGONALLY IN ALL DIRECTIONS.");
  }

  // C: the editor on the solution. Brush stars, draw on, and a few moves:
  // only the arrow keys draw, and only on blanks. Row 24 holds an arrow
  // glyph of three bytes, so its fields are found by their labels.
  t.bytes("43");
  ASSERT_TRUE(t.waitForText("CTRL + B=BRUSH [ DOTS  ]")) << t.dump();
  ASSERT_TRUE(cursorAt(t, 5, 43)) << t.tmux("display -p -t e2e '#{cursor_y} #{cursor_x}'");
  auto field = [](const std::vector<std::string>& s, int row, int column, std::size_t width) {
    return s[static_cast<std::size_t>(row - 1)].substr(static_cast<std::size_t>(column - 1), width);
  };
  t.bytes("02");  // CTRL+B
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return field(s, 23, 16, 9) == "[ STARS ]"; })) << t.dump();
  t.bytes("04");  // CTRL+D
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return s[23].find(" D=DRAW [ERASE],") != std::string::npos; })) << t.dump();
  t.bytes("04");
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return s[23].find(" D=DRAW [ ON  ],") != std::string::npos; })) << t.dump();
  EXPECT_EQ(field(t.screen(), 23, 16, 9), "[ STARS ]") << t.dump();
  const struct {
    const char* key;
    int row, column;
  } moves[] = {
      {kHomeTmux, 5, 35}, {kEndTmux, 5, 79}, {kPgUp, 1, 79},      {kLeft, 1, 77},
      {kDown, 2, 77},     {kPgDn, 22, 77},   {kHomeXterm, 22, 35}, {kRight, 22, 37},
  };
  for (const auto& m : moves) {
    t.bytes(m.key);
    ASSERT_TRUE(cursorAt(t, m.row, m.column)) << m.key << " to row " << m.row << ", column " << m.column << "\n"
                                              << t.dump();
  }
  {
    auto s = t.screen();
    EXPECT_EQ(at(s, 1, 77), '*') << t.dump();
    EXPECT_EQ(at(s, 2, 77), '*') << t.dump();
    EXPECT_EQ(at(s, 22, 37), '*') << t.dump();
    EXPECT_EQ(at(s, 22, 77), ' ') << "PgDn does not draw\n" << t.dump();
    EXPECT_EQ(at(s, 1, 79), ' ') << "PgUp does not draw\n" << t.dump();
    EXPECT_EQ(reducedGrid(s), shown) << t.dump();
  }
  t.bytes("1b");  // ESC: back to the list choice
  ASSERT_TRUE(t.waitFor([](const auto& s) { return s[21].find("list to HIDE") != std::string::npos; })) << t.dump();
  t.bytes("1b");
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();

  // F6: Enter on ZOO deletes it at once.
  t.bytes(kF6);
  ASSERT_TRUE(t.waitFor([](const auto& s) {
    return s[21].find("list to DELETE") != std::string::npos && rowStartsWith(s, 2, "ZOO");
  })) << t.dump();
  t.bytes("0d");
  ASSERT_TRUE(t.waitFor([](const auto& s) {
    return s[21].find("list to DELETE") != std::string::npos && s[1].empty();
  })) << t.dump();
  EXPECT_FALSE(fs::exists(t.dir() / "ZOO.WHL")) << "the list file is deleted before the directory is shown again";
  EXPECT_TRUE(t.waitForFile("DIRECTRI.TXT", "")) << slurp(t.dir() / "DIRECTRI.TXT");
  t.bytes("1b");
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();

  t.bytes("1b");
  ASSERT_TRUE(t.waitFor(optionScreenShown)) << t.dump();
  t.bytes("58");  // X
  ASSERT_TRUE(t.waitForText("exit=0")) << t.dump();
  EXPECT_TRUE(t.waitForText("Thank you for using VONK.")) << t.dump();
  EXPECT_TRUE(terminalRestored(t)) << t.dump();
  const std::vector<std::string> left = {"DIRECTRI.TXT", "ZOO.PUZ"};
  EXPECT_EQ(dataFiles(t), left);
}

// A PDF printer with the PDF writer's plugin cut short, or a named pipe in
// its place, beside a copy of the puzzle maker: the print is error 68, not
// a crash or a hang, and the puzzle stays; with the plugin whole again the
// retry prints it.
TEST(EndToEnd, UnusablePdfPluginIsPrinterErrorAndThePuzzleStays) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  const std::string plugin = slurp(fs::path(MODULE_BINARY).parent_path() / "libvonk-paper.so");
  ASSERT_GT(plugin.size(), 4096u);
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "a named pipe" : "cut short");
    Tmux t;
    std::ofstream(t.dir() / "DIRECTRI.TXT", std::ios::binary) << "PETS\r\n";
    std::ofstream(t.dir() / "PETS.WHL", std::ios::binary) << listFile({"CAT", "DOG", "HAMSTER"});
    const fs::path bin = t.dir() / "bin";
    fs::create_directories(bin);
    fs::copy_file(MODULE_BINARY, bin / "module");
    if (pipe) ASSERT_EQ(::mkfifo((bin / "libvonk-paper.so").c_str(), 0600), 0);
    else std::ofstream(bin / "libvonk-paper.so", std::ios::binary) << plugin.substr(0, plugin.size() / 2);
    startPuzzleMaker(t, (bin / "module").string(), "VONK_PRINTER=$PWD/out.pdf");
    ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
    ASSERT_TRUE(hidePetsInABox(t)) << t.dump();
    const std::vector<std::string> puzzle = t.screen();

    t.bytes("50 31 0d");  // P, one copy
    ASSERT_TRUE(t.waitFor([](const auto& s) { return s[11].find("ERROR -> 68") != std::string::npos; })) << t.dump();
    EXPECT_FALSE(fs::exists(t.dir() / "out.pdf"));
    // The whole plugin again, put in place as an install does; the key
    // tries the print again.
    std::ofstream(bin / "new.so", std::ios::binary) << plugin;
    fs::rename(bin / "new.so", bin / "libvonk-paper.so");
    t.bytes("0d");
    ASSERT_TRUE(t.waitFor([&](const auto& s) { return s == puzzle; })) << t.dump();
    ASSERT_TRUE(Tmux::eventually([&] { return slurp(t.dir() / "out.pdf").rfind("%PDF-", 0) == 0; }));
  }
}

}  // namespace

// The text of a PDF as pdftotext lays it out, a string per page.
std::vector<std::string> pdfText(const fs::path& pdf) {
  const std::string text = run("pdftotext -layout " + quoted(pdf.string()) + " - 2>/dev/null");
  std::vector<std::string> pages;
  std::stringstream ss(text);
  for (std::string page; std::getline(ss, page, '\f');) pages.push_back(page);
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

// The lines of a text with every blank taken out; empty ones left out.
std::vector<std::string> solidLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) {
    l.erase(std::remove(l.begin(), l.end(), ' '), l.end());
    if (!l.empty()) lines.push_back(l);
  }
  return lines;
}

// The grid of a full-size puzzle screen row by row (rows 1 to 22, columns
// 35 to 79), its letters without the blanks between them.
std::vector<std::string> screenGridRows(const std::vector<std::string>& s) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 22; ++r) {
    std::string row;
    for (int c = 35; c <= 79; c += 2) row += at(s, r, c);
    rows.push_back(row);
  }
  return rows;
}

// A sheet printer: P prints the worksheet of the puzzle on the screen, a
// page a copy, and P in the solution view its answer key, each job a new
// file; the screens stay as they were.
TEST(EndToEnd, SheetPrinterPrintsTheWorksheetAndTheKeyOfThePuzzleOnTheScreen) {
  if (!haveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("pdftotext -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  Tmux t;
  std::ofstream(t.dir() / "DIRECTRI.TXT", std::ios::binary) << "PETS\r\n";
  std::ofstream(t.dir() / "PETS.WHL", std::ios::binary) << listFile({"CAT", "DOG", "HAMSTER"});
  std::ofstream(t.dir() / "PETS.pdf", std::ios::binary) << "mine";
  startPuzzleMaker(t, MODULE_BINARY, "VONK_PRINTER=sheet:$PWD/PETS.pdf VONK_SEED=4242.5");
  ASSERT_TRUE(t.waitFor(mainMenuShown)) << t.dump();
  ASSERT_TRUE(hidePetsInABox(t)) << t.dump();
  const std::vector<std::string> puzzle = t.screen(true);
  const std::vector<std::string> grid = screenGridRows(t.screen());

  t.bytes("50");
  ASSERT_TRUE(t.waitForText("How many copies?")) << t.dump();
  t.bytes("32 0d");  // two copies
  ASSERT_TRUE(Tmux::eventually([&] { return fs::exists(t.dir() / "PETS-2.pdf"); })) << t.dump();
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return s == puzzle; }, true)) << t.dump();
  EXPECT_EQ(slurp(t.dir() / "PETS.pdf"), "mine");
  const std::vector<std::string> pages = pdfText(t.dir() / "PETS-2.pdf");
  ASSERT_EQ(pages.size(), 2u);
  for (const std::string& page : pages) {
    const std::vector<std::string> lines = solidLines(page);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "PETS") << page;
    // Every grid row in order, then the words.
    auto at = lines.begin();
    for (const std::string& row : grid) {
      at = std::find(at, lines.end(), row);
      ASSERT_NE(at, lines.end()) << row << "\n" << page;
    }
    std::string below;
    for (; at != lines.end(); ++at) below += *at + "\n";
    for (const char* word : {"CAT", "DOG", "HAMSTER"})
      EXPECT_NE(below.find(word), std::string::npos) << word << "\n" << page;
    EXPECT_EQ(page.find("Answer key"), std::string::npos);
  }

  t.bytes("53");  // S
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return actionBarShown(s) && screenGridRows(s) != grid; })) << t.dump();
  const std::vector<std::string> solution = t.screen(true);
  t.bytes("50");
  ASSERT_TRUE(t.waitForText("How many copies?")) << t.dump();
  t.bytes("31 0d");
  ASSERT_TRUE(Tmux::eventually([&] { return fs::exists(t.dir() / "PETS-3.pdf"); })) << t.dump();
  ASSERT_TRUE(t.waitFor([&](const auto& s) { return s == solution; }, true)) << t.dump();
  const std::vector<std::string> key = pdfText(t.dir() / "PETS-3.pdf");
  ASSERT_EQ(key.size(), 1u);
  EXPECT_NE(key[0].find("Answer key (seed 4242.5)"), std::string::npos) << key[0];
  EXPECT_EQ(solidLines(key[0])[0], "PETS") << key[0];
}
