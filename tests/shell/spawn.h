// Runs the built vonk as a shell would: its own process, a working folder,
// extra environment, and what it wrote to standard output and standard error.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vonk::test {

struct Ran {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// In a forked child: runs program with args (args[0] is not the program),
// never returning; 127 when it cannot be run.
[[noreturn]] inline void execProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> copy = args;
  std::string name = program;
  std::vector<char*> argv{name.data()};
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

// The output goes to files outside the working folder, so that the folder
// holds only what the program itself wrote.
inline Ran runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& folder, const std::vector<std::string>& env = {}) {
  static int serial = 0;
  const std::filesystem::path capture =
      std::filesystem::temp_directory_path() / ("vonk-run-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  const std::string outFile = capture.string() + ".out", errFile = capture.string() + ".err";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    execProgram(program, args);
  }
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  Ran r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.out = slurp(outFile);
  r.err = slurp(errFile);
  std::filesystem::remove(outFile);
  std::filesystem::remove(errFile);
  return r;
}

#ifdef VONK_BINARY
inline Ran runVonk(const std::vector<std::string>& args, const std::filesystem::path& folder,
                   const std::vector<std::string>& env = {}) {
  return runProgram(VONK_BINARY, args, folder, env);
}
#endif

// Every file of a folder with its bytes and permissions: equal snapshots
// mean nothing was written, renamed, added or taken away.
using Snapshot = std::map<std::string, std::pair<std::string, unsigned>>;
inline Snapshot snapshot(const std::filesystem::path& folder) {
  Snapshot s;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const auto rel = std::filesystem::relative(e.path(), folder).string();
    s[rel] = {e.is_regular_file() ? slurp(e.path()) : std::string("<folder>"),
              static_cast<unsigned>(e.status().permissions())};
  }
  return s;
}

}  // namespace vonk::test
