// The shell commands as a Linux user types them: folders as they are
// (absolute, relative, with blanks and small letters) beside the settings'
// data paths, - for standard input and output, progress on the terminal
// for a long run, and the way to the sample lists for a newcomer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "shell/jsonschema.h"
#include "shell/onterminal.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

namespace fs = std::filesystem;

// A fresh folder of its own below the test's, with blanks and small
// letters in its name.
fs::path folderIn(const TempDir& d, const std::string& relative) {
  fs::create_directories(d.path() / relative);
  return d.path() / relative;
}

void putFruit(const fs::path& folder, const std::vector<std::string>& words = {"APPLE", "PEAR", "PLUM"}) {
  std::ofstream(folder / "DIRECTRI.TXT", std::ios::binary) << "FRUIT\r\n";
  std::ofstream(folder / "FRUIT.WHL", std::ios::binary) << listFile(words);
}

// vonk with input on standard input, through a pipe.
Ran withInput(const std::vector<std::string>& args, const fs::path& folder, const std::string& input) {
  int in[2];
  if (::pipe(in) != 0) return {};
  TempDir capture;
  const std::string out = capture.file("out"), err = capture.file("err");
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || ::chdir(folder.c_str()) != 0) ::_exit(126);
    ::dup2(in[0], 0);
    ::close(in[0]);
    ::close(in[1]);
    ::dup2(o, 1);
    ::dup2(e, 2);
    execProgram(VONK_BINARY, args);
  }
  ::close(in[0]);
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(in[1]);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  Ran r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

// Every command takes the same folder in each way a Linux user may type
// it, reads and writes the files in it and nowhere else, and makes of its
// lists what it makes in the folder itself.
TEST(LinuxPaths, EveryCommandTakesTheFolderAsTyped) {
  TempDir d;
  // Beside the folder a folder of the same name in capitals, which a
  // lookup that ignores case could take instead.
  folderIn(d, "WORD LISTS");
  const fs::path folder = folderIn(d, "word lists");
  const std::string forms[] = {folder.string(), folder.string() + "/", "word lists", "./word lists/",
                               "../" + d.path().filename().string() + "/word lists"};
  for (const std::string& path : forms) {
    SCOPED_TRACE(path);
    fs::remove_all(folder);
    fs::create_directory(folder);
    Ran r = runVonk({"samples", "--path", path}, d.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(folder / "FRUIT.WHL"));
    EXPECT_TRUE(fs::exists(folder / "HEART.PUZ"));
    d.write("fish.txt", "cod\nhake\n");
    r = runVonk({"import", "fish.txt", "-p", path}, d.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(folder / "FISH.WHL"), listFile({"COD", "HAKE"}));
    r = runVonk({"lists", "--path", path}, d.path());
    EXPECT_EQ(r.out, "ANIMALS\nCOLOURS\nFISH\nFRUIT\nOCEAN\nPLANETS\n") << r.err;
    r = runVonk({"show", "fish", "--path", path}, d.path());
    EXPECT_EQ(r.out, "COD\nHAKE\n") << r.err;
    r = runVonk({"make", "FISH", "--seed", "7", "--grid", "heart", "--path", path}, d.path());
    const Ran inFolder = runVonk({"make", "FISH", "--seed", "7", "--grid", "heart"}, folder);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, inFolder.out);
    EXPECT_FALSE(r.out.empty());
    EXPECT_TRUE(fs::is_empty(d.path() / "WORD LISTS"));
  }
}

// The data paths of the settings keep working, and a message names a file
// as the user named its folder.
TEST(LinuxPaths, MessagesNameTheFilesAsTheFolderWasGiven) {
  TempDir d;
  const fs::path folder = folderIn(d, "Class 3b/lists");
  std::ofstream(folder / "DIRECTRI.TXT", std::ios::binary) << "GONE\r\nFRUIT\r\n";
  std::ofstream(folder / "FRUIT.WHL", std::ios::binary) << listFile({"APPLE"});
  d.write("a file", "");
  const std::string abs = folder.string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {{"show", "GONE", "-p", abs}, 1, "vonk show: " + abs + "/GONE.WHL: File not found (error 53)\n"},
      {{"make", "GONE", "-p", "Class 3b/lists/"}, 1, "vonk make: Class 3b/lists/GONE.WHL: File not found (error 53)\n"},
      {{"show", "NONE", "-p", "Class 3b/lists"}, 1,
       "vonk show: no list NONE in the list directory Class 3b/lists/DIRECTRI.TXT\n"},
      {{"samples", "-p", abs}, 0, "vonk samples: " + abs + "/FRUIT.WHL is there already; left as it is\n"},
      {{"lists", "-p", abs + "/missing"}, 1, "vonk lists: " + abs + "/missing: No such file or directory\n"},
      {{"import", "a file", "X", "-p", "missing"}, 1, "vonk import: missing: No such file or directory\n"},
      {{"make", "FRUIT", "-p", "a file"}, 1, "vonk make: a file: not a folder\n"},
      // The current folder: the file's name alone.
      {{"show", "NONE"}, 1, "vonk show: no list NONE in the list directory DIRECTRI.TXT\n"},
      // A data path of the settings: in its own notation, a folder's name
      // in any case.
      {{"show", "GONE", "-p", "c:\\class 3b\\LISTS"}, 1, "vonk show: C:\\CLASS 3B\\LISTS\\GONE.WHL: File not found (error 53)\n"},
      {{"show", "NONE", "-p", "q:"}, 1, "vonk show: Q:DIRECTRI.TXT: Disk not ready (error 71)\n"},
  };
  for (const Case& c : cases) {
    const Ran r = runVonk(c.args, d.path());
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(r.status, c.status);
    // samples copies what is not there yet: only its first line is the case's.
    EXPECT_EQ(c.status == 0 ? r.err.substr(0, r.err.find('\n') + 1) : r.err, c.says);
  }
  // A data path of the settings reaches the lists as it always did.
  const Ran r = runVonk({"show", "FRUIT", "-p", "C:\\CLASS 3B\\LISTS\\"}, d.path());
  EXPECT_EQ(r.out, "APPLE\n") << r.err;
}

TEST(StandardStreams, ImportFromAPipeAndMakeToStandardOutput) {
  TempDir d;
  Ran r = withInput({"import", "-", "week3"}, d.path(), "bee\nwasp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.read("WEEK3.WHL"), listFile({"BEE", "WASP"}));
  EXPECT_EQ(d.read("DIRECTRI.TXT"), "WEEK3\r\n");
  // Its faults name standard input, and nothing is written.
  const Snapshot before = snapshot(d.path());
  r = withInput({"import", "-", "WEEK4"}, d.path(), "ant\nant\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vonk import: standard input:2: ANT stands twice, on lines 1 and 2\n");
  r = withInput({"import", "-"}, d.path(), "ant\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("vonk import - NAME"), std::string::npos) << r.err;
  EXPECT_EQ(snapshot(d.path()), before);
  // A file named - is a file.
  d.write("-", "moth\n");
  r = runVonk({"import", "./-", "MOTHS"}, d.path());
  EXPECT_EQ(r.status, 0) << r.err;

  // -o - is standard output, for every format (the PDFs of one date, so
  // that two runs across a second's turn are the same bytes).
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  for (const char* format : {"page", "json", "pdf"}) {
    const Ran plain = runVonk({"make", "WEEK3", "--seed", "9", "-f", format}, d.path());
    const Ran dash = runVonk({"make", "WEEK3", "--seed", "9", "-f", format, "-o", "-"}, d.path());
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_FALSE(dash.out.empty());
    EXPECT_EQ(dash.out, plain.out) << format;
    if (std::string(format) == "json") {
      EXPECT_EQ(schemaFaults({dash.out}), "");
    }
    EXPECT_FALSE(fs::exists(d.path() / "-") && slurp(d.path() / "-") != "moth\n");
  }
  ::unsetenv("SOURCE_DATE_EPOCH");
  // and a PDF is still not written to a terminal.
  std::string shown;
  r = onTerminal({"make", "WEEK3", "--seed", "9", "-f", "pdf", "-o", "-"}, d.path(), shown, {true, true});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(shown.find("a PDF is not written to a terminal"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("%PDF"), std::string::npos);
}

// The progress lines a terminal was sent: the text between carriage
// returns and line ends, blanks at the end dropped.
std::vector<std::string> progressLines(const std::string& shown) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : shown) {
    if (c == '\r' || c == '\n') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      if (line.rfind("made ", 0) == 0) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  return lines;
}

TEST(Progress, ShownOnATerminalForALongRunAndNeverOnAPipeOrWhenQuiet) {
  TempDir d;
  putFruit(d.path());
  const std::vector<std::string> args = {"make", "FRUIT", "--seed", "1", "--count", "40000", "-f", "json", "-o", "/dev/null"};
  std::string shown;
  Ran r = onTerminal(args, d.path(), shown, {false, true, true});
  ASSERT_EQ(r.status, 0) << shown;
  const std::vector<std::string> lines = progressLines(shown);
  ASSERT_GE(lines.size(), 2u) << shown;
  // Counts that grow, each line written over the one before, and the last
  // the whole run on a line of its own (a slow build may show the whole
  // count once before it).
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const int n = std::atoi(lines[i].c_str() + 5);
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 40000);
    EXPECT_EQ(lines[i].substr(lines[i].find(' ', 5)), " of 40000 puzzles");
  }
  EXPECT_EQ(lines.back(), "made 40000 of 40000 puzzles");
  EXPECT_NE(shown.find("\rmade "), std::string::npos);
  const std::size_t last = shown.rfind("made 40000 of 40000 puzzles");
  EXPECT_EQ(shown.find_first_not_of(' ', last + 27), shown.find("\r\n", last)) << "ended with a newline";
  EXPECT_EQ(shown.find_first_not_of("\r\n", shown.find("\r\n", last)), std::string::npos) << "and nothing after it";

  // --quiet, and a short run: nothing.
  for (const std::vector<std::string>& more : {std::vector<std::string>{"--quiet"}, {"-q"}}) {
    std::vector<std::string> quiet = args;
    quiet.insert(quiet.end(), more.begin(), more.end());
    r = onTerminal(quiet, d.path(), shown, {false, true, true});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(shown.find("made "), std::string::npos) << shown;
  }
  r = onTerminal({"make", "FRUIT", "--seed", "1", "--count", "30", "-o", "class.txt"}, d.path(), shown, {false, true});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(shown.find("made "), std::string::npos) << shown;
  // The pages themselves on the terminal are their own sign of life.
  r = onTerminal({"make", "FRUIT", "--seed", "1", "--count", "10000"}, d.path(), shown, {true, true, true});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(progressLines(shown).size(), 0u);

  // Standard error a file: the same run says nothing of its progress.
  r = runVonk(args, d.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err.find("made "), std::string::npos) << r.err;
  // --quiet keeps the seed line, the one record of a run seeded by the clock.
  r = runVonk({"make", "FRUIT", "-q"}, d.path());
  EXPECT_EQ(r.err.rfind("vonk make: seed ", 0), 0u) << r.err;
}

// A PDF is written after all its puzzles are made, and has no count: the
// line shows the seconds it takes.
TEST(Progress, TheWritingOfALongPdfShowsItsSeconds) {
  TempDir d;
  putFruit(d.path());
  std::string shown;
  const Ran r = onTerminal({"make", "FRUIT", "--seed", "1", "--count", "1500", "-f", "pdf", "-o", "class.pdf"},
                           d.path(), shown, {false, true, true});
  ASSERT_EQ(r.status, 0) << shown;
  const std::vector<std::string> lines = progressLines(shown);
  ASSERT_GE(lines.size(), 2u) << shown;
  // (A slow build shows the count of the making first.)
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.rfind("made 1500 of 1500 puzzles, writing the PDF (", 0) == 0;
  })) << shown;
  EXPECT_EQ(lines.back(), "made 1500 of 1500 puzzles");
  EXPECT_EQ(slurp(d.path() / "class.pdf").rfind("%PDF", 0), 0u);
}

TEST(Newcomer, ListsPointsAPersonWithoutListsToTheSamples) {
  TempDir d;
  std::string shown;
  Ran r = onTerminal({"lists"}, d.path(), shown, {false, true});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(shown, "No word lists here. `vonk samples` copies five sample lists into this folder.\r\n");
  folderIn(d, "it's mine");
  r = onTerminal({"lists", "--path", "it's mine"}, d.path(), shown, {false, true});
  EXPECT_EQ(shown,
            "No word lists in it's mine. `vonk samples --path 'it'\\''s mine'` copies five sample lists there.\r\n");
  // Standard error not a terminal: nothing.
  r = runVonk({"lists"}, d.path());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(snapshot(d.path()).size(), 1u);  // the folder alone: nothing was written
  // The lists there: only they.
  putFruit(d.path());
  r = onTerminal({"lists"}, d.path(), shown, {false, true});
  EXPECT_EQ(r.out, "FRUIT\n");
  EXPECT_EQ(shown, "");
}

}  // namespace
}  // namespace vonk::test
