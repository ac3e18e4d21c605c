#include "shell/commands.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>

#include "console/cmdline.h"
#include "console/cp437.h"
#include "console/leftovers.h"
#include "lists/lists.h"
#include "lists/order.h"
#include "shell/datafolder.h"
#include "shell/importer.h"
#include "shell/machine.h"
#include "shell/make.h"
#include "shell/options.h"
#include "shell/outfile.h"

namespace vonk::shell {

namespace {

// Joined to the data path with nothing between, so the path must already end in its colon or
// separator: "C:" gives "C:DIRECTRI.TXT".
constexpr const char* kDirectoryFile = "DIRECTRI.TXT";

void say(const std::string& command, const std::string& what) {
  std::cerr << "vonk " << command << ": " << printable(what) << '\n';
}

// A directory that another program kept locked for the whole wait.
std::string busy(const FolderBusy& e) {
  return std::string(e.what()) + " (waited " + std::to_string(folderLockWait() / 1000) +
         " seconds); nothing was written";
}

// The names of the directory of the machine's data path; a path without a
// directory file has none (and is left without one: only saving makes it).
// A directory file that cannot be read is a DosError, never an empty
// directory.
std::vector<std::string> directoryNames(Module& m) {
  std::vector<std::string> names;
  if (!somethingAt(m, m.settings.dataPath + kDirectoryFile)) return names;
  loadDirectory(m);
  for (int k = 1; k <= kDirectoryCapacity && !m.dir.listNames[k].empty(); ++k) names.push_back(m.dir.listNames[k]);
  return names;
}

// Small counts in words, as a sentence has them.
std::string counted(std::size_t n) {
  static const char* const kWords[] = {"no", "one", "two", "three", "four", "five", "six",
                                       "seven", "eight", "nine", "ten", "eleven", "twelve"};
  return n < std::size(kWords) ? kWords[n] : std::to_string(n);
}

// A value as the shell reads it back: quoted when it holds anything but
// letters, digits and . / : _ -.
std::string shellWord(const std::string& value) {
  if (!value.empty() && value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789./:_-") ==
                            std::string::npos)
    return value;
  std::string quoted = "'";
  for (char c : value) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The way to the sample lists for a data folder without lists; "" when
// there are no samples to copy.
std::string samplesHint(const DataFolder& folder) {
  const std::size_t samples = sampleFiles(".WHL").size();
  if (samples == 0) return {};
  const std::string lists = counted(samples) + (samples == 1 ? " sample list" : " sample lists");
  if (folder.typed().empty())
    return "No word lists here. `vonk samples` copies " + lists + " into this folder.\n";
  return "No word lists in " + folder.typed() + ". `vonk samples --path " + shellWord(folder.typed()) + "` copies " +
         lists + " there.\n";
}

int listsCommand(const std::vector<std::string>& args) {
  const ListOptions o = parseLists(args);
  if (o.help) {
    std::cout << kListsHelp;
    return 0;
  }
  try {
    const DataFolder folder(o.path);
    ShellMachine machine;
    folder.mount(machine.files);
    Platform p = machine.platform();
    Module m(p);
    m.settings.dataPath = folder.dataPath();
    try {
      const std::vector<std::string> names = directoryNames(m);
      for (const std::string& name : names) std::cout << cp437ToUtf8(name) << '\n';
      // The way on for a person at the terminal; a script reads nothing.
      if (names.empty() && ::isatty(STDERR_FILENO)) std::cerr << printable(samplesHint(folder));
    } catch (const DosError& e) {
      say("lists", folder.describe(e, m.settings.dataPath + kDirectoryFile));
      return 1;
    }
  } catch (const CommandError& e) {
    say("lists", e.what());
    return 1;
  }
  return 0;  // runCommand checks that the names went out
}

int showCommand(const std::vector<std::string>& args) {
  const ListOptions o = parseShow(args);
  if (o.help) {
    std::cout << kShowHelp;
    return 0;
  }
  ShellMachine machine;
  Platform p = machine.platform();
  Module m(p);
  std::string file;
  try {
    const DataFolder folder(o.path);
    folder.mount(machine.files);
    m.settings.dataPath = folder.dataPath();
    file = findList(m, o.list, folder);
    try {
      readWordList(m, file);
    } catch (const DosError& e) {
      throw CommandError(folder.describe(e, file));
    }
  } catch (const CommandError& e) {
    say("show", e.what());
    return 1;
  }
  for (int k = 1; k <= kListSlots; ++k)
    if (!m.list.wordSlots[k].empty()) std::cout << cp437ToUtf8(m.list.wordSlots[k]) << '\n';
  return 0;  // runCommand checks that the words went out
}

int importCommand(const std::vector<std::string>& args) {
  const ImportOptions o = parseImport(args);
  if (o.help) {
    std::cout << kImportHelp;
    return 0;
  }
  std::optional<DataFolder> folder;
  try {
    folder.emplace(o.path);
  } catch (const CommandError& e) {
    say("import", e.what());
    return 1;
  }
  const bool fromInput = o.file == "-";
  // The file as the messages name it.
  const std::string file = fromInput ? "standard input" : o.file;
  std::string text;
  if (const std::string why = readTextFile(fromInput ? "" : o.file, "a file of words", kLargestWordFile, text);
      !why.empty()) {
    say("import", "cannot read " + file + ": " + why);
    return 1;
  }
  const ImportedWords words = readWordLines(text);
  // Faults and warnings in the order of their lines, as the file is read.
  std::vector<std::pair<ImportFault, bool>> notes;
  for (const ImportFault& f : words.faults) notes.emplace_back(f, true);
  for (const ImportFault& w : words.warnings) notes.emplace_back(w, false);
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first.line < b.first.line; });
  for (const auto& [f, fault] : notes)
    say("import", file + ":" + std::to_string(f.line) + ": " + (fault ? "" : "warning: ") + f.what);
  if (!words.faults.empty()) return 1;
  if (words.words.empty()) {
    say("import", file + " holds no words");
    return 1;
  }
  std::string name = o.name;
  if (name.empty()) {
    const FileListName made = listNameOfFile(o.file);
    name = made.name;
    if (name.empty()) {
      say("import", "no list name can be made of '" + o.file + "'; give one: vonk import FILE NAME");
      return 2;
    }
    // A name that is not the file's whole base name could surprise: say it.
    if (made.shortened)
      say("import", "the list is named " + name + " (from " + std::filesystem::path(o.file).filename().string() + ")");
  }

  ShellMachine machine;
  folder->mount(machine.files);
  Platform p = machine.platform();
  Module m(p);
  m.settings.dataPath = folder->dataPath();
  const std::string listFile = listFileName(m.settings.dataPath, name);
  try {
    // From the question whether the name is free to the new directory in
    // its place, no other program changes the directory.
    DirectoryLock lock(m, m.settings.dataPath);
    const std::vector<std::string> names = directoryNames(m);
    const bool listed = std::find(names.begin(), names.end(), name) != names.end();
    const bool fileThere = m.files.fileExists(listFile);
    if ((listed || fileThere) && !o.replace) {
      say("import", "the list " + name + " exists; --replace replaces it");
      return 1;
    }
    if (!listed && names.size() >= static_cast<std::size_t>(kDirectoryCapacity)) {
      say("import", "the list directory " + folder->shown(m.settings.dataPath + kDirectoryFile) + " is full (152 lists)");
      return 1;
    }
    for (auto& slot : m.list.wordSlots) slot.clear();
    for (std::size_t i = 0; i < words.words.size(); ++i) m.list.wordSlots[i + 1] = words.words[i];
    m.list.listName = name;
    // A new list file is taken back by a signal that ends the import
    // before the directory names it: noted as it gets its name, forgotten
    // as the directory lands.
    if (!listed) m.files.setSaveNotes({.noteIfNew = true, .landsNoted = false});
    writeWordList(m, listFile);
    if (!listed) {
      try {
        m.files.setSaveNotes({.noteIfNew = false, .landsNoted = true});
        addListName(m, name);
        forgetCreatedFile();
      } catch (const DosError&) {
        // The list would stand outside the directory: a new one goes again.
        m.files.discardAll();
        if (!fileThere) m.files.deleteFile(listFile);
        forgetCreatedFile();
        throw;
      }
    }
  } catch (const FolderBusy& e) {
    say("import", busy(e));
    return 1;
  } catch (const DosError& e) {
    say("import", folder->describe(e, listFile));
    return 1;
  }
  return 0;
}

// A sample file copied whole into the data folder as dosName; "" or why
// it could not be.
std::string copySample(Module& m, const std::filesystem::path& sample, const std::string& dosName) {
  std::string bytes;
  if (const std::string why = readTextFile(sample.string(), "a file of words", kLargestWordFile, bytes); !why.empty())
    return "cannot read " + sample.string() + ": " + why;
  try {
    Output out(m.files.hostPath(dosName));
    out.write(bytes);
    out.commit();
  } catch (const OutputError& e) {
    return e.what();
  }
  return {};
}

int samplesCommand(const std::vector<std::string>& args) {
  const ListOptions o = parseSamples(args);
  if (o.help) {
    std::cout << kSamplesHelp;
    return 0;
  }
  const std::vector<std::filesystem::path> samples = sampleFiles(".WHL");
  if (samples.empty()) {
    say("samples", "no sample lists in " + samplesFolder());
    return 1;
  }

  std::optional<DataFolder> folder;
  try {
    folder.emplace(o.path);
  } catch (const CommandError& e) {
    say("samples", e.what());
    return 1;
  }
  ShellMachine machine;
  folder->mount(machine.files);
  Platform p = machine.platform();
  Module m(p);
  m.settings.dataPath = folder->dataPath();
  try {
    DirectoryLock lock(m, m.settings.dataPath);
    for (const auto& sample : samples) {
      const std::string name = asciiUpper(sample.stem().string());
      const std::string dosName = m.settings.dataPath + name + ".WHL";
      if (m.files.fileExists(dosName)) {
        say("samples", folder->shown(dosName) + " is there already; left as it is");
        continue;
      }
      if (const std::string why = copySample(m, sample, dosName); !why.empty()) {
        say("samples", why);
        return 1;
      }
      try {
        addListName(m, name);
      } catch (const DosError&) {
        // Not listed, the new list file would be an orphan that no screen
        // shows: it goes again, and the lists copied before it stay listed.
        m.files.discardAll();
        m.files.discardFile(dosName);
        throw;
      }
      std::cout << name << '\n';
    }
    // The ready shapes go beside the lists, where the puzzle maker's grid
    // type 2 finds them by name. A saved puzzle of the same name that is
    // there is the teacher's: it stays.
    for (const std::filesystem::path& shape : sampleFiles(".PUZ")) {
      const std::string name = asciiUpper(shape.filename().string());
      const std::string dosName = m.settings.dataPath + name;
      if (m.files.fileExists(dosName)) continue;
      if (const std::string why = copySample(m, shape, dosName); !why.empty()) {
        say("samples", why);
        return 1;
      }
    }
  } catch (const FolderBusy& e) {
    say("samples", busy(e));
    return 1;
  } catch (const DosError& e) {
    say("samples", folder->describe(e, m.settings.dataPath + kDirectoryFile));
    return 1;
  }
  return 0;
}

int helpCommand(const std::vector<std::string>& args);

// The commands: what the main help lists, each one's own help, and what
// runs it. Everything that names the commands reads this table.
struct Command {
  const char* name;
  const char* synopsis;  // as the main help lists it
  const char* summary;
  const char* const* help;
  int (*run)(const std::vector<std::string>& args);
};

const Command kCommands[] = {
    {"make", "make LIST", "make puzzles of a saved word list", &kMakeHelp, makeCommand},
    {"import", "import FILE", "make a word list of a text file, one word or phrase a line", &kImportHelp,
     importCommand},
    {"lists", "lists", "show the names in the list directory", &kListsHelp, listsCommand},
    {"show", "show LIST", "show the words of a list", &kShowHelp, showCommand},
    {"samples", "samples", "copy the sample word lists and shapes into the current folder (or --path)", &kSamplesHelp,
     samplesCommand},
    {"help", "help COMMAND", "show the options of a command (as vonk COMMAND --help)", nullptr, helpCommand},
};

const Command* commandNamed(std::string_view name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

int helpCommand(const std::vector<std::string>& args) {
  if (args.size() <= 1) {
    std::cout << mainHelp();
    return 0;
  }
  const char* h = helpOf(args[1]);
  if (!h || args.size() > 2) {
    say("help", noSuchCommand(args[args.size() > 2 ? 2 : 1]));
    return 2;
  }
  std::cout << h;
  return 0;
}

}  // namespace

std::string describe(const DosError& e, const std::string& name) {
  return name + ": " + errorText(e.number()) + " (error " + std::to_string(e.number()) + ")";
}

std::string noListsHint() {
  try {
    const DataFolder folder("");
    ShellMachine machine;
    Platform p = machine.platform();
    Module m(p);
    m.settings.dataPath = folder.dataPath();
    return directoryNames(m).empty() ? samplesHint(folder) : std::string();
  } catch (const std::exception&) {
    return {};  // a folder that cannot be read is no newcomer's
  }
}

bool isCommand(const std::string& word) { return commandNamed(word) != nullptr; }

const char* helpOf(std::string_view command) {
  const Command* c = commandNamed(command);
  return c && c->help ? *c->help : nullptr;
}

std::string mainHelp() {
  std::string text = kMainHelpStart;
  for (const Command& c : kCommands) {
    std::string synopsis = c.synopsis;
    synopsis.resize(std::max<std::size_t>(synopsis.size() + 1, 15), ' ');
    text += "  " + synopsis + c.summary + "\n";
  }
  return text + kMainHelpEnd;
}

std::string noSuchCommand(const std::string& word) {
  std::string names;
  const std::size_t commands = std::size(kCommands) - 1;  // help is not one to name
  for (std::size_t i = 0; i < commands; ++i)
    names += std::string(i == 0 ? "" : i + 1 == commands ? " and " : ", ") + kCommands[i].name;
  return "no command '" + word + "'; the commands are " + names;
}

namespace {

int dispatch(const Command& command, const std::vector<std::string>& rest) {
  try {
    return command.run(rest);
  } catch (const UsageError& e) {
    std::cerr << printable(e.what()) << '\n';
    return 2;
  }
}

}  // namespace

int runCommand(const std::vector<std::string>& args) {
  // No terminal is set up here to install the handlers that take away a
  // half-made save: the commands install them themselves.
  removeLeftoversOnEndingSignals();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  const std::string& command = rest.at(0);
  const Command* named = commandNamed(command);
  if (!named) {
    std::cerr << "vonk: " << printable(noSuchCommand(command)) << '\n';
    return 2;
  }
  const int status = dispatch(*named, rest);
  // A command that failed has said why already; one that did its work has
  // not done it unless its output went out (help, a listing, a puzzle).
  if ((status == 0 || status == 3) && !standardOutputWritten(("vonk " + command).c_str())) return 1;
  return status;
}

}  // namespace vonk::shell
