#include "shell/make.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <optional>

#include "console/cp437.h"
#include "core/handover.h"
#include "core/savedpuzzle.h"
#include "engine/engine.h"
#include "flows/makepuzzle.h"
#include "grids/grids.h"
#include "lists/lists.h"
#include "lists/order.h"
#include "output/output.h"
#include "paper/lazy.h"
#include "puzzle/puzzle.h"
#include "settings/dialogue.h"
#include "shell/machine.h"
#include "shell/outfile.h"
#include "shell/puzzlejson.h"

namespace vonk::shell {

namespace {

void say(const std::string& what) { std::cerr << "vonk make: " << what << '\n'; }

// A saved puzzle's shape as the grid-file loader reads it, from a file
// named as the shell names it: its folder is drive C of a machine of its
// own, so that the file is found and read as any grid file is.
PuzzleGrid shapeOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  const std::string base = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  ShellMachine machine;
  machine.files.setDrive('C', folder);
  Platform p = machine.platform();
  Module m(p);
  m.grid.useFullGeometry();
  m.run.gridFileState = 1;
  m.gridFiles.gridFileName = "C:" + utf8ToCp437(base);
  try {
    loadGridFile(m);
  } catch (const DosError& e) {
    throw CommandError("the grid file " + hostPath + ": " + errorText(e.number()) + " (error " +
                       std::to_string(e.number()) + ")");
  }
  // A file that is not a saved puzzle reads as a shape without a cell: no
  // puzzle can be made of it.
  bool open = false;
  for (int r = 1; r <= m.grid.gridRows && !open; ++r)
    for (int c = 2; c <= m.grid.gridLastColumn && !open; c += 2) open = m.grid.letter(r, c) == kOpenCell;
  if (!open) throw CommandError("the grid file " + hostPath + " has no cell for a letter: it is not a saved puzzle");
  return m.grid;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// One grid layer as rows of characters, a character a cell.
std::vector<std::string> rowsOf(const PuzzleGrid& g, const PuzzleGrid::Layer& layer) {
  std::vector<std::string> rows;
  for (int r = 1; r <= g.gridRows; ++r) {
    std::string row;
    for (int c = 2; c <= g.gridLastColumn; c += 2) {
      const int code = layer[r][c];
      row.push_back(code == 0 ? ' ' : static_cast<char>(code));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

struct Maker {
  const MakeOptions& o;
  ShellMachine machine;
  Platform platform = machine.platform();
  Module m{platform};
  std::vector<std::string> items;  // the entries the puzzle takes
  PuzzleGrid shape;
  bool shaped = false;
  int printerType = 1;

  explicit Maker(const MakeOptions& options) : o(options) {
    // The colour monitor's block as the launcher hands it over; colours do
    // not reach the page, but the screen is drawn as the puzzle maker's.
    m.block.monitorType = 1;
    setMonitorColors(m.block);
    m.block.blankLine = std::string(80, ' ');
    m.colors = colorSchemeFor(1);
    m.settings.dataPath = dataPathOf(o.path);
    useGridSize(m, o.grid == GridKind::Reduced);
    useListing(m.settings, o.listingOption);
    m.settings.blankMark = o.blankMark;
    useDirections(m.settings, o.directionCount == 2 ? 1 : o.directionCount == 4 ? 2 : 3);
    m.settings.noRepeats = !o.allowRepeats;
  }

  // Everything is read before anything is written: the list, the shape and
  // the printer switch. Throws CommandError.
  void prepare() {
    const std::string file = findList(m, o.list);
    m.run.listFileName = file;
    m.run.columnChoice = o.grid == GridKind::Reduced && o.half == 2 ? "2" : "";
    try {
      const bool reduced = o.grid == GridKind::Reduced;
      items = readListItems(m, file, reduced ? 15 : kListSlots, o.half == 2 ? 15 : 0);
      // A hand-edited item longer than a list word is hidden and printed as
      // the list shows it, cut to a word's length.
      for (std::string& item : items) item = shownWord(item);
    } catch (const DosError& e) {
      throw CommandError(describe(e, file));
    }
    if (o.grid == GridKind::Shape) {
      shape = shapeOf(o.shapeFile);
      shaped = true;
    }
    printerType = o.printerType != 0 ? o.printerType : readPrinterSwitch(m.files);
    m.block.printerType = printerType;
  }

  // The puzzle of one seed, hidden and filled as the puzzle maker does it
  // when its clock reads the seed.
  void hide(const Seed& seed) {
    machine.clock.set(seed.seconds());
    const std::string listFile = m.run.listFileName;
    const int chosen = m.run.chosenListIndex;
    const std::string column = m.run.columnChoice;
    m.run = HidingRun{};
    m.run.listFileName = listFile;
    m.run.chosenListIndex = chosen;
    m.run.columnChoice = column;
    if (shaped) {
      m.grid = shape;
    } else {
      m.grid.clearGrid();
    }
    hidePuzzle(m);
  }

  std::vector<std::string> pageLines() const {
    if (o.format == Format::Page) {
      std::vector<std::string> lines;
      // The page as a printer file receives it: UTF-8, each control code of
      // a hand-edited list as its glyph, so that nothing reaches a terminal
      // that could work on it.
      for (const PrintedLine& l : printedPage(m.con, printerType, m.settings.directionChoice, m.run.scrambledListShown == 4))
        lines.push_back(cp437ToUtf8(l.text));
      return lines;
    }
    return savedpuzzle::lines(m.con, m.settings.directionChoice, m.run.scrambledListShown == 4);
  }

  // The puzzle as a worksheet: the list's name, the grid, the hidden words
  // as the list form shows them (a word that did not fit is not listed, as
  // the printed page leaves it out: pupils would look for it in vain; the
  // key names it), where each hidden word lies (for the key), and a footer
  // with the seed and the directions.
  paper::Worksheet worksheet(const Seed& seed) {
    // The reading directions 1 to 8 as steps: right, down, left, up,
    // down-right, down-left, up-left, up-right.
    static constexpr int kRowStep[9] = {0, 0, 1, 0, -1, 1, 1, -1, -1};
    static constexpr int kColumnStep[9] = {0, 1, 0, -1, 0, 1, -1, -1, 1};
    static constexpr const char* kDirections[9] = {"", "", "across and down", "", "across and down, forwards and backwards",
                                                   "", "", "", "in all eight directions"};
    paper::Worksheet w;
    w.title = o.list;
    w.rows = rowsOf(m.grid, m.grid.letterGrid);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string& entry = items[i];
      if (entry.empty()) continue;
      if (m.run.skippedWords[i] == 1) w.notInGrid.push_back(entry);
      else w.words.push_back(entryInForm(m, m.settings.listingOption, entry));
    }
    for (const HiddenWord& h : m.run.hiddenWords) {
      const int length = static_cast<int>(h.letters.size());
      const Position first = firstLetter(h.at, length);
      if (first.direction < 1 || first.direction > 8) continue;
      w.placements.push_back({first.row - 1, first.column / 2 - 1, kRowStep[first.direction],
                              kColumnStep[first.direction], length});
    }
    w.footer = "seed " + seed.text() + "  \xFA  words run " + kDirections[o.directionCount];
    return w;
  }

  PuzzleRecord record(const Seed& seed) {
    PuzzleRecord r;
    r.seed = seed;
    r.rows = rowsOf(m.grid, m.grid.letterGrid);
    r.solutionRows = rowsOf(m.grid, m.grid.solutionGrid);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string& entry = items[i];
      if (entry.empty()) continue;
      WordRecord w;
      w.entry = entry;
      w.shown = entryInForm(m, m.settings.listingOption, entry);
      for (const HiddenWord& h : m.run.hiddenWords)
        if (h.item == static_cast<int>(i)) {
          w.placed = true;
          w.first = firstLetter(h.at, static_cast<int>(h.letters.size()));
        }
      r.words.push_back(std::move(w));
    }
    const std::vector<Repeat> repeats =
        m.settings.noRepeats ? m.run.repeatsLeft : findRepeats(m.grid, m.run.hiddenWords);
    for (const Repeat& rep : repeats) {
      const HiddenWord& h = m.run.hiddenWords[rep.word];
      r.repeats.push_back({items[static_cast<std::size_t>(h.item)], firstLetter(rep.at, static_cast<int>(h.letters.size())),
                           rep.hiddenLettersOnly});
    }
    return r;
  }
};

}  // namespace

std::string dataPathOf(const std::string& typed) {
  if (typed.empty()) return "C:";
  return normalizePath(toUpper(typed));
}

bool somethingAt(Module& m, const std::string& name) {
  struct stat st{};
  return ::stat(m.files.hostPath(name).c_str(), &st) == 0 || errno != ENOENT;
}

std::string findList(Module& m, const std::string& name) {
  const std::string directory = m.settings.dataPath + "DIRECTRI.TXT";
  // The name as the directory spells it: a hand-edited directory may hold
  // it in small letters, and its file is found whatever the case.
  std::string listed;
  try {
    m.files.hostPath(directory);  // a drive without a folder is not ready
    if (somethingAt(m, directory)) {
      loadDirectory(m);
      for (int k = 1; k <= kDirectoryCapacity && !m.dir.listNames[k].empty(); ++k)
        if (listed.empty() && toUpper(m.dir.listNames[k]) == name) {
          listed = m.dir.listNames[k];
          m.run.chosenListIndex = k;
        }
    }
  } catch (const DosError& e) {
    throw CommandError(describe(e, directory));
  }
  if (listed.empty()) throw CommandError("no list " + name + " in the list directory " + directory);
  const std::string file = listFileName(m.settings.dataPath, listed);
  try {
    // Opened to be sure it can be read: a file that cannot be read is its
    // cause, not a missing file.
    m.files.openRead(file);
    m.files.closeAll();
  } catch (const DosError& e) {
    throw CommandError(describe(e, file));
  }
  return file;
}

int makeCommand(const std::vector<std::string>& args) {
  const MakeOptions o = parseMake(args);
  if (o.help) {
    std::cout << kMakeHelp;
    return 0;
  }
  Maker maker(o);
  try {
    maker.prepare();
  } catch (const CommandError& e) {
    say(e.what());
    return 1;
  }
  // The output is opened, not yet written, before the work starts: an
  // output that cannot be made is the first thing said.
  std::optional<Output> out;
  try {
    out.emplace(o.output);
  } catch (const OutputError& e) {
    say(e.what());
    return 1;
  }
  // A PDF, and the saved file's code-page bytes (which may hold control
  // codes of a hand-edited list), are for a file or a pipe, not for the
  // terminal.
  if (o.output.empty() && ::isatty(STDOUT_FILENO)) {
    if (o.format == Format::Pdf) {
      say("a PDF is not written to a terminal: give -o FILE.pdf, or send it to a file or a command");
      return 1;
    }
    if (o.format == Format::Puz) {
      say("a saved puzzle file is not written to a terminal: give -o FILE.PUZ, or send it to a file or a command");
      return 1;
    }
  }
  Seed first;
  if (o.seed) {
    first = *o.seed;
  } else {
    SystemClock clock;
    first = seedOfClock(clock.secondsSinceMidnight());
    say("seed " + first.text());
  }

  bool allPlaced = true;
  try {
    JsonWriter json(o);
    std::vector<paper::Worksheet> sheets;
    if (o.format == Format::Json) out->write(json.begin());
    for (int k = 0; k < o.count; ++k) {
      const Seed seed = first.next(k);
      maker.hide(seed);
      for (std::size_t i = 0; i < maker.items.size(); ++i)
        if (!maker.items[i].empty() && maker.m.run.skippedWords[i] == 1) {
          say("seed " + seed.text() + ": " + cp437ToUtf8(maker.items[i]) + " did not fit");
          allPlaced = false;
        }
      if (o.format == Format::Json) {
        out->write(json.puzzle(maker.record(seed)));
        continue;
      }
      if (o.format == Format::Pdf) {
        sheets.push_back(maker.worksheet(seed));
        continue;
      }
      out->write(crlf(maker.pageLines()));
      if (o.solution) {
        showSolution(maker.m);
        out->write(crlf(maker.pageLines()));
      }
    }
    if (o.format == Format::Json) out->write(json.end());
    if (o.format == Format::Pdf) {
      const paper::PaperSize size = o.paper == "letter" ? paper::letter() : o.paper == "a4" ? paper::a4() : paper::systemPaper();
      out->write(paper::lazy::worksheetsPdf(sheets, size, o.solution));
    }
    out->commit();
  } catch (const OutputError& e) {
    say(e.what());
    return 1;
  } catch (const DosError& e) {
    say(describe(e, maker.m.run.listFileName));
    return 1;
  } catch (const std::runtime_error& e) {  // the PDF could not be made
    say(e.what());
    return 1;
  }
  return !allPlaced && o.strict ? 3 : 0;
}

}  // namespace vonk::shell
