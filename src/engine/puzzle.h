// A puzzle as a value: what makePuzzle makes of a list, a shape, the
// options and a generator, and what every output shows (the puzzle screen,
// the printed page, the saved file, the JSON, the worksheet and its key).
// Nothing here knows a screen: the puzzle maker draws the steps of the
// making as they happen, every other face reads the finished value.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "engine/engine.h"
#include "engine/grid.h"
#include "engine/letters.h"
#include "engine/repeats.h"

namespace vonk {

// How the words stand beside the grid; the numbers are those of the
// settings (the listing option) and of the shaped-grid editor's LIST field.
enum class ListForm { Listed = 1, FirstLetters = 2, Blanks = 3, Scrambled = 4 };

// The order the words are hidden in: the list's, as the puzzle maker hides
// them, or the longest first, which places more of a crowded list.
enum class HidingOrder { List, Longest };

struct PuzzleOptions {
  int directionCount = 8;  // the first 2, 4 or 8 reading directions
  HidingOrder order = HidingOrder::List;
  // The words that may read nowhere in the filler (see removeRepeats), as
  // blockedWordsOf gives them; none: the filler as drawn. Shared: a class
  // set makes many puzzles of one list.
  std::shared_ptr<const std::vector<std::string>> blocked;
  // The filler draws A to Z and the list's letters beyond them (the
  // accented letters and the Greek of the character set), so that no such
  // cell gives its word away; false: A to Z alone.
  bool fillWithTheListsLetters = false;
  // The words' own letters, when they come from a file of any alphabet:
  // the filler draws letters->filler (whatever fillWithTheListsLetters
  // says), and every face shows the codes as its glyphs. None: the codes
  // are characters of code page 437.
  std::shared_ptr<const Letters> letters;
  // A hidden message (character codes): the cells no word uses, read row by
  // row from the top left, spell it before the rest is filled.
  std::string message;
  ListForm form = ListForm::Listed;
  char blankMark = '_';
  // After filling, a listed word that reads a second time has the filler
  // letters of that reading drawn again (see repeats.h).
  bool removeRepeats = true;
};

// Where a word reads: its first letter's cell (row 1..22, letter column
// 1..23 of the whole grid), the step from each letter to the next (-1, 0
// or 1 in rows and in letter columns), and its number of letters.
struct WordPlace {
  int row = 0;
  int column = 0;
  int rowStep = 0;
  int columnStep = 0;
  int length = 0;
};
// The place of a walk as the engine and the repeat search report it.
WordPlace placeOf(const Position& walk, int length);
// The reading direction 1..8 of a place (see repeats.h).
int directionOf(const WordPlace& place);

// One item of the list and what became of it. Items are character codes,
// cut to a list word's length; an empty item stands in the list as an
// empty line and is not hidden.
struct PuzzleEntry {
  enum class Outcome { Placed, LeftOut, Empty };
  std::string listed;
  std::string shown;  // in the list form, as the list beside the grid shows it
  Outcome outcome = Outcome::Empty;
  WordPlace place;    // with Placed
  bool placed() const { return outcome == Outcome::Placed; }
};

// A blocked word that reads in the grid all the same, because placed
// letters alone spell it: named, so that the teacher can see it.
struct BlockedWord {
  std::string word;
  WordPlace place;
};

struct Puzzle {
  PuzzleGrid grid;  // the filled letters, the solution layer, the geometry
  std::vector<PuzzleEntry> entries;
  // The words as the engine hid them (letters without blanks, their walks),
  // in the order they were hidden.
  std::vector<HiddenWord> hidden;
  // The readings of listed words beyond their places that stay: of hidden
  // letters alone, and with options.removeRepeats off also those in the
  // filler.
  std::vector<Repeat> repeats;
  std::vector<BlockedWord> blocked;
  // The message stands in the free cells; false when it has more letters
  // than the words left free (then the free cells hold what fits).
  bool messageFits = true;
  int freeCells = 0;  // the cells no word uses, with a message
  double seed = 0;
  PuzzleOptions options;
};

// What to do with a word that does not fit: try again (K), go on with the
// next word (N), or leave this word and every later one out (Q).
enum class Difficulty { KeepTrying, NextWord, Quit };

// The steps of the making for a caller that shows them as they happen (the
// puzzle maker's hiding pass). Each may be empty.
struct MakingSteps {
  // An entry is shown at the next line of the list, before each try of it
  // (again after KeepTrying).
  std::function<void(std::size_t entry, const std::string& shown)> shown;
  // The engine placed the entry's letters, after effort (its counter).
  std::function<void(std::size_t entry, const Placement& placed, std::string_view letters, int effort)> placed;
  // The entry did not fit; without an answer it is NextWord.
  std::function<Difficulty(std::size_t entry)> doesNotFit;
};

// Makes the puzzle of items on shape (a grid whose geometry is in use and
// whose cells are empty, or open and blocked for a shaped grid). The
// generator is seeded with seed first. The scrambled form seeds it again
// before each entry it shows, with the reading `reseed` gives (the seed
// when empty; the puzzle maker gives its clock), as the list has always
// done. Then each entry is hidden in the order asked, the rest filled, and with
// removeRepeats the repeats taken out, all from the one generator.
Puzzle makePuzzle(const std::vector<std::string>& items, const PuzzleGrid& shape, const PuzzleOptions& options,
                  double seed, Random& rng, const MakingSteps& steps = {},
                  const std::function<double()>& reseed = {});

// The readings that stay beside the places of the words: those makePuzzle
// kept, or with removeRepeats off every reading the filler made too.
std::vector<Repeat> repeatsOf(const Puzzle& puzzle);

// The blocked words of a text, one a line: upper case, a line starting
// with # a note, blanks around a word dropped; only words of three or more
// letters A to Z are taken (the filler draws A to Z).
std::vector<std::string> blockedWordsOf(std::string_view text);

// An entry in a list form; the scrambled form draws from rng.
std::string entryInForm(std::string_view entry, ListForm form, char blankMark, Random& rng);

}  // namespace vonk
