// The shell commands fed what a careless hand or a hostile file gives them:
// control codes in a list, a damaged printer switch, a file that is not a
// saved puzzle, inputs that never end, files that cannot be read. Each is
// refused with its cause, or made harmless, and nothing is left behind.
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "shell/onterminal.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

using nlohmann::json;

// The code points of UTF-8 text; -1 for a byte that is not UTF-8.
std::vector<long> codePoints(const std::string& s) {
  std::vector<long> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size() + (n == 0 ? 1 : 0)) {
      out.push_back(-1);
      ++i;
      continue;
    }
    long cp = n == 0 ? b : b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n) + 1;
  }
  return out;
}

// A list edited by hand with every control code a list file can carry
// (all but CR, LF and CTRL+Z, which end its lines and the file, and the
// double quote), escape sequences that clear a screen or set a title, and
// the C1 range.
std::vector<std::string> controlWords() {
  std::vector<std::string> words = {"\x1B[2J\x1B[HCAT", "\x1B]0;OWNED\x07" "DOG", std::string("EMU\0X", 5), "\x9B" "1;1HOWL",
                                    "YAK\x7F"};
  std::string c0, c1;
  for (int b = 1; b < 32; ++b)
    if (b != '\r' && b != '\n' && b != 26) c0.push_back(static_cast<char>(b));
  for (int b = 0x80; b <= 0x9F; ++b) c1.push_back(static_cast<char>(b));
  for (std::size_t at = 0; at < c0.size(); at += 10) words.push_back(c0.substr(at, 10));
  for (std::size_t at = 0; at < c1.size(); at += 10) words.push_back(c1.substr(at, 10));
  return words;
}

TEST(Hostile, NoControlCodeOfAListReachesThePage) {
  TempDir d;
  d.write("DIRECTRI.TXT", "EVIL\r\n");
  d.write("EVIL.WHL", listFile(controlWords()));
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, {"--solution"}, {"--words", "scrambled"}, {"--printer", "2"}}) {
    std::vector<std::string> args = {"make", "EVIL", "--seed", "5", "--allow-repeats"};
    args.insert(args.end(), extra.begin(), extra.end());
    const Ran r = runVonk(args, d.path());
    SCOPED_TRACE(::testing::PrintToString(extra));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(r.out.empty());
    for (long cp : codePoints(r.out)) {
      ASSERT_NE(cp, -1) << "not UTF-8";
      const bool allowed = cp == '\r' || cp == '\n' || cp == '\f';
      EXPECT_FALSE(!allowed && (cp < 32 || (cp >= 0x7F && cp <= 0x9F))) << "control code " << cp;
    }
    // The escape of the first word shows as its glyph in the word list.
    if (extra.empty()) {
      EXPECT_NE(r.out.find("\xE2\x86\x90[2J"), std::string::npos);
    }
  }
}

// Whether a message holds a code a terminal would obey: C0 but the line
// end and the tab, DEL, or C1 (as UTF-8 or as a bare byte).
bool obeyed(const std::string& message) {
  for (long cp : codePoints(message))
    if (cp < 0 || (cp < 0x20 && cp != '\n' && cp != '\t') || (cp >= 0x7F && cp <= 0x9F)) return true;
  return false;
}

TEST(Hostile, NoMessageQuotesAControlCodeOfTheCommandLine) {
  TempDir d;
  d.write("DIRECTRI.TXT", "ANIMALS\r\n");
  d.write("ANIMALS.WHL", "\"CAT\"\r\n\"DOG\"\r\n");
  const std::string esc = "\x1B[2J\x1B]0;OWNED\x07";
  const std::string c1 = "\xC2\x9B" "1;1H";
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{esc + "make"}, 2},                                         // no such command
      {{"--" + esc}, 2},                                           // no such option of vonk itself
      {{"make", "ANIMALS", "--paper", esc}, 2},                    // a value quoted back
      {{"make", "ANIMALS", "--format", c1}, 2},
      {{"make", "ANIMALS", "--title", "Week " + esc, "-f", "pdf"}, 2},
      {{"make", "ANIMALS", "--instructions", c1, "-f", "pdf"}, 2},
      {{"make", esc}, 2},                                          // a list name
      {{"make", "--word-file", "gone" + esc}, 1},                  // a file that is not there
      {{"import", "gone" + c1, "NEW"}, 1},
      {{"lists", "--path", "/gone/" + esc}, 1},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Ran r = runVonk(c.args, d.path());
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(obeyed(r.err)) << r.err;
  }
  // What is quoted stays readable: ESC as ^[, a C1 code by its number.
  EXPECT_NE(runVonk({"make", "ANIMALS", "--paper", esc}, d.path()).err.find("'^[[2J^[]0;OWNED^G'"), std::string::npos);
  EXPECT_NE(runVonk({"make", "ANIMALS", "--format", c1}, d.path()).err.find("<U+009B>1;1H"), std::string::npos);
}

TEST(Hostile, APngPictureIsNotWrittenToATerminal) {
  TempDir d;
  d.write("DIRECTRI.TXT", "CALM\r\n");
  d.write("CALM.WHL", listFile({"SEA", "SUN", "SAND"}));
  std::string shown;
  const Ran png = onTerminal({"make", "CALM", "--seed", "5", "--format", "png"}, d.path(), shown);
  EXPECT_EQ(png.status, 1);
  EXPECT_NE(png.err.find("a PNG picture is not written to a terminal"), std::string::npos) << png.err;
  EXPECT_EQ(shown, "");
}

TEST(Hostile, TheSavedFilesBytesAreNotWrittenToATerminal) {
  TempDir d;
  d.write("DIRECTRI.TXT", "EVIL\r\n");
  d.write("EVIL.WHL", listFile(controlWords()));
  std::string shown;
  const Ran puz = onTerminal({"make", "EVIL", "--seed", "5", "--format", "puz"}, d.path(), shown);
  EXPECT_EQ(puz.status, 1);
  EXPECT_NE(puz.err.find("not written to a terminal"), std::string::npos) << puz.err;
  EXPECT_EQ(shown, "");
  // The page, which is safe there, is.
  const Ran page = onTerminal({"make", "EVIL", "--seed", "5"}, d.path(), shown);
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_NE(shown.find("WORD SEARCH PUZZLE"), std::string::npos);
  EXPECT_EQ(shown.find('\x1B'), std::string::npos);
}

std::size_t lineCount(const std::string& s) {
  std::size_t n = 0;
  for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2)) ++n;
  return n;
}

TEST(Hostile, APrinterSwitchThatIsNot2IsTheContinuousFeedPage) {
  TempDir d;
  d.write("DIRECTRI.TXT", "ANIMALS\r\n");
  d.write("ANIMALS.WHL", listFile({"CAT", "DOG", "EMU"}));
  for (const std::string& held : {std::string("9\r\n"), std::string("\0\0\r\n", 4), std::string("0\r\n"),
                                  std::string("2\r\n")}) {
    d.write("PSWITCH.DAT", held);
    const Ran r = runVonk({"make", "ANIMALS", "--seed", "1"}, d.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lineCount(r.out), held == "2\r\n" ? 60u : 66u) << ::testing::PrintToString(held);
  }
}

TEST(Hostile, AGridFileWithoutACellIsRefused) {
  TempDir d;
  d.write("DIRECTRI.TXT", "ANIMALS\r\n");
  d.write("ANIMALS.WHL", listFile({"CAT", "DOG", "EMU"}));
  const Snapshot before = snapshot(d.path());
  for (const char* format : {"page", "json", "pdf"}) {
    const Ran r = runVonk({"make", "ANIMALS", "--grid", "ANIMALS.WHL", "--format", format, "-o", "out"}, d.path());
    EXPECT_EQ(r.status, 1) << format;
    EXPECT_NE(r.err.find("ANIMALS.WHL has no cell"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(snapshot(d.path()), before) << format;
  }
}

TEST(Hostile, InputsThatNeverEndOrCannotBeReadAreRefusedWithTheirCause) {
  TempDir d;
  // A device that never ends, made here (as root), and a huge one-line file.
  // (Only where devices may be made: as root, and not in every container.)
  if (::mknod(d.file("zero").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0) {
    const Ran r = runVonk({"import", "zero", "Z"}, d.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("larger than a file of words can be"), std::string::npos) << r.err.substr(0, 200);
    std::filesystem::remove(d.file("zero"));
  }
  d.write("huge.txt", std::string(3 << 20, 'A') + "\n");
  Ran r = runVonk({"import", "huge.txt"}, d.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_LT(r.err.size(), 200u) << r.err.substr(0, 200);
  d.write("long.txt", std::string(5000, 'B') + "\n");
  r = runVonk({"import", "long.txt"}, d.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("has 5000 characters"), std::string::npos) << r.err.substr(0, 200);
  EXPECT_LT(r.err.size(), 200u) << r.err.substr(0, 200);
  EXPECT_TRUE(std::filesystem::is_empty(d.path()) ||
              (std::filesystem::exists(d.file("huge.txt")) && !std::filesystem::exists(d.file("DIRECTRI.TXT"))));

  // A folder where the directory file belongs is its error, not an empty
  // directory.
  TempDir f;
  std::filesystem::create_directory(f.file("DIRECTRI.TXT"));
  f.write("W.txt", "CAT\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"lists"}, {"show", "X"}, {"make", "X"},
                                               {"import", "W.txt"}}) {
    const Ran ran = runVonk(args, f.path());
    EXPECT_EQ(ran.status, 1) << args[0];
    EXPECT_NE(ran.err.find(": Path/File access error (error 75)"), std::string::npos)
        << args[0] << ": " << ran.err;
  }
}

// vonk run as another user (root reads every file, whatever its mode):
// its exit status and what it wrote to standard error.
Ran runAs(const passwd& user, const std::vector<std::string>& args, const std::filesystem::path& folder) {
  TempDir capture;
  ::chmod(capture.path().c_str(), 0777);
  const std::string err = capture.file("err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0 || ::chdir(folder.c_str()) != 0) ::_exit(125);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = ::open("/dev/null", O_RDWR);
    if (e < 0 || none < 0) ::_exit(125);
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(e, 2);
    execProgram(VONK_BINARY, args);
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  Ran r;
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  r.err = slurp(err);
  return r;
}

// Files that cannot be read are "Permission denied", as the puzzle maker
// says, never a missing file or an empty directory.
TEST(Hostile, FilesThatCannotBeReadArePermissionDenied) {
  const passwd* nobody = ::getpwnam("nobody");
  if (::geteuid() != 0 || nobody == nullptr) GTEST_SKIP() << "needs root, to run vonk as nobody";
  TempDir d;
  ::chmod(d.path().c_str(), 0755);
  d.write("DIRECTRI.TXT", "ANIMALS\r\nSHUT\r\n");
  d.write("ANIMALS.WHL", listFile({"CAT"}));
  d.write("SHUT.WHL", listFile({"DOG"}));
  ::chmod(d.file("SHUT.WHL").c_str(), 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"show", "SHUT"}, {"make", "SHUT"}}) {
    const Ran r = runAs(*nobody, args, d.path());
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("SHUT.WHL: Permission denied (error 70)"), std::string::npos) << r.err;
  }
  ::chmod(d.file("SHUT.WHL").c_str(), 0644);
  ::chmod(d.file("DIRECTRI.TXT").c_str(), 0);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"lists"}, {"show", "SHUT"}}) {
    const Ran r = runAs(*nobody, args, d.path());
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("DIRECTRI.TXT: Permission denied (error 70)"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace vonk::test
