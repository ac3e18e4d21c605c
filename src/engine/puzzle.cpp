#include "engine/puzzle.h"

#include <algorithm>
#include <array>

namespace vonk {

namespace {

// The letters of an entry that the grid holds: without its blanks, and
// without the marks the word's letters table leaves out.
std::string lettersToHide(const std::string& listed, const PuzzleOptions& options) {
  std::string letters = listed;
  removeSpaces(letters);
  if (options.letters && !options.letters->unhidden.empty())
    std::erase_if(letters, [&](char c) { return options.letters->unhidden.find(c) != std::string::npos; });
  return letters;
}

// A list word's length: an item of a hand-edited file that is longer is
// hidden as the list shows it, cut.
constexpr std::size_t kListWordLength = 15;

}  // namespace

WordPlace placeOf(const Position& walk, int length) {
  // The steps of directions 1 to 8, in letters (see repeats.h).
  static constexpr int kRowStep[9] = {0, 0, 1, 0, -1, 1, 1, -1, -1};
  static constexpr int kColumnStep[9] = {0, 1, 0, -1, 0, 1, -1, -1, 1};
  const Position first = firstLetter(walk, length);
  const int d = first.direction >= 1 && first.direction <= 8 ? first.direction : 0;
  return {first.row, first.column / 2, kRowStep[d], kColumnStep[d], length};
}

int directionOf(const WordPlace& p) {
  // Indexed by row step + 1 and column step + 1.
  static constexpr int kDirection[3][3] = {{7, 4, 8}, {3, 0, 1}, {6, 2, 5}};
  if (p.rowStep < -1 || p.rowStep > 1 || p.columnStep < -1 || p.columnStep > 1) return 0;
  return kDirection[p.rowStep + 1][p.columnStep + 1];
}

std::string entryInForm(std::string_view entry, ListForm form, char blankMark, Random& rng) {
  switch (form) {
    case ListForm::FirstLetters: return firstLettersForm(entry, blankMark);
    case ListForm::Blanks: return blankPattern(entry, blankMark);
    case ListForm::Scrambled: return scrambleEntry(rng, entry);
    case ListForm::Listed: break;
  }
  return std::string(entry);
}

Puzzle makePuzzle(const std::vector<std::string>& items, const PuzzleGrid& shape, const PuzzleOptions& options,
                  double seed, Random& rng, const MakingSteps& steps, const std::function<double()>& reseed) {
  Puzzle p;
  p.grid = shape;
  p.seed = seed;
  p.options = options;
  p.entries.resize(items.size());
  auto shownForm = [&](const std::string& listed, Random& g) {
    // The scrambled list seeds the generator again for every entry.
    if (options.form == ListForm::Scrambled) g.seedRandom(reseed ? reseed() : seed);
    return entryInForm(listed, options.form, options.blankMark, g);
  };

  for (std::size_t i = 0; i < items.size(); ++i) p.entries[i].listed = items[i].substr(0, kListWordLength);
  // The order the entries are hidden in: the list's, or the longest words
  // first (of equal ones, the list's order), which leaves the short words
  // the gaps between the long ones. The puzzle lists them in the list's
  // order whatever the order of hiding.
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (options.order == HidingOrder::Longest) {
    auto letterCount = [&](std::size_t i) { return lettersToHide(p.entries[i].listed, options).size(); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return letterCount(a) > letterCount(b); });
  }

  rng.seedRandom(seed);
  std::size_t k = 0;
  for (bool quit = false; k < order.size() && !quit; ++k) {
    const std::size_t i = order[k];
    PuzzleEntry& e = p.entries[i];
    const std::string letters = lettersToHide(e.listed, options);
    for (;;) {  // once per try of this entry; again after KeepTrying
      e.shown = shownForm(e.listed, rng);
      if (steps.shown) steps.shown(i, e.shown);
      if (letters.empty()) {
        e.outcome = PuzzleEntry::Outcome::Empty;
        break;
      }
      int effort = 0;
      const Placement placed = hideWord(p.grid, rng, letters, options.directionCount, effort);
      if (effort <= kEffortBound) {
        e.outcome = PuzzleEntry::Outcome::Placed;
        const Position walk = positionOf(placed);
        e.place = placeOf(walk, static_cast<int>(letters.size()));
        p.hidden.push_back({letters, walk, static_cast<int>(i)});
        if (steps.placed) steps.placed(i, placed, letters, effort);
        break;
      }
      const Difficulty d = steps.doesNotFit ? steps.doesNotFit(i) : Difficulty::NextWord;
      if (d == Difficulty::KeepTrying) continue;
      e.outcome = PuzzleEntry::Outcome::LeftOut;
      quit = d == Difficulty::Quit;
      break;
    }
  }
  // Entries after a Quit are never shown; their form is what the list would
  // have shown, drawn apart from the puzzle's generator.
  for (Random apart; k < order.size(); ++k) {
    PuzzleEntry& e = p.entries[order[k]];
    e.shown = shownForm(e.listed, apart);
    e.outcome = PuzzleEntry::Outcome::LeftOut;
  }

  if (!options.message.empty()) {
    // The message takes the free cells in reading order; being letters
    // before the filling, they stand in the solution as the words do.
    std::size_t next = 0;
    for (int r = 1; r <= p.grid.gridRows; ++r)
      for (int c = 2; c <= p.grid.gridLastColumn; c += 2) {
        std::int16_t& cell = p.grid.letterGrid[r][c];
        if (cell != kEmptyCell && cell != kOpenCell) continue;
        ++p.freeCells;
        if (next < options.message.size()) cell = static_cast<unsigned char>(options.message[next++]);
      }
    p.messageFits = next == options.message.size();
  }
  // The filler's letters: A to Z, and the letters of the character set
  // beyond them that the words use (codes 128 to 165, the accented letters,
  // and 224 to 238, the Greek), in the order of their codes.
  std::string alphabet;
  if (options.letters) {
    alphabet = options.letters->filler;
  } else if (options.fillWithTheListsLetters) {
    std::array<bool, 256> used{};
    for (const HiddenWord& w : p.hidden)
      for (char c : w.letters) used[static_cast<unsigned char>(c)] = true;
    for (int code = 128; code <= 238; ++code)
      if (used[static_cast<std::size_t>(code)] && (code <= 165 || code >= 224)) alphabet.push_back(static_cast<char>(code));
    if (!alphabet.empty()) {
      std::string letters;
      for (char c = 'A'; c <= 'Z'; ++c) letters.push_back(c);
      alphabet = letters + alphabet;
    }
  }
  if (alphabet.empty()) fillGrid(p.grid, rng);
  else fillGridFrom(p.grid, rng, alphabet);
  auto drawLetter = [&rng, &alphabet] {
    return alphabet.empty() ? randomLetter(rng)
                            : static_cast<unsigned char>(alphabet[static_cast<std::size_t>(rng.below(static_cast<int>(alphabet.size())))]);
  };
  const bool blocking = options.blocked && !options.blocked->empty();
  if (options.removeRepeats || blocking) {
    static const std::vector<HiddenWord> kNoWords;
    static const std::vector<std::string> kNone;
    RepeatRemoval removal = removeRepeats(p.grid, options.removeRepeats ? p.hidden : kNoWords, drawLetter,
                                          blocking ? *options.blocked : kNone);
    if (options.removeRepeats) p.repeats = std::move(removal.remaining);
    for (const BlockedReading& b : removal.blockedLeft) {
      const std::string& word = (*options.blocked)[b.word];
      p.blocked.push_back({word, placeOf(b.at, static_cast<int>(word.size()))});
    }
  }
  return p;
}

std::vector<std::string> blockedWordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::string word;
    bool letters = line.size() >= 3;
    for (char c : line) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      letters = letters && c >= 'A' && c <= 'Z';
      word.push_back(c);
    }
    if (letters && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(std::move(word));
  }
  return words;
}

std::vector<Repeat> repeatsOf(const Puzzle& p) {
  return p.options.removeRepeats ? p.repeats : findRepeats(p.grid, p.hidden);
}

}  // namespace vonk
