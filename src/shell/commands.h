// The commands of `vonk` from the shell. Each returns the exit status:
// 0 done, 1 a failure named on standard error, 2 a usage error, 3 for
// `vonk make --strict` when a word did not fit.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vonk::shell {

// True when args[1] names a command (or "help"): `vonk` is then not the
// launcher.
bool isCommand(const std::string& word);

// The options of a command (its --help), or nullptr for no such command.
const char* helpOf(std::string_view command);
// vonk --help: every command with what it does.
std::string mainHelp();
// "no command 'WORD'; the commands are make, import, ...".
std::string noSuchCommand(const std::string& word);

// For a newcomer in a folder without lists, when the puzzle maker ends:
// "No word lists here. `vonk samples` copies ..." with its newline; ""
// when the current folder has a list, or there are no samples to copy.
std::string noListsHint();

// args as main() has them, args[0] being the program.
int runCommand(const std::vector<std::string>& args);

}  // namespace vonk::shell
