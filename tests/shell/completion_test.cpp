// The bash completion of vonk (share/completion/vonk.bash) driven in bash as
// bash drives it, against the built vonk: the commands, the options each
// command's --help names, the values they take, the list names of a data
// path and files; and in a real interactive bash and zsh in tmux.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

const std::string kScript = VONK_COMPLETION;
const std::string kDriver = VONK_COMPLETION_DRIVER;
const std::string kZshScript = VONK_ZSH_COMPLETION;

// A PATH on which "vonk" is the built one.
std::string pathWithVonk() {
  const char* path = std::getenv("PATH");
  return "PATH=" + std::filesystem::path(VONK_BINARY).parent_path().string() + ":" + (path ? path : "/usr/bin:/bin");
}

std::set<std::string> linesOf(const std::string& text) {
  std::set<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.insert(l);
  return out;
}

// What the completion offers for line, the cursor at its end, in folder.
// It writes nothing on the terminal itself.
std::set<std::string> offered(const std::string& line, const std::filesystem::path& folder) {
  const Ran r = runProgram("/bin/bash", {"--norc", "--noprofile", kDriver, kScript, line}, folder, {pathWithVonk()});
  EXPECT_EQ(r.status, 0) << line << ": " << r.err;
  EXPECT_EQ(r.err, "") << line;
  return linesOf(r.out);
}

using Words = std::set<std::string>;

// The options of a help text: every long option its option lines name, and
// the short ones they begin with; with the values written a|b|c after them.
struct HelpOptions {
  std::set<std::string> names;
  std::map<std::string, std::set<std::string>> values;
};
HelpOptions optionsOfHelp(const std::string& help) {
  HelpOptions h;
  static const std::regex kShort(R"(^\s+(-[A-Za-z]),)"), kLong(R"(--[a-z][a-z-]*[a-z])"),
      kValues(R"((--[a-z][a-z-]*[a-z]) ([^ ,]+\|[^ ,]+))");
  std::stringstream s(help);
  for (std::string line; std::getline(s, line);) {
    if (!std::regex_search(line, std::regex(R"(^\s+-)"))) continue;  // not an option line
    std::smatch m;
    if (std::regex_search(line, m, kShort)) h.names.insert(m[1]);
    for (std::sregex_iterator i(line.begin(), line.end(), kLong), e; i != e; ++i) h.names.insert(i->str());
    for (std::sregex_iterator i(line.begin(), line.end(), kValues), e; i != e; ++i) {
      std::stringstream v((*i)[2].str());
      for (std::string value; std::getline(v, value, '|');)
        if (value.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos) h.values[(*i)[1]].insert(value);
    }
  }
  return h;
}

const char* const kCommands[] = {"make", "import", "lists", "show", "samples"};

TEST(Completion, OffersTheCommandsAndEveryOptionTheirHelpNames) {
  TempDir d;
  EXPECT_EQ(offered("vonk ", d.path()), (Words{"make", "import", "lists", "show", "samples", "help"}));
  EXPECT_EQ(offered("vonk s", d.path()), (Words{"show", "samples"}));
  EXPECT_EQ(offered("vonk help ", d.path()), (Words{"make", "import", "lists", "show", "samples"}));
  EXPECT_EQ(offered("vonk help make ", d.path()), Words{});

  const Ran main = runVonk({"--help"}, d.path());
  for (const std::string& option : optionsOfHelp(main.out).names)
    EXPECT_TRUE(offered("vonk -", d.path()).count(option)) << "vonk " << option << " is not completed";
  for (const char* command : kCommands) {
    const Ran help = runVonk({command, "--help"}, d.path());
    ASSERT_EQ(help.status, 0) << command;
    const HelpOptions named = optionsOfHelp(help.out);
    ASSERT_FALSE(named.names.empty()) << command;
    const Words completed = offered(std::string("vonk ") + command + " -", d.path());
    for (const std::string& option : named.names)
      EXPECT_TRUE(completed.count(option)) << "vonk " << command << " " << option << " is in --help, not completed";
    // And no option the program does not know.
    for (const std::string& option : completed) {
      const Ran r = runVonk({command, option}, d.path());
      EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << "completed, but: " << r.err;
    }
    // The values --help writes a|b|c are each completed, and each value
    // completed is taken.
    for (const auto& [option, values] : named.values) {
      const Words given = offered(std::string("vonk ") + command + " " + option + " ", d.path());
      for (const std::string& v : values) EXPECT_TRUE(given.count(v)) << option << " " << v << " is not completed";
      for (const std::string& v : given) {
        const Ran r = runVonk({command, "NOLIST", option, v}, d.path());
        EXPECT_EQ(r.err.find(option + " must be"), std::string::npos) << "completed, but: " << r.err;
      }
    }
  }
}

TEST(Completion, TheReadyShapesAreTheOnesMakeNames) {
  TempDir d;
  const std::string help = runVonk({"make", "--help"}, d.path()).out;
  const std::size_t from = help.find("case (");
  ASSERT_NE(from, std::string::npos) << help;
  const std::string named = help.substr(from + 6, help.find(')', from) - from - 6);
  Words shapes = {"full", "reduced"};
  static const std::regex kName("[a-z]+");
  for (std::sregex_iterator i(named.begin(), named.end(), kName), e; i != e; ++i) shapes.insert(i->str());
  EXPECT_EQ(offered("vonk make X --grid ", d.path()), shapes);
  for (const std::string& shape : shapes) {
    const Ran r = runVonk({"make", "NOLIST", "--grid", shape}, d.path());
    EXPECT_EQ(r.err.find("no such file or shape"), std::string::npos) << r.err;
  }
}

// How the word at the cursor is taken: glued values, box sizes, files and
// folders, and what comes after "--".
TEST(Completion, ValuesGluedOrApartBoxSizesFilesAndFolders) {
  TempDir d;
  d.write("week3.txt", "owl\n");
  d.write("heart.puz", "");
  std::filesystem::create_directory(d.path() / "lists");
  struct Case {
    std::string line;
    Words words;
  };
  const Case cases[] = {
      {"vonk make --format=j", {"json"}},
      {"vonk make --format=", {"page", "puz", "json", "pdf", "svg", "png"}},
      {"vonk make -f p", {"page", "puz", "pdf", "png"}},
      {"vonk make --for", {"--format"}},
      {"vonk make X --paper=l", {"letter"}},
      {"vonk make X --keys-per-page ", {"1", "2", "4"}},
      {"vonk make X --seed ", {}},
      // ROWSxCOLUMNS: the rows first, then the columns of those rows.
      {"vonk make X --grid 2", {"20x", "21x", "22x"}},
      {"vonk make X --grid 22x2", {"22x20", "22x21", "22x22", "22x23"}},
      {"vonk make X --grid he", {"heart", "heart.puz"}},
      {"vonk make X --output w", {"week3.txt"}},
      {"vonk make X --block=w", {"week3.txt"}},
      {"vonk make X -p ", {"lists"}},
      {"vonk import ", {"heart.puz", "lists", "week3.txt"}},
      {"vonk import week3.txt ", {}},
      {"vonk make X ", {}},
      {"vonk make X -- -", {}},
      {"vonk lists --", {"--path", "--help"}},
      {"vonk samples -", {"-p", "--path", "-h", "--help"}},
      {"vonk make --word-file ", {"-", "heart.puz", "lists", "week3.txt"}},
      {"vonk make --word-file week3.txt ", {}},
      {"vonk make --word-file=week3.txt --seed 1 ", {}},
      {"vonk frobnicate -", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(offered(c.line, d.path()), c.words) << c.line;
}

// The list names come from `vonk lists` in the folder the line names with
// --path or -p, or in the current one; in any case, as vonk takes them.
TEST(Completion, ListNamesOfTheDataPathOnTheLine) {
  TempDir d;
  d.write("DIRECTRI.TXT", "OWLS\r\nOTTERS\r\nBATS\r\n");
  std::filesystem::create_directory(d.path() / "LISTS");
  d.write("LISTS/DIRECTRI.TXT", "MOTHS\r\nMICE\r\n");
  std::filesystem::create_directory(d.path() / "EMPTY");
  const Words here = {"OWLS", "OTTERS", "BATS"}, there = {"MOTHS", "MICE"};
  struct Case {
    std::string line;
    Words words;
  };
  const Case cases[] = {
      {"vonk make ", here},
      {"vonk show o", {"OWLS", "OTTERS"}},
      {"vonk show OW", {"OWLS"}},
      {"vonk make --seed 5 -S B", {"BATS"}},
      {"vonk make --path 'C:\\LISTS\\' ", there},
      {"vonk make -p C:\\\\LISTS\\\\ m", there},
      {"vonk show --path=C:\\\\LISTS\\\\ ", there},
      {"vonk make -pC:\\\\LISTS\\\\ MI", {"MICE"}},
      {"vonk make --path LISTS ", there},
      {"vonk show -p ./LISTS/ MO", {"MOTHS"}},
      {"vonk show --path=" + (d.path() / "LISTS").string() + " ", there},
      {"vonk make OWLS --path 'C:\\LISTS\\' ", {}},
      // A folder without a list directory, or none at all: no names, and
      // no message on the terminal.
      {"vonk make -p 'C:\\EMPTY\\' ", {}},
      {"vonk make -p 'C:\\NOWHERE\\' ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(offered(c.line, d.path()), c.words) << c.line;
}

// A shell in tmux on a private socket, in its own folder, with the built
// vonk on PATH; the session goes with it.
class Terminal {
 public:
  Terminal(const std::filesystem::path& folder, const std::string& shell)
      : folder_(folder), socket_("vonk-completion-" + std::to_string(::getpid()) + "-" + std::to_string(serial_++)) {
    started_ = tmux({"new-session", "-d", "-x", "100", "-y", "10", "-s", "c",
                     "env -u TMUX INPUTRC=/dev/null " + pathWithVonk() + " " + shell})
                   .status == 0;
  }
  ~Terminal() { tmux({"kill-server"}); }
  bool started() const { return started_; }
  void keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"send-keys", "-t", "c", "--"};
    args.insert(args.end(), keys.begin(), keys.end());
    tmux(args);
  }
  // The screen's lines come without their trailing blanks.
  std::string screen() { return tmux({"capture-pane", "-p", "-t", "c"}).out; }
  bool waitFor(const std::string& text) {
    for (int i = 0; i < 200 && screen().find(text) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return screen().find(text) != std::string::npos;
  }

 private:
  Ran tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return runProgram("/usr/bin/env", args, folder_, {pathWithVonk()});
  }
  std::filesystem::path folder_;
  std::string socket_;
  bool started_ = false;
  static inline int serial_ = 0;
};

// Tab in a shell: a command, a list name, an option and its glued value.
void tabCompletes(Terminal& t) {
  t.keys({"vonk ma", "Tab"});
  EXPECT_TRUE(t.waitFor("$ vonk make")) << t.screen();
  t.keys({"PL", "Tab"});
  EXPECT_TRUE(t.waitFor("$ vonk make PLANETS")) << t.screen();
  t.keys({"--form", "Tab"});
  EXPECT_TRUE(t.waitFor("$ vonk make PLANETS --format")) << t.screen();
  t.keys({"BSpace", "=js", "Tab", "x"});
  EXPECT_TRUE(t.waitFor("$ vonk make PLANETS --format=json x")) << t.screen();
}

// In an interactive bash on a terminal, as a user has it.
TEST(Completion, TabCompletesInAnInteractiveBash) {
  TempDir d;
  d.write("DIRECTRI.TXT", "PLANETS\r\n");
  Terminal t(d.path(), "PS1='$ ' bash --norc --noprofile");
  ASSERT_TRUE(t.started()) << "tmux cannot start (scripts/install-deps.sh test installs it)";
  ASSERT_TRUE(t.waitFor("$")) << t.screen();
  t.keys({"source '" + kScript + "'; echo loaded", "Enter"});
  ASSERT_TRUE(t.waitFor("loaded")) << t.screen();
  tabCompletes(t);
}

// zsh runs the same script through its bashcompinit: its _vonk, laid out
// as the package installs the two, finds the script and completes alike.
TEST(Completion, TabCompletesInZsh) {
  TempDir d;
  d.write("DIRECTRI.TXT", "PLANETS\r\n");
  const std::filesystem::path share = d.path() / "share";
  std::filesystem::create_directories(share / "bash-completion/completions");
  std::filesystem::create_directories(share / "zsh/vendor-completions");
  std::filesystem::copy_file(kScript, share / "bash-completion/completions/vonk");
  std::filesystem::copy_file(kZshScript, share / "zsh/vendor-completions/_vonk");
  Terminal t(d.path(), "PS1='$ ' zsh -f");
  ASSERT_TRUE(t.started()) << "tmux cannot start (scripts/install-deps.sh test installs it)";
  ASSERT_TRUE(t.waitFor("$")) << t.screen();
  t.keys({"fpath=('" + (share / "zsh/vendor-completions").string() +
              "' $fpath); autoload -U compinit; compinit -u -D; echo loaded",
          "Enter"});
  ASSERT_TRUE(t.waitFor("loaded")) << t.screen();
  tabCompletes(t);
}

}  // namespace
}  // namespace vonk::test
