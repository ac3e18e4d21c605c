// The hiding pass and the listing pass over the run's word list.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/datafiles.h"
#include "core/layout.h"
#include "core/screenkit.h"
#include "engine/puzzle.h"
#include "lists/lists.h"
#include "lists/order.h"
#include "puzzle/puzzle.h"

namespace vonk {

namespace {

bool reducedSize(const Module& m) { return m.settings.gridSize == "Reduced"; }

// The items of the run's list that the puzzle takes: the first 15 or all 30
// on the full grid, the first or the second column's 15 on the reduced one.
std::vector<std::string> runItems(Module& m) {
  const int limit = reducedSize(m) ? layout::kListColumnLines : kListSlots;
  const int skip = m.run.columnChoice == "2" ? layout::kListColumnLines : 0;
  std::vector<std::string> items = readListItems(m, m.run.listFileName, limit, skip);
  // A hand-edited file may hold an item longer than a list word: it is
  // hidden as the word list shows it, cut to a word's length, so that the
  // grid holds no letters the list does not show.
  for (std::string& item : items) item = shownWord(item);
  return items;
}



void showHidingList(Module& m) {
  writeAt(m, layout::kMessageRow, layout::kHidingListColumn, "HIDING LIST", m.colors.messageText + 16, m.colors.alert);
  m.con.setColor(7, 0);
}

// The word on the run's last line failed to fit: K, N or Q. Returns the key.
Key difficultyPrompt(Module& m) {
  Console& c = m.con;
  HidingRun& run = m.run;
  const ColorScheme& s = m.colors;
  run.placementDifficulty = kEffortBound + 1;
  if (run.linesShown == layout::kListColumnLines && run.listWrapped == 1) {
    // The failed word was the 15th: the list has already moved on to its
    // second column, but the prompt belongs on the word's own line.
    run.listTopRow = layout::kListTopRow;
    run.listColumn = layout::kListFirstColumn;
  }
  const int r = run.listTopRow + run.linesShown - 1;
  const int k = run.listColumn + m.settings.listShift;
  const std::string blanks(15, ' ');
  // Only a key typed once the question is there answers it: one typed
  // while the words were being hidden was meant for something else.
  c.discardTypeahead();
  for (;;) {
    writeAt(m, layout::kMessageRow, layout::kDifficultyColumn, "HAVING DIFFICULTY PLACING ", s.messageText + 16,
            s.alert);
    c.setColor(s.messageText);
    // The run's items are cut to a word's 15 letters when read; the message
    // is cut where its wipe ends all the same, so that it could neither run
    // past column 80 (which would scroll the whole screen) nor stay behind.
    c.writeText(std::string_view(run.shownWord).substr(0, 16));
    c.setColor(0, s.alert);
    c.moveCursor(r, k);
    c.writeText("K = KEEP TRYING");
    c.moveCursor(r + 1, k);
    c.writeText("N = NEXT WORD  ");
    c.moveCursor(r + 2, k);
    c.writeText("Q = QUIT       ");

    Key answer = toUpper(c.waitKey());

    c.setColor(kKeep, s.alert);
    c.moveCursor(layout::kMessageRow, layout::kDifficultyColumn);
    c.writeText(std::string(kColumns - layout::kDifficultyColumn - 1, ' '));
    showHidingList(m);
    for (int i = 0; i < 3; ++i) {
      c.moveCursor(r + i, k);
      c.writeText(blanks);
    }
    if (answer == "K" || answer == "N" || answer == "Q") return answer;
  }
}

}  // namespace

std::shared_ptr<const std::vector<std::string>> blockedWords(Module& m, std::string_view more) {
  const char* setting = std::getenv("VONK_BLOCKED");
  if (setting != nullptr && std::string_view(setting) == "none") return nullptr;
  // Read once: the shipped list does not change while the program runs.
  static const std::string shipped = [] {
    const std::string path = shippedDataFile("blocked.txt");
    if (path.empty()) return std::string();
    std::ifstream in(path, std::ios::binary);
    std::string text;
    char buf[65536];
    while (in && text.size() < (4u << 20) && (in.read(buf, sizeof buf) || in.gcount() > 0))
      text.append(buf, static_cast<std::size_t>(in.gcount()));
    if (in.bad() || text.empty()) throw std::runtime_error("cannot read " + path);
    return text + "\n";
  }();
  std::string text = shipped;
  try {
    const std::string own = m.settings.dataPath + "BLOCKED.TXT";
    if (m.files.fileExists(own)) {
      m.files.openRead(own);
      text += m.files.readRest() + "\n";
      m.files.closeAll();
    }
  } catch (const DosError&) {
    m.files.discardAll();
  }
  text += more;
  return std::make_shared<const std::vector<std::string>>(blockedWordsOf(text));
}

void hidingPass(Module& m, PassScreen screen) {
  Console& c = m.con;
  HidingRun& run = m.run;
  run.wordLimit = reducedSize(m) ? 15 : kListSlots;
  // The seed: the clock's reading, as the puzzle maker has always taken it,
  // or the next of the seeds a setting gave.
  const std::optional<std::int64_t> given = m.settings.nextSeed;
  const double seed = given ? static_cast<double>(*given) / 100.0 : m.p.clock.secondsSinceMidnight();
  if (given) m.settings.nextSeed = *given + 100;
  run.listWrapped = 0;
  run.placementDifficulty = 0;
  run.puzzle.reset();
  const std::vector<std::string> items = runItems(m);
  run.listTopRow = layout::kListTopRow;
  run.linesShown = 0;
  run.wordsRead = 0;
  run.hiddenWords.clear();
  run.listColumn = layout::kListFirstColumn;
  showListTitle(m);
  showHidingList(m);
  // The editor lists the words plain, whatever the settings say.
  const int form = screen == PassScreen::Editor ? kListPlain : m.settings.listingOption;
  PuzzleOptions options;
  options.directionCount = m.settings.directionCount;
  options.form = form >= kListPlain && form <= kListScrambled ? static_cast<ListForm>(form) : ListForm::Listed;
  options.blankMark = m.settings.blankMark.empty() ? ' ' : m.settings.blankMark[0];
  options.removeRepeats = m.settings.noRepeats;
  options.order = m.settings.longestFirst ? HidingOrder::Longest : HidingOrder::List;
  try {
    options.blocked = blockedWords(m);
  } catch (const std::runtime_error&) {
    // A shipped list that cannot be read keeps nothing out; the hiding goes on.
  }
  options.fillWithTheListsLetters = options.blocked != nullptr;

  // The puzzle is made by the engine; the pass shows each step of it as it
  // happens, and asks about a word that does not fit.
  MakingSteps steps;
  std::size_t current = items.size();  // the entry being tried
  steps.shown = [&](std::size_t entry, const std::string& shown) {
    if (entry != current) {
      current = entry;
      run.currentWord = items[entry];
      run.wordsRead += 1;
      run.wordLength = static_cast<int>(run.currentWord.size());
      run.shownWord = run.currentWord;
      removeSpaces(run.currentWord);
      if (!run.currentWord.empty()) run.wordLength = static_cast<int>(run.currentWord.size());
    }
    run.placementDifficulty = 0;
    c.moveCursor(run.listTopRow + run.linesShown, run.listColumn + m.settings.listShift);
    if (form >= kListPlain && form <= kListScrambled) {
      c.writeLine(shown);
      run.linesShown += 1;
    }
    wrapListAfter(run, run.linesShown);
    c.setColor(7, 0);
    if (run.currentWord.empty()) c.refresh();
  };
  steps.placed = [&](std::size_t entry, const Placement& placed, std::string_view letters, int effort) {
    run.placementDifficulty = effort;
    run.hiddenWords.push_back({std::string(letters), positionOf(placed), static_cast<int>(entry)});
    if (run.showWhileHiding == 1) showPlacedWord(m, placed, letters);
    c.refresh();
  };
  steps.doesNotFit = [&](std::size_t entry) {
    c.refresh();
    const Key answer = difficultyPrompt(m);
    run.linesShown -= 1;
    if (answer == "K") return Difficulty::KeepTrying;
    if (answer == "N") {
      run.skippedWords[entry] = 1;
      run.placementDifficulty = 0;
      return Difficulty::NextWord;
    }
    // Q: this word and every later item stay out of the puzzle.
    run.wordsRead -= 1;
    for (int i = run.wordsRead; i <= 30; ++i) run.skippedWords[i] = 1;
    return Difficulty::Quit;
  };
  // With a seed given, the scrambled list seeds the generator again with
  // it, as vonk make does, so that the same seed makes the same puzzle.
  Puzzle puzzle = makePuzzle(items, m.grid, options, seed, m.p.rng, steps, [&m, given, seed] {
    return given ? seed : m.p.clock.secondsSinceMidnight();
  });
  if (options.order != HidingOrder::List) {
    // Hidden in another order, the words stand in the list's order all the
    // same: the list is drawn again as the puzzle keeps it.
    for (std::size_t i = 0; i < puzzle.entries.size(); ++i)
      if (puzzle.entries[i].outcome == PuzzleEntry::Outcome::LeftOut) run.skippedWords[i] = 1;
    c.setColor(7, 0);
    const std::string blanks(layout::kListItemWidth, ' ');
    const bool twoColumns = puzzle.entries.size() > static_cast<std::size_t>(layout::kListColumnLines);
    for (int row = layout::kListTopRow; row < layout::kListTopRow + layout::kListColumnLines; ++row)
      for (int column : {layout::kListFirstColumn, layout::kListSecondColumn}) {
        if (column == layout::kListSecondColumn && !twoColumns) continue;
        c.moveCursor(row, column + m.settings.listShift);
        c.writeText(blanks);
      }
    int line = 0;
    for (const PuzzleEntry& e : puzzle.entries) {
      if (e.outcome == PuzzleEntry::Outcome::LeftOut) continue;
      const layout::ListPlace at = layout::listLine(line, m.settings.listShift);
      c.moveCursor(at.row, at.column);
      if (form >= kListPlain && form <= kListScrambled) c.writeLine(e.shown);
      ++line;
    }
  }

  // The message row: the puzzle screen's bracket goes, the editor's stays.
  if (screen == PassScreen::Puzzle) {
    c.setColor(7, 0);
    c.moveCursor(layout::kMessageRow, layout::kBracketColumn);
    c.writeText(std::string(kColumns - layout::kBracketColumn + 1, ' '));
  } else {
    c.setColor(7, m.colors.alert);
    c.moveCursor(layout::kMessageRow, layout::kHidingListColumn);
    c.writeText(std::string(12, ' '));
  }
  m.grid = puzzle.grid;
  if (m.settings.noRepeats) m.run.repeatsLeft = puzzle.repeats;
  run.puzzle = std::move(puzzle);
  run.solutionShown = false;
  drawGrid(m);
}

void listingPass(Module& m, int form, LeftOut leftOut) {
  HidingRun& run = m.run;
  run.scrambledListShown = 0;
  const std::vector<std::string> items = runItems(m);
  run.listTopRow = layout::kListTopRow;
  run.listColumn = layout::kListFirstColumn;
  run.linesShown = 0;
  int shown = 0;
  for (const std::string& item : items) {
    run.currentWord = item;
    const bool skipped = run.skippedWords[static_cast<std::size_t>(run.linesShown)] == 1;
    run.linesShown += 1;
    if (skipped && leftOut == LeftOut::Omitted) continue;
    m.con.moveCursor(run.listTopRow + shown, run.listColumn + m.settings.listShift);
    if (form == kListScrambled) run.scrambledListShown = 4;
    if (leftOut == LeftOut::Marked && form == kListPlain) m.con.setColor(skipped ? 15 : 7, 0);
    m.con.writeLine(entryInForm(m, form, std::string_view(item).substr(0, layout::kListItemWidth)));
    if (leftOut == LeftOut::Marked) m.con.setColor(7, 0);
    shown += 1;
    wrapListAfter(run, shown);
  }
  run.placementDifficulty = 0;
}

}  // namespace vonk
