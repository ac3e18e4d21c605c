#include "shell/make.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "console/cmdline.h"
#include "console/cp437.h"
#include "console/datafiles.h"
#include "core/handover.h"
#include "core/layout.h"
#include "core/savedpuzzle.h"
#include "engine/engine.h"
#include "engine/puzzle.h"
#include "grids/grids.h"
#include "lists/anyalphabet.h"
#include "lists/lists.h"
#include "lists/order.h"
#include "output/output.h"
#include "output/sheet.h"
#include "output/views.h"
#include "paper/lazy.h"
#include "puzzle/puzzle.h"
#include "shell/importer.h"
#include "shell/machine.h"
#include "shell/outfile.h"
#include "shell/progress.h"
#include "shell/puzzlejson.h"

namespace vonk::shell {

namespace {

void say(const std::string& what) { std::cerr << "vonk make: " << printable(what) << '\n'; }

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

// The saved puzzle that --grid names. A path (with a slash), a file that is
// there, or a name ending in .PUZ is a file as given; anything else is a
// ready shape's name in any case, HEART for HEART.PUZ, and a name longer
// than the file's eight letters is known by them (BUTTERFLY for
// BUTTERFL.PUZ).
std::string shapeFile(const std::string& value) {
  std::error_code ec;
  const std::string name = asciiUpper(value);
  const bool puz = name.size() > 4 && name.compare(name.size() - 4, 4, ".PUZ") == 0;
  if (value.find('/') != std::string::npos || puz || std::filesystem::exists(value, ec)) return value;
  std::vector<std::pair<std::string, std::string>> shapes;  // name, host path
  for (const std::filesystem::path& file : sampleFiles(".PUZ"))
    shapes.emplace_back(asciiUpper(file.stem().string()), file.string());
  for (const auto& [stem, path] : shapes)
    if (name == stem || (name.size() > stem.size() && stem.size() == 8 && name.compare(0, 8, stem) == 0))
      return path;
  if (shapes.empty())
    throw CommandError("--grid " + value + ": no such file, and no shapes in " + samplesFolder());
  std::string known;
  for (const auto& shape : shapes) {
    if (!known.empty()) known += ", ";
    known += asciiLower(shape.first);
  }
  throw CommandError("--grid " + value + ": no such file or shape; the shapes are " + known);
}

// Whether -o names a device or a named pipe (or a link to one), which
// takes a single picture as a stream, as it takes any other output: such a
// node is no name for a set of files.
bool outputIsANode(const MakeOptions& o) {
  struct stat st;
  return !o.output.empty() && ::stat(o.output.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// The file of one picture of a set, from -o NAME.svg (or NAME): NAME-1.svg,
// NAME-2.svg, ... for the pages of sheets and NAME-key-1.svg, ... for those
// of answer keys.
std::string pictureFile(const MakeOptions& o, bool key, int page) {
  const std::string ext = o.format == Format::Svg ? ".svg" : ".png";
  std::string name = o.output;
  const std::size_t slash = name.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  if (name.size() > base + ext.size() && asciiLower(name.substr(name.size() - ext.size())) == ext)
    name.resize(name.size() - ext.size());
  return name + (key ? "-key-" : "-") + std::to_string(page) + ext;
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

// The bytes of a file of words, or of standard input for "-", read as
// vonk import reads one. Throws CommandError.
std::string wordFileText(const std::string& path) {
  std::string text;
  const bool standardInput = path == "-";
  if (const std::string why = readTextFile(standardInput ? "" : path, "a file of words", kLargestWordFile, text);
      !why.empty())
    throw CommandError("cannot read " + (standardInput ? std::string("standard input") : path) + ": " + why);
  return text;
}

// The puzzles of one command: the list, the shape and the printer switch
// read once, then each puzzle made by makePuzzle and shown in the format.
struct Maker {
  const MakeOptions& o;
  std::vector<std::string> items;  // the entries the puzzle takes
  std::string listName;            // as the directory spells it
  std::string listFile;
  std::string listShown;           // the list file as messages name it
  PuzzleGrid shape;                // the empty box grid, or the saved puzzle's shape
  PuzzleOptions options;
  ScreenPlaces places;
  int directionChoice = 3;         // the settings' 1, 2 or 3 for 2, 4 or 8 directions
  int printerType = 1;

  explicit Maker(const MakeOptions& asked) : o(asked) {
    const bool reduced = o.grid == GridKind::Reduced;
    if (reduced) shape.useReducedGeometry();
    // A box of any size stands in the middle of the full grid's place, as
    // the reduced grid does.
    if (o.grid == GridKind::Box)
      shape.useGeometry({o.boxRows, 2 * o.boxColumns, (kFullGrid.rows - o.boxRows + 1) / 2,
                         kFullGrid.columnOffset + 2 * ((kFullGrid.lastColumn / 2 - o.boxColumns) / 2)});
    // The list's places as the settings put them for the grid size.
    places.titleShift = reduced ? layout::kReducedTitleShift : 0;
    places.listShift = reduced ? layout::kReducedListShift : 0;
    directionChoice = o.directionCount == 2 ? 1 : o.directionCount == 4 ? 2 : 3;
    options.directionCount = o.directionCount;
    options.form = o.listingOption >= 1 && o.listingOption <= 4 ? static_cast<ListForm>(o.listingOption) : ListForm::Listed;
    options.blankMark = o.blankMark.empty() ? ' ' : o.blankMark[0];
    options.removeRepeats = !o.allowRepeats;
    options.order = o.longestFirst ? HidingOrder::Longest : HidingOrder::List;
    options.message = o.message;
  }

  // Everything is read before anything is written: the list, the shape and
  // the printer switch. Throws CommandError.
  void prepare() {
    const DataFolder folder(o.path);
    ShellMachine machine;
    folder.mount(machine.files);
    Platform platform = machine.platform();
    Module m{platform};
    m.settings.dataPath = folder.dataPath();
    if (!o.wordFile.empty()) {
      readWordFileItems();
    } else {
      listFile = findList(m, o.list, folder);
      listShown = folder.shown(listFile);
      listName = m.dir.listNames[m.run.chosenListIndex];
      try {
        const bool reduced = o.grid == GridKind::Reduced;
        items = readListItems(m, listFile, reduced ? 15 : kListSlots, reduced && o.half == 2 ? 15 : 0);
        // A hand-edited item longer than a list word is hidden and printed as
        // the list shows it, cut to a word's length.
        for (std::string& item : items) item = shownWord(item);
      } catch (const DosError& e) {
        throw CommandError(describe(e, listShown));
      }
    }
    if (o.grid == GridKind::Shape) shape = shapeOf(shapeFile(o.shapeFile));
    options.blocked = blockedWords(m);
    options.letters = letters;
    options.fillWithTheListsLetters = options.blocked != nullptr;
    printerType = o.printerType != 0 ? o.printerType : readPrinterSwitch(m.files);
    places.listName = listName;
  }

  // The words of --word-file, any alphabet: each fault and warning said
  // as vonk import says it, a fault ending the command; the grid takes 15
  // of them as it takes 15 of a list's.
  std::shared_ptr<const Letters> letters;
  void readWordFileItems() {
    const std::string shown = o.wordFile == "-" ? "standard input" : o.wordFile;
    const WordFile words = readWordFile(wordFileText(o.wordFile));
    std::vector<std::pair<ImportFault, bool>> notes;
    for (const ImportFault& f : words.faults) notes.emplace_back(f, true);
    for (const ImportFault& w : words.warnings) notes.emplace_back(w, false);
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first.line < b.first.line; });
    for (const auto& [f, fault] : notes)
      say(shown + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " + (fault ? "" : "warning: ") +
          f.what);
    if (!words.faults.empty())
      throw CommandError(shown + ": " + std::to_string(words.faults.size()) +
                         (words.faults.size() == 1 ? " fault" : " faults") + ", so no puzzle is made");
    if (words.words.empty()) throw CommandError(shown + " holds no words");
    listName = o.list;
    letters = words.letters;
    const bool reduced = o.grid == GridKind::Reduced;
    const std::size_t from = reduced && o.half == 2 ? 15 : 0, most = reduced ? 15 : words.words.size();
    if (from >= words.words.size())
      throw CommandError("--half 2 takes words 16 to 30, and " + shown + " has " + std::to_string(words.words.size()));
    for (std::size_t i = from; i < words.words.size() && i < from + most; ++i) items.push_back(words.words[i]);
    // The printed page and the saved file are of code page 437: a letter
    // beyond it would print as another one.
    if (o.format != Format::Page && o.format != Format::Puz) return;
    const char* format = o.format == Format::Page ? "page" : "puz";
    for (std::size_t i = 0; i < words.words.size(); ++i)
      for (const char code : words.words[i])
        if (!letters->inCodePage(static_cast<unsigned char>(code)))
          throw CommandError(shown + ":" + std::to_string(words.lines[i]) + ": the letter " +
                             namedCharacter(letters->utf8(std::string(1, code))) +
                             " is not in code page 437, which --format " + format + " writes; use json or pdf");
    for (const char code : letters->filler)
      if (!letters->inCodePage(static_cast<unsigned char>(code)))
        throw CommandError(shown + ": the filler letter " + namedCharacter(letters->utf8(std::string(1, code))) +
                           " is not in code page 437, which --format " + format + " writes; use json or pdf");
  }

  // Codes as UTF-8 text: the words' own letters, or code page 437.
  std::string utf8(const std::string& codes) const { return letters ? letters->utf8(codes) : cp437ToUtf8(codes); }

  // The words kept out of the filler, with those of --block's file.
  std::shared_ptr<const std::vector<std::string>> blockedWords(Module& m) const {
    std::string more;
    if (!o.blockFile.empty()) {
      if (const std::string why = readTextFile(o.blockFile, "a list of blocked words", 4u << 20, more); !why.empty())
        throw CommandError("cannot read " + o.blockFile + ": " + why);
      more += '\n';
    }
    try {
      return vonk::blockedWords(m, more);
    } catch (const std::runtime_error& e) {
      throw CommandError(e.what());
    }
  }

  // A puzzle depends on its seed alone: any number are made at once, each
  // with a generator of its own.
  Puzzle make(const Seed& seed) const {
    Random rng;
    // A word that does not fit is tried again up to --keep-trying times,
    // as K in the puzzle maker, then left out, as N.
    MakingSteps steps;
    std::size_t entry = items.size();
    int tries = 0;
    if (o.keepTrying > 0)
      steps.doesNotFit = [&](std::size_t e) {
        if (e != entry) {
          entry = e;
          tries = 0;
        }
        return tries++ < o.keepTrying ? Difficulty::KeepTrying : Difficulty::NextWord;
      };
    return makePuzzle(items, shape, options, seed.seconds(), rng, steps);
  }

  // The printed page or the saved file of the puzzle, or of its solution.
  std::vector<std::string> pageLines(const Puzzle& puzzle, bool solution) const {
    const std::vector<std::string> rows = puzzleScreenRows(puzzle, places, solution);
    const bool scrambled = !solution && options.form == ListForm::Scrambled;
    if (o.format == Format::Page) {
      std::vector<std::string> lines;
      // The page as a printer file receives it: UTF-8, each control code of
      // a hand-edited list as its glyph, so that nothing reaches a terminal
      // that could work on it.
      for (const PrintedLine& l : printedPage(rows, printerType, directionChoice, scrambled))
        lines.push_back(cp437ToUtf8(l.text));
      return lines;
    }
    return savedpuzzle::lines(rows, directionChoice, scrambled);
  }

  // The puzzle as a worksheet, laid out as the options ask.
  paper::Worksheet worksheet(const Puzzle& puzzle, const Seed& seed, int number) const {
    SheetLayout layout;
    layout.title = o.title;
    layout.listName = o.list;
    layout.instructions = !o.noInstructions;
    layout.instructionsText = o.instructions;
    layout.nameLine = o.nameLine;
    layout.sortAlpha = o.sortAlpha;
    layout.listSize = o.large ? kLargeFontSize : o.fontSize > 0 ? o.fontSize : paper::Worksheet::kListSize;
    layout.lowerCase = o.lowerCase;
    return worksheetOf(puzzle, layout, seed.text(), number);
  }

  PuzzleRecord record(const Puzzle& puzzle, const Seed& seed) const {
    PuzzleRecord r;
    r.seed = seed;
    r.rows = layerRows(puzzle.grid, puzzle.grid.letterGrid);
    r.solutionRows = layerRows(puzzle.grid, puzzle.grid.solutionGrid);
    for (const PuzzleEntry& e : puzzle.entries) {
      if (e.listed.empty()) continue;
      WordRecord w;
      w.entry = e.listed;
      w.shown = e.shown;
      if (e.placed()) {
        w.placed = true;
        w.first = {e.place.row, 2 * e.place.column, directionOf(e.place)};
      }
      r.words.push_back(std::move(w));
    }
    for (const BlockedWord& b : puzzle.blocked)
      r.blocked.push_back({b.word, {b.place.row, 2 * b.place.column, directionOf(b.place)}, true});
    for (const Repeat& rep : repeatsOf(puzzle)) {
      const HiddenWord& h = puzzle.hidden[rep.word];
      r.repeats.push_back({puzzle.entries[static_cast<std::size_t>(h.item)].listed,
                           firstLetter(rep.at, static_cast<int>(h.letters.size())), rep.hiddenLettersOnly});
    }
    r.letters = letters;
    r.small = letters && o.lowerCase;
    if (o.lowerCase && !letters) {
      for (std::string& row : r.rows) row = lowerCase(row);
      for (std::string& row : r.solutionRows) row = lowerCase(row);
      for (WordRecord& w : r.words) {
        w.entry = lowerCase(w.entry);
        w.shown = lowerCase(w.shown);
      }
      for (RepeatRecord& rep : r.repeats) rep.word = lowerCase(rep.word);
      for (RepeatRecord& b : r.blocked) b.word = lowerCase(b.word);
    }
    return r;
  }
};

// What one puzzle gives: its bytes in the format (or its worksheet), and
// the words that did not fit.
struct Made {
  int number = 0;  // the puzzle's place in the run, from 1
  std::string bytes;
  paper::Worksheet sheet;
  std::vector<std::string> notFit;
  std::vector<std::string> blockedNotes;
  // Blocked words that read inside the letters of one listed word (RAPE in
  // GRAPE): the listed word, the blocked word. They read wherever that word
  // is hidden, so a run names each pair once.
  std::vector<std::pair<std::string, std::string>> blockedInWords;
  std::string messageShort;  // why the message does not fit, if it does not
};

// The formats of vonk make, each a view of the puzzles: what stands before
// them, each puzzle, what stands between two and after the last.
struct OutputFormat {
  Format format;
  std::string (*begin)(const Maker&);
  void (*puzzle)(const Maker&, const Puzzle&, const Seed&, Made&);
  const char* separator;
  std::string (*end)(const Maker&, const std::vector<paper::Worksheet>&);
};

std::string nothing(const Maker&) { return {}; }
std::string nothingAfter(const Maker&, const std::vector<paper::Worksheet>&) { return {}; }

void pagesOf(const Maker& maker, const Puzzle& p, const Seed&, Made& made) {
  made.bytes = crlf(maker.pageLines(p, false));
  if (maker.o.solution) made.bytes += crlf(maker.pageLines(p, true));
}

std::string jsonBegin(const Maker& maker) { return JsonWriter(maker.o).begin(); }
void jsonOf(const Maker& maker, const Puzzle& p, const Seed& seed, Made& made) {
  made.bytes = JsonWriter(maker.o).body(maker.record(p, seed));
}
std::string jsonEnd(const Maker& maker, const std::vector<paper::Worksheet>&) { return JsonWriter(maker.o).end(); }

void sheetOf(const Maker& maker, const Puzzle& p, const Seed& seed, Made& made) { made.sheet = maker.worksheet(p, seed, made.number); }
paper::PaperSize paperOf(const MakeOptions& o) {
  return o.paper == "letter" ? paper::letter() : o.paper == "a4" ? paper::a4() : paper::systemPaper();
}

std::string pdfOf(const Maker& maker, const std::vector<paper::Worksheet>& sheets) {
  const MakeOptions& o = maker.o;
  return paper::lazy::worksheetsPdf(sheets, paperOf(o), o.solution, {o.perPage, o.keysPerPage});
}

// Each picture is a file of its own, written whole as soon as it is
// drawn (a file already there is replaced); a file that cannot be written
// ends the run, and those before it stay. A set of one page may go to
// standard output, or a device or named pipe that -o names (no more is
// allowed there): it is the bytes handed back.
std::string picturesOf(const Maker& maker, const std::vector<paper::Worksheet>& sheets) {
  const MakeOptions& o = maker.o;
  const paper::PictureFormat format{o.format == Format::Svg ? paper::PictureKind::Svg : paper::PictureKind::Png,
                                    o.resolution};
  std::string single;
  paper::lazy::worksheetPictures(sheets, paperOf(o), o.solution, {o.perPage, o.keysPerPage}, format,
                                 [&, toNode = outputIsANode(o)](bool key, int page, std::string bytes) {
                                   if (o.output.empty() || toNode) {
                                     single = std::move(bytes);
                                     return;
                                   }
                                   Output file(pictureFile(o, key, page));
                                   file.write(bytes);
                                   file.commit();
                                 });
  return single;
}

constexpr OutputFormat kFormats[] = {
    {Format::Page, nothing, pagesOf, "", nothingAfter},
    {Format::Puz, nothing, pagesOf, "", nothingAfter},
    {Format::Json, jsonBegin, jsonOf, JsonWriter::kSeparator, jsonEnd},
    {Format::Pdf, nothing, sheetOf, "", pdfOf},
    {Format::Svg, nothing, sheetOf, "", picturesOf},
    {Format::Png, nothing, sheetOf, "", picturesOf},
};

const OutputFormat& formatOf(Format f) {
  for (const OutputFormat& row : kFormats)
    if (row.format == f) return row;
  return kFormats[0];
}

// Puzzles are made a batch at a time, on as many threads as the process
// may run on (16 at most), and written in their order: batches of an eighth
// of the puzzles, 256 to 512, so that a long run starts its threads
// seldom and a short one still writes while it makes.
int batchSize(int count) { return std::clamp(count / 8, 256, 512); }
constexpr int kMostThreads = 16;

// The processors this process may run on (taskset, a container's share),
// which may be fewer than the machine has.
int processorsToRunOn() {
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

// The hidden word whose cells hold every cell of a reading; none when the
// reading takes cells of two words.
const HiddenWord* wordHolding(const Puzzle& puzzle, const WordPlace& reading) {
  for (const HiddenWord& h : puzzle.hidden) {
    const WordPlace w = placeOf(h.at, static_cast<int>(h.letters.size()));
    bool holds = true;
    for (int k = 0; k < reading.length && holds; ++k) {
      const int row = reading.row + k * reading.rowStep, column = reading.column + k * reading.columnStep;
      bool found = false;
      for (int j = 0; j < w.length && !found; ++j)
        found = w.row + j * w.rowStep == row && w.column + j * w.columnStep == column;
      holds = found;
    }
    if (holds) return &h;
  }
  return nullptr;
}

void makeBatch(const Maker& maker, const OutputFormat& format, const Seed& first, int from, std::vector<Made>& made) {
  const int n = static_cast<int>(made.size());
  const int threads = n < 64 ? 1 : std::clamp(processorsToRunOn(), 1, kMostThreads);
  std::vector<std::exception_ptr> failed(static_cast<std::size_t>(threads));
  auto work = [&](int t) {
    try {
      for (int i = t; i < n; i += threads) {
        Made& m = made[static_cast<std::size_t>(i)];
        m.number = from + i + 1;
        const Seed seed = first.next(from + i);
        const Puzzle puzzle = maker.make(seed);
        for (const PuzzleEntry& e : puzzle.entries)
          if (!e.listed.empty() && e.outcome == PuzzleEntry::Outcome::LeftOut) m.notFit.push_back(e.listed);
        if (!puzzle.messageFits)
          m.messageShort = "the message has " + std::to_string(maker.o.message.size()) + " letters, but only " +
                           std::to_string(puzzle.freeCells) + " cells are free";
        for (const BlockedWord& b : puzzle.blocked) {
          if (const HiddenWord* h = wordHolding(puzzle, b.place))
            m.blockedInWords.emplace_back(puzzle.entries[static_cast<std::size_t>(h->item)].listed, b.word);
          else
            m.blockedNotes.push_back("the placed letters spell " + b.word + " at row " + std::to_string(b.place.row) +
                                     ", column " + std::to_string(b.place.column) +
                                     ", which no filler letter can change");
        }
        format.puzzle(maker, puzzle, seed, m);
      }
    } catch (...) {
      failed[static_cast<std::size_t>(t)] = std::current_exception();
    }
  };
  std::vector<std::thread> others;
  for (int t = 1; t < threads; ++t) others.emplace_back(work, t);
  work(0);
  for (std::thread& t : others) t.join();
  for (const std::exception_ptr& e : failed)
    if (e) std::rethrow_exception(e);
}

}  // namespace

std::string samplesFolder() { return shippedDataFolder() + "/samples"; }

std::vector<std::filesystem::path> sampleFiles(const std::string& extension) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(samplesFolder(), ec))
    if (asciiUpper(entry.path().extension().string()) == extension && entry.is_regular_file(ec)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool somethingAt(Module& m, const std::string& name) {
  struct stat st{};
  return ::stat(m.files.hostPath(name).c_str(), &st) == 0 || errno != ENOENT;
}

std::string findList(Module& m, const std::string& name, const DataFolder& folder) {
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
    throw CommandError(folder.describe(e, directory));
  }
  if (listed.empty()) throw CommandError("no list " + name + " in the list directory " + folder.shown(directory));
  const std::string file = listFileName(m.settings.dataPath, listed);
  try {
    // Opened to be sure it can be read: a file that cannot be read is its
    // cause, not a missing file.
    m.files.openRead(file);
    m.files.closeAll();
  } catch (const DosError& e) {
    throw CommandError(folder.describe(e, file));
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
  // A set of pictures opens its files one by one as they are drawn; the
  // first is tried here, for the same early word.
  const bool pictures = o.format == Format::Svg || o.format == Format::Png;
  const bool toNode = pictures && outputIsANode(o);
  if (toNode && picturePages(o) > 1) {
    say(o.output + " is a device or a named pipe, which takes one picture; " + std::to_string(picturePages(o)) +
        " pictures are files named from -o NAME");
    return 2;
  }
  std::optional<Output> out;
  try {
    if (pictures && !o.output.empty() && !toNode) {
      Output first(pictureFile(o, false, 1));
      out.emplace(std::string());
    } else {
      out.emplace(o.output);
    }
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
    if (o.format == Format::Png) {
      say("a PNG picture is not written to a terminal: give -o NAME.png, or send it to a file or a command");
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
    // Ended before the message of a failure, as the try block is left.
    Progress progress(!o.quiet && Progress::wanted(o.output), o.count);
    const OutputFormat& format = formatOf(o.format);
    std::vector<paper::Worksheet> sheets;
    out->write(format.begin(maker));
    // The next batch is made while this one is written.
    const int batch = batchSize(o.count);
    auto batchFrom = [&](int from) {
      return std::async(std::launch::async, [&maker, &format, &first, from, batch, count = o.count] {
        std::vector<Made> made(static_cast<std::size_t>(std::min(batch, count - from)));
        makeBatch(maker, format, first, from, made);
        return made;
      });
    };
    std::future<std::vector<Made>> next = batchFrom(0);
    std::set<std::pair<std::string, std::string>> blockedInWordsNamed;
    for (int from = 0; from < o.count; from += batch) {
      std::vector<Made> made = next.get();
      if (from + batch < o.count) next = batchFrom(from + batch);
      // What did not fit is said in one write a batch.
      std::string said;
      for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string seed = first.next(from + static_cast<int>(i)).text();
        for (const std::string& word : made[i].notFit) {
          said += "vonk make: seed " + seed + ": " + maker.utf8(word) + " did not fit\n";
          allPlaced = false;
        }
        for (const std::string& note : made[i].blockedNotes) said += "vonk make: seed " + seed + ": " + note + "\n";
        for (const auto& [word, blocked] : made[i].blockedInWords)
          if (blockedInWordsNamed.insert({word, blocked}).second)
            said += "vonk make: seed " + seed + ": " + maker.utf8(word) + " holds the blocked word " + blocked +
                    ", which reads wherever " + maker.utf8(word) + " is hidden (said once)\n";
      }
      progress.say(said);
      for (std::size_t i = 0; i < made.size(); ++i)
        if (!made[i].messageShort.empty())
          throw CommandError("seed " + first.next(from + static_cast<int>(i)).text() + ": " + made[i].messageShort);
      for (std::size_t i = 0; i < made.size(); ++i) {
        if (from + static_cast<int>(i) > 0) out->write(format.separator);
        if (isSheetFormat(o.format)) sheets.push_back(std::move(made[i].sheet));
        else out->write(made[i].bytes);
      }
      progress.made(from + static_cast<int>(made.size()));
    }
    if (o.format == Format::Pdf) progress.lastStep("writing the PDF");
    out->write(format.end(maker, sheets));
    out->commit();
    progress.finish();
  } catch (const OutputError& e) {
    say(e.what());
    return 1;
  } catch (const DosError& e) {
    say(describe(e, maker.listShown));
    return 1;
  } catch (const std::runtime_error& e) {  // the PDF could not be made
    say(e.what());
    return 1;
  }
  return !allPlaced && o.strict ? 3 : 0;
}

}  // namespace vonk::shell
