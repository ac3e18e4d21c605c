// The command line of `vonk make`, `vonk import`, `vonk lists`, `vonk show`
// and `vonk samples`: what each command was asked to do, with its defaults,
// checked before anything is read or written.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/colors.h"
#include "engine/grid.h"

namespace vonk::shell {

// A command line that cannot be run: the message names what is wrong. The
// command ends with exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A seed is a clock reading: seconds since midnight in steps of 1/100 s, as
// the puzzle maker seeds its generator. It is kept in hundredths so that
// N, N+1, ... and its printed form are exact.
struct Seed {
  std::int64_t hundredths = 0;
  double seconds() const { return static_cast<double>(hundredths) / 100.0; }
  Seed next(int k) const { return Seed{hundredths + 100 * static_cast<std::int64_t>(k)}; }
  // "45296", "45296.5", "45296.37": the shortest form that reads back the same.
  std::string text() const;
};
// The largest whole seed: the generator takes the seed as a single-precision
// number, whose whole numbers are all distinct up to here.
inline constexpr std::int64_t kLargestSeed = 16777215;
// "123", "123.4", "123.45" (0 to kLargestSeed); nothing else.
std::optional<Seed> parseSeed(std::string_view text);
// A clock reading as the seed it stands for.
Seed seedOfClock(double secondsSinceMidnight);

enum class GridKind { Full, Reduced, Shape, Box };
// The smallest box of --grid ROWSxCOLUMNS.
inline constexpr int kSmallestBox = 5;
enum class Format { Page, Puz, Json, Pdf, Svg, Png };
// The formats of worksheets: the sheet options go with these.
inline bool isSheetFormat(Format f) { return f == Format::Pdf || f == Format::Svg || f == Format::Png; }
// --format svg and png: a file a page (see vonk(1)); PNG at --resolution.
inline constexpr int kDefaultResolution = 150;
inline constexpr int kLeastResolution = 30;
inline constexpr int kMostResolution = 600;

inline constexpr int kLargestCount = 100000;
inline constexpr int kSmallestFontSize = 6;
inline constexpr int kLargestFontSize = 32;
inline constexpr int kLargeFontSize = 16;

struct MakeOptions {
  bool help = false;
  std::string list;              // the list's name, upper case
  // A file of words (any alphabet, one a line; "-" standard input) in
  // place of a saved list; list is then the name of its titles: the file's
  // name as vonk import makes a list name of it, WORDS for "-".
  std::string wordFile;
  std::string path;              // the data path as typed ("" the current folder)
  GridKind grid = GridKind::Full;
  std::string shapeFile;         // host path of the saved puzzle, with GridKind::Shape
  int boxRows = 0, boxColumns = 0;  // with GridKind::Box: its letters
  int half = 1;                  // which 15 words a reduced grid takes
  // The puzzle maker's start-up settings, unless asked otherwise.
  int directionCount = PuzzleSettings{}.directionCount;  // 2, 4 or 8
  int listingOption = PuzzleSettings{}.listingOption;    // 1 listed, 2 first letters, 3 blanks, 4 scrambled
  std::string blankMark = PuzzleSettings{}.blankMark;
  std::optional<Seed> seed;      // none: from the clock
  int count = 1;
  bool solution = false;
  Format format = Format::Page;
  int printerType = 0;           // 0: the one PSWITCH.DAT names
  std::string paper;             // with a sheet format: "a4", "letter", "" the system's
  std::string blockFile;         // more words to keep out of the filler ("" none)
  std::string message;           // letters A to Z for the free cells ("" none)
  bool lowerCase = false;        // json and the worksheets in small letters
  // The worksheet's layout (--format pdf, svg or png).
  std::string title;             // UTF-8; "" the list's name
  std::string instructions;      // UTF-8; "" the line that names the directions
  bool noInstructions = false;
  bool nameLine = false;
  bool sortAlpha = false;        // the word list alphabetical; false: list order
  bool large = false;            // large print: the list in kLargeFontSize points
  int fontSize = 0;              // the list's points; 0 the default
  int perPage = 1;               // sheets to a page: 1, 2 or 4
  int keysPerPage = 4;           // answer keys to a page: 1, 2 or 4
  int resolution = kDefaultResolution;  // with Format::Png: dots per inch
  std::string output;            // "" standard output
  bool quiet = false;            // no progress on the terminal
  bool allowRepeats = false;
  bool strict = false;
  bool longestFirst = true;      // the order of hiding; false: the list's
  int keepTrying = 3;            // tries again for a word that does not fit
};

struct ImportOptions {
  bool help = false;
  std::string file;              // host path of the text file
  std::string name;              // "" derive it from the file's name
  std::string path;
  bool replace = false;
};

// `vonk lists`, `vonk show LIST` and `vonk samples`.
struct ListOptions {
  bool help = false;
  std::string list;              // show only
  std::string path;
};

// Each takes the arguments after "vonk": args[0] is the command's name.
// Throws UsageError.
MakeOptions parseMake(const std::vector<std::string>& args);
// The pages of a set of pictures (--format svg or png), a file each.
int picturePages(const MakeOptions& o);
ImportOptions parseImport(const std::vector<std::string>& args);
ListOptions parseLists(const std::vector<std::string>& args);
ListOptions parseShow(const std::vector<std::string>& args);
ListOptions parseSamples(const std::vector<std::string>& args);

// A text with its letters A to Z in small letters, or a to z in capitals;
// every other byte as it is (names and values typed on a command line).
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);

// A list name as typed on the command line: upper case, 1 to 8 characters
// that a DOS file name may hold, no dot and no blank. Throws UsageError.
std::string checkedListName(std::string_view typed);

// The help texts: vonk --help names every command, each command its options.
// The main help around the list of commands (see commands.h).
extern const char* const kMainHelpStart;
extern const char* const kMainHelpEnd;
extern const char* const kMakeHelp;
extern const char* const kImportHelp;
extern const char* const kListsHelp;
extern const char* const kShowHelp;
extern const char* const kSamplesHelp;


}  // namespace vonk::shell
