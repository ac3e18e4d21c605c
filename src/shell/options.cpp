/*
 * Turns the argument vector of each command into a filled option struct, and holds the help texts
 * that go with it. The parsers share one path: scan walks the arguments with getopt_long and calls
 * back with each option and operand. A value is checked as it arrives, while rules between options
 * wait until the scan is over, because options may come in any order. When help was asked for, the
 * parser returns before those later checks, so callers have to look at help before they use any
 * other field. Bad input leaves as a UsageError. getopt keeps its state in globals, so two scans
 * must not run at the same time.
 */
#include "shell/options.h"

#include <getopt.h>

#include <cstring>
#include <functional>

#include "console/files.h"
#include "output/sheet.h"
#include "shell/importer.h"

namespace vonk::shell {

namespace {

// A whole number of decimal digits only, or nothing.
std::optional<std::int64_t> wholeNumber(std::string_view text, std::int64_t largest) {
  // Twelve digits at most keep v below 10^12, so the multiplication below cannot overflow 64 bits,
  // and the comparison with largest can wait until the loop is done. Leading zeros count towards
  // the twelve. A sign, a blank or a decimal point makes the text no number.
  if (text.empty() || text.size() > 12) return std::nullopt;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > largest) return std::nullopt;
  return v;
}

// Puts the command in front of the message, as in "vonk make: ...". Being noreturn matters to the
// callers: they test an optional, call this, and dereference the optional on the next line without
// an else.
[[noreturn]] void usage(const std::string& command, const std::string& what) {
  throw UsageError("vonk " + command + ": " + what);
}

// getopt_long over a copy of the arguments, with its own messages off: each
// option is handed to `take` with its argument ("" for a flag), each operand
// to `operand`. GNU getopt permutes, so options may follow the operands.
void scan(const std::string& command, const std::vector<std::string>& args, const char* shortOptions,
          const option* longOptions, const std::function<void(int, const std::string&)>& take,
          const std::function<void(const std::string&)>& operand) {
  // getopt_long wants writable char pointers and reorders them, while args is const, so each
  // argument gets a buffer of its own with a closing NUL.
  std::vector<std::vector<char>> storage;
  std::vector<char*> argv;
  for (const std::string& a : args) {
    storage.emplace_back(a.begin(), a.end());
    storage.back().push_back('\0');
  }
  // The pointers are taken in a second pass, once the NULs are on: appending to a buffer may move
  // it, and a pointer taken earlier would dangle. storage has to outlive the loop below, as argv
  // and optarg point into it.
  for (auto& s : storage) argv.push_back(s.data());
  // The closing null follows the argv convention and is not counted in argc. getopt takes element
  // 0 for the program's name and does not read it, so args has to begin with a word that may be
  // skipped, such as the command itself.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());

  // A leading ":" makes a missing argument ':' rather than '?'.
  const std::string optstring = std::string(":") + shortOptions;
  opterr = 0;
  optind = 0;  // GNU: start afresh, also after an earlier scan
  for (;;) {
    const int c = getopt_long(argc, argv.data(), optstring.c_str(), longOptions, nullptr);
    if (c == -1) break;
    if (c == '?' || c == ':') {
      // The element just read, when it is a long option (GNU getopt has
      // moved the operands before it out of the way); else the short option
      // in optopt. A long option's optopt is its value, or 0 when unknown.
      const std::string read = optind >= 1 ? argv[static_cast<std::size_t>(optind - 1)] : "";
      // Cuts off an attached value, so "--strict=1" is reported as "--strict". The size test below
      // keeps a bare "--" from counting as a long option.
      std::string name = read.substr(0, read.find('='));
      bool isLong = name.size() > 2 && name.compare(0, 2, "--") == 0;
      // A nonzero optopt may belong to a short option while the element before it is a long one.
      // In "--strict -zq" getopt is still inside "-zq" when it meets z, so the element looked at
      // is "--strict". The loop accepts the long name only when its own value is optopt; here it
      // is not, and the message names "-z".
      if (isLong && optopt != 0) {
        isLong = false;
        for (const option* o = longOptions; o->name; ++o)
          if (o->val == optopt && name.substr(2) == o->name) isLong = true;
      }
      if (!isLong) name = std::string("-") + static_cast<char>(optopt);
      // Three errors are told apart in this order: '?' with a known long option means a flag was
      // given a value, any other '?' is an unknown option, and what is left is ':', a missing
      // value.
      if (c == '?' && isLong && optopt != 0) usage(command, "option '" + name + "' takes no value");
      if (c == '?') usage(command, "unknown option '" + name + "'");
      usage(command, "option '" + name + "' needs a value");
    }
    // A flag has a null optarg, which must not reach the std::string constructor. An option given
    // an empty value, such as "--title=", also arrives as "", so the options that need a text test
    // for empty themselves.
    take(c, optarg ? std::string(optarg) : std::string());
  }
  // After the permutation the operands stand from optind to the end, in the order they were typed.
  // A lone "-" counts as an operand, which the import command relies on for standard input, and so
  // does whatever follows "--".
  for (int i = optind; i < argc; ++i) operand(argv[static_cast<std::size_t>(i)]);
}

// Codes for options without a short letter. They start at 1000, above any character value, so they
// can share one switch with the letters and not collide. Each has to be distinct.
constexpr int kAllowRepeats = 1000;
constexpr int kStrict = 1001;
constexpr int kPaper = 1002;
constexpr int kOrder = 1003;
constexpr int kKeepTrying = 1004;
constexpr int kBlock = 1005;
constexpr int kMessage = 1006;
constexpr int kCase = 1007;
constexpr int kTitle = 1008;
constexpr int kInstructions = 1009;
constexpr int kNoInstructions = 1010;
constexpr int kNameLine = 1011;
constexpr int kSort = 1012;
constexpr int kLarge = 1013;
constexpr int kFontSize = 1014;
constexpr int kPerPage = 1015;
constexpr int kKeysPerPage = 1016;
constexpr int kWordFile = 1017;
constexpr int kResolution = 1018;
// The most tries a word that does not fit gets again: each costs as much as
// the word's first, and more rarely pay.
constexpr long kMostTries = 100;

}  // namespace

// The seed is held as a whole number of hundredths, so adding and comparing seeds is exact; the
// decimal point comes back only in the text.
std::string Seed::text() const { return hundredthsText(hundredths); }

// Splits the text at the first dot and builds hundredths from integers, without floating point:
// "45296.37" gives 4529600 + 37 = 4529637. Both sides of a dot need digits, so ".5" and "7." are
// refused, and a second dot fails as a non-digit in the fraction. The whole part may be
// kLargestSeed itself and still carry a fraction, so the largest value accepted is kLargestSeed *
// 100 + 99.
std::optional<Seed> parseSeed(std::string_view text) {
  const std::size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  auto w = wholeNumber(whole, kLargestSeed);
  if (!w) return std::nullopt;
  if (dot != std::string_view::npos && (frac.empty() || frac.size() > 2)) return std::nullopt;
  std::int64_t hundredths = *w * 100;
  if (!frac.empty()) {
    auto f = wholeNumber(frac, 99);
    if (!f) return std::nullopt;
    // A single decimal is tenths: "45296.5" adds 50, the same as "45296.50", while "45296.05" adds
    // 5.
    hundredths += frac.size() == 1 ? *f * 10 : *f;
  }
  return Seed{hundredths};
}

Seed seedOfClock(double secondsSinceMidnight) {
  double h = secondsSinceMidnight * 100.0 + 0.5;
  if (h < 0) h = 0;
  return Seed{static_cast<std::int64_t>(h)};
}

// Gives the upper-case form of a typed name, or throws a UsageError that does not name the
// command; the parsers catch it and send it through usage to add that. Dot, blank and backslash
// are refused on top of validDosName, so the result is a bare name with no extension or folder.
// The length is counted in bytes.
std::string checkedListName(std::string_view typed) {
  const std::string name = asciiUpper(typed);
  if (name.empty()) throw UsageError("a list name cannot be empty");
  if (name.size() > 8) throw UsageError("list name '" + name + "' is longer than 8 characters");
  bool plain = validDosName(name) && name.find_first_of(". \\") == std::string::npos;
  // Refuses DEL and every byte above it. The cast is needed where char is signed: a high byte
  // would be negative there and pass the comparison.
  for (char c : name) plain = plain && static_cast<unsigned char>(c) <= 126;
  if (!plain) throw UsageError("list name '" + name + "' holds a character a list name may not hold");
  return name;
}

namespace {

// A text the sheet prints: UTF-8 without control codes, which no font
// draws and a terminal showing a message would obey.
void checkSheetText(const std::string& cmd, const std::string& option, const std::string& text) {
  // The loop has no step of its own: decodeUtf8 moves i past the character it reads. An empty text
  // passes, so callers that need one test for that first.
  for (std::size_t i = 0; i < text.size();) {
    const long cp = decodeUtf8(text, i);
    if (cp < 0) usage(cmd, option + " is not UTF-8 text");
    // Covers the control codes below the blank, which include tab and newline, and those from DEL
    // to 0x9F. The message gives the name of the code point instead of the character itself, so
    // the terminal does not receive it.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
      usage(cmd, option + " holds the control character " + codePointName(cp) + ", which a sheet cannot print");
  }
}

}  // namespace

// Changes A to Z and nothing else, whatever the locale. The bytes of other UTF-8 characters pass
// through unchanged, so the text stays valid and keeps its length.
std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The counterpart of asciiLower, with the same limit: an accented small letter stays small.
std::string asciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Divides rounding up, for the puzzles and again for the keys, since keys start on pages of their
// own. 30 puzzles at 4 a page take (30 + 3) / 4 = 8 pages; with solutions at 4 a page, 16. Neither
// per-page number may be 0; parseMake accepts 1, 2 and 4.
int picturePages(const MakeOptions& o) {
  const auto pagesOf = [&](int per) { return (o.count + per - 1) / per; };
  return pagesOf(o.perPage) + (o.solution ? pagesOf(o.keysPerPage) : 0);
}

// Reads all options in one scan, then applies the rules that tie options together. An option given
// twice takes its last value. A bad value throws during the scan, so it wins over --help wherever
// that stands.
MakeOptions parseMake(const std::vector<std::string>& args) {
  const std::string cmd = "make";
  // An option that has a short form carries the same letter as its value, so both spellings reach
  // one case of the switch. The null third field makes getopt_long return that value, and the row
  // of nulls ends the table, also for the loop in scan.
  static const option longOptions[] = {
      {"path", required_argument, nullptr, 'p'},       {"grid", required_argument, nullptr, 'g'},
      {"half", required_argument, nullptr, 'H'},       {"directions", required_argument, nullptr, 'd'},
      {"words", required_argument, nullptr, 'w'},      {"mark", required_argument, nullptr, 'm'},
      {"seed", required_argument, nullptr, 's'},       {"count", required_argument, nullptr, 'n'},
      {"solution", no_argument, nullptr, 'S'},         {"format", required_argument, nullptr, 'f'},
      {"printer", required_argument, nullptr, 'P'},    {"output", required_argument, nullptr, 'o'},
      {"allow-repeats", no_argument, nullptr, kAllowRepeats},
      {"strict", no_argument, nullptr, kStrict},       {"paper", required_argument, nullptr, kPaper},
      {"order", required_argument, nullptr, kOrder},   {"keep-trying", required_argument, nullptr, kKeepTrying},
      {"block", required_argument, nullptr, kBlock},   {"message", required_argument, nullptr, kMessage},
      {"case", required_argument, nullptr, kCase},
      {"title", required_argument, nullptr, kTitle},   {"instructions", required_argument, nullptr, kInstructions},
      {"no-instructions", no_argument, nullptr, kNoInstructions},
      {"name-line", no_argument, nullptr, kNameLine},  {"sort", required_argument, nullptr, kSort},
      {"large", no_argument, nullptr, kLarge},         {"font-size", required_argument, nullptr, kFontSize},
      {"per-page", required_argument, nullptr, kPerPage},
      {"keys-per-page", required_argument, nullptr, kKeysPerPage},
      {"quiet", no_argument, nullptr, 'q'},
      {"word-file", required_argument, nullptr, kWordFile},
      {"resolution", required_argument, nullptr, kResolution},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0}};
  MakeOptions o;
  // This and resolutionGiven record that the option was typed, which the stored value cannot tell
  // once it equals the default.
  bool halfGiven = false;
  bool resolutionGiven = false;
  std::vector<std::string> sheetOptions;  // those that only a worksheet has
  std::vector<std::string> operands;
  // A colon after a letter means the option takes a value. The letters here have to agree with the
  // long table on that, or the two spellings of one option would behave differently.
  scan(cmd, args, "p:g:H:d:w:m:s:n:Sf:P:o:qh", longOptions,
       [&](int c, const std::string& v) {
         switch (c) {
           case 'h': o.help = true; break;
           case 'p': o.path = v; break;
           case 'g': {
             // Decided in order: the two words, then digits on both sides of the first x, then a
             // shape. "8x8" and "10X12" are boxes; "box" and "8x8.puz" fail the digit tests and go
             // on as shapes.
             const std::string l = asciiLower(v);
             if (l == "full") o.grid = GridKind::Full;
             else if (l == "reduced") o.grid = GridKind::Reduced;
             else if (const std::size_t x = l.find('x');
                      x != std::string::npos && x > 0 && x + 1 < l.size() &&
                      l.find_first_not_of("0123456789", 0) == x && l.find_first_not_of("0123456789", x + 1) == std::string::npos) {
               // A box of ROWS x COLUMNS letters.
               const auto rows = wholeNumber(l.substr(0, x), 1000), columns = wholeNumber(l.substr(x + 1), 1000);
               // Anything written as a box but out of range is an error and does not fall through
               // to a shape, so "99x99" is not looked for as a file; "./8x8" would name a file
               // called 8x8. kGridColumns is halved to give a width in letters.
               if (!rows || !columns || *rows < kSmallestBox || *rows > kGridRows || *columns < kSmallestBox ||
                   *columns > kGridColumns / 2)
                 usage(cmd, "--grid " + v + ": a box is from 5x5 to " + std::to_string(kGridRows) + "x" +
                                std::to_string(kGridColumns / 2) + " letters");
               // The box size counts only while grid is Box. A later --grid changes the kind and
               // leaves these numbers standing, so grid has to be read first; the same goes for
               // shapeFile.
               o.grid = GridKind::Box;
               o.boxRows = static_cast<int>(*rows);
               o.boxColumns = static_cast<int>(*columns);
             }
             else if (v.empty()) usage(cmd, "--grid needs full, reduced, a shape's name or a saved puzzle's file");
             else {
               // Takes the text as typed, not the lower-case copy, since file names may depend on
               // case. Whether such a shape or file exists is not tested here.
               o.grid = GridKind::Shape;
               o.shapeFile = v;
             }
             break;
           }
           case 'H':
             if (v != "1" && v != "2") usage(cmd, "--half must be 1 or 2, not '" + v + "'");
             // The comparison above has pinned the whole value to one digit, so its first
             // character is the number. The same step serves directions, printer and the per-page
             // options.
             o.half = v[0] - '0';
             halfGiven = true;
             break;
           case 'd':
             if (v != "2" && v != "4" && v != "8") usage(cmd, "--directions must be 2, 4 or 8, not '" + v + "'");
             o.directionCount = v[0] - '0';
             break;
           case 'w': {
             static constexpr const char* kForms[] = {"listed", "letters", "blanks", "scrambled"};
             const std::string l = asciiLower(v);
             // 0 marks "no match" during the search. A form's number is its place in kForms plus
             // one, so "listed" is 1 and "scrambled" is 4; reordering the array would renumber the
             // forms.
             o.listingOption = 0;
             for (int i = 0; i < 4; ++i)
               if (l == kForms[i]) o.listingOption = i + 1;
             if (o.listingOption == 0)
               usage(cmd, "--words must be listed, letters, blanks or scrambled, not '" + v + "'");
             break;
           }
           case 'm':
             if (v != "_" && v != ".") usage(cmd, "--mark must be _ or ., not '" + v + "'");
             o.blankMark = v;
             break;
           case 's': {
             auto seed = parseSeed(v);
             if (!seed)
               usage(cmd, "--seed must be a number from 0 to " + std::to_string(kLargestSeed) +
                              " with at most two decimals, not '" + v + "'");
             o.seed = seed;
             break;
           }
           case 'n': {
             // wholeNumber tests the upper limit, and the line below adds the lower one. The empty
             // result has to be tested first, before n is dereferenced.
             auto n = wholeNumber(v, kLargestCount);
             if (!n || *n < 1)
               usage(cmd, "--count must be a whole number from 1 to " + std::to_string(kLargestCount) + ", not '" +
                              v + "'");
             o.count = static_cast<int>(*n);
             break;
           }
           case 'S': o.solution = true; break;
           case 'f': {
             const std::string l = asciiLower(v);
             if (l == "page") o.format = Format::Page;
             else if (l == "puz") o.format = Format::Puz;
             else if (l == "json") o.format = Format::Json;
             else if (l == "pdf") o.format = Format::Pdf;
             else if (l == "svg") o.format = Format::Svg;
             else if (l == "png") o.format = Format::Png;
             else usage(cmd, "--format must be page, puz, json, pdf, svg or png, not '" + v + "'");
             break;
           }
           case 'P':
             if (v != "1" && v != "2") usage(cmd, "--printer must be 1 or 2, not '" + v + "'");
             o.printerType = v[0] - '0';
             break;
           case 'o':
             // An empty name is refused because an empty output means standard output. "-" is
             // stored that way on purpose, so later checks need to know one form only.
             if (v.empty()) usage(cmd, "--output needs a file name");
             o.output = v == "-" ? std::string() : v;
             break;
           case 'q': o.quiet = true; break;
           case kAllowRepeats: o.allowRepeats = true; break;
           case kOrder: {
             const std::string l = asciiLower(v);
             if (l != "longest" && l != "list") usage(cmd, "--order must be longest or list, not '" + v + "'");
             o.longestFirst = l == "longest";
             break;
           }
           case kKeepTrying: {
             // No lower limit is tested, unlike --count: 0 is allowed and asks for no further
             // tries.
             auto n = wholeNumber(v, kMostTries);
             if (!n) usage(cmd, "--keep-trying must be a whole number from 0 to " + std::to_string(kMostTries) + ", not '" + v + "'");
             o.keepTrying = static_cast<int>(*n);
             break;
           }
           case kStrict: o.strict = true; break;
           case kMessage: {
             // Letters only: blanks and marks between the words drop out.
             o.message.clear();
             // "Meet at 9!" becomes MEETAT. Digits go too, and so do the bytes of letters outside
             // A to Z, so a text made of those alone ends in the error below. The message is
             // cleared first, so a second --message replaces the first.
             for (char letter : v) {
               if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
               if (letter >= 'A' && letter <= 'Z') o.message.push_back(letter);
             }
             if (o.message.empty()) usage(cmd, "--message needs letters A to Z, not '" + v + "'");
             break;
           }
           case kCase: {
             const std::string l = asciiLower(v);
             if (l != "lower" && l != "upper") usage(cmd, "--case must be upper or lower, not '" + v + "'");
             o.lowerCase = l == "lower";
             break;
           }
           case kBlock:
             if (v.empty()) usage(cmd, "--block needs a file of words");
             o.blockFile = v;
             break;
           case kPaper: {
             const std::string l = asciiLower(v);
             if (l != "a4" && l != "letter") usage(cmd, "--paper must be a4 or letter, not '" + v + "'");
             // Stored in lower case whatever was typed. An empty paper goes on meaning that none
             // was given, which the check after the scan reads.
             o.paper = l;
             break;
           }
           case kTitle:
             if (v.empty()) usage(cmd, "--title needs a text");
             checkSheetText(cmd, "--title", v);
             o.title = v;
             sheetOptions.push_back("--title");
             break;
           case kInstructions:
             if (v.empty()) usage(cmd, "--instructions needs a text (--no-instructions leaves the line out)");
             checkSheetText(cmd, "--instructions", v);
             o.instructions = v;
             sheetOptions.push_back("--instructions");
             break;
           case kNoInstructions:
             o.noInstructions = true;
             sheetOptions.push_back("--no-instructions");
             break;
           case kNameLine:
             o.nameLine = true;
             sheetOptions.push_back("--name-line");
             break;
           case kSort: {
             const std::string l = asciiLower(v);
             if (l != "list" && l != "alpha") usage(cmd, "--sort must be list or alpha, not '" + v + "'");
             o.sortAlpha = l == "alpha";
             // Noted even when the value is the default: "--sort list" asks for a worksheet just
             // as "--sort alpha" does, and is refused with other formats.
             sheetOptions.push_back("--sort");
             break;
           }
           case kLarge:
             o.large = true;
             sheetOptions.push_back("--large");
             break;
           case kFontSize: {
             const auto n = wholeNumber(v, kLargestFontSize);
             if (!n || *n < kSmallestFontSize)
               usage(cmd, "--font-size must be a whole number of points from " + std::to_string(kSmallestFontSize) +
                              " to " + std::to_string(kLargestFontSize) + ", not '" + v + "'");
             // Leaves 0 to mean that no size was given, which is how the check against --large
             // tells.
             o.fontSize = static_cast<int>(*n);
             sheetOptions.push_back("--font-size");
             break;
           }
           case kPerPage:
           case kKeysPerPage: {
             // Both options take the same values, so c chooses the name for the messages and the
             // field that is set.
             const std::string name = c == kPerPage ? "--per-page" : "--keys-per-page";
             if (v != "1" && v != "2" && v != "4") usage(cmd, name + " must be 1, 2 or 4, not '" + v + "'");
             (c == kPerPage ? o.perPage : o.keysPerPage) = v[0] - '0';
             sheetOptions.push_back(name);
             break;
           }
           case kWordFile:
             if (v.empty()) usage(cmd, "--word-file needs a file of words, or - for standard input");
             o.wordFile = v;
             break;
           case kResolution: {
             const auto n = wholeNumber(v, kMostResolution);
             if (!n || *n < kLeastResolution)
               usage(cmd, "--resolution must be a whole number of dots per inch from " + std::to_string(kLeastResolution) +
                              " to " + std::to_string(kMostResolution) + ", not '" + v + "'");
             o.resolution = static_cast<int>(*n);
             resolutionGiven = true;
             break;
           }
           // Each code in the tables has its case above. One added to the tables without a case
           // would end here and be ignored without a message.
           default: break;
         }
       },
       [&](const std::string& a) { operands.push_back(a); });
  // Comes before the operand checks, so "vonk make --help" works without a list. The other fields
  // may be half filled and have not been checked against each other.
  if (o.help) return o;
  // Has to wait until here because --format may follow the options that depend on it, as in
  // "--title Birds -f pdf". The message names the first such option typed.
  if (!sheetOptions.empty() && !isSheetFormat(o.format))
    usage(cmd, sheetOptions.front() + " goes with --format pdf, svg or png");
  if (resolutionGiven && o.format != Format::Png) usage(cmd, "--resolution goes with --format png");
  if (!o.instructions.empty() && o.noInstructions) usage(cmd, "--instructions and --no-instructions exclude each other");
  if (o.large && o.fontSize != 0) usage(cmd, "--large and --font-size exclude each other: --large is --font-size 16");
  // Tests the result, not whether the option was typed, so "--case upper" passes with every
  // format.
  if (o.lowerCase && o.format != Format::Json && !isSheetFormat(o.format))
    usage(cmd, "--case lower is for --format json, pdf, svg or png: the printed page and the saved file are in capitals");
  if (!o.wordFile.empty()) {
    if (!operands.empty())
      usage(cmd, "--word-file takes the place of a list: give the file or a list's name, not also '" + operands[0] + "'");
    // The list's name comes from the file's name. Standard input has none, and a file's name may
    // yield nothing usable; both cases become WORDS, so list is not empty after this branch.
    o.list = o.wordFile == "-" ? "" : listNameOfFile(o.wordFile).name;
    if (o.list.empty()) o.list = "WORDS";
  } else {
    if (operands.empty()) usage(cmd, "which list? give its name: vonk make LIST");
    if (operands.size() > 1) usage(cmd, "one list at a time, not also '" + operands[1] + "'");
    try {
      o.list = checkedListName(operands[0]);
    } catch (const UsageError& e) {
      usage(cmd, e.what());
    }
  }
  // Also refuses "--half 1", which equals the default, because it asks whether the option was
  // typed.
  if (halfGiven && o.grid != GridKind::Reduced) usage(cmd, "--half goes with --grid reduced");
  if (!o.paper.empty() && !isSheetFormat(o.format)) usage(cmd, "--paper goes with --format pdf, svg or png");
  // "-o -" counts as no output here, since the scan stored it as empty. One puzzle fits on one
  // picture and may go to standard output; with --solution its key takes a second page, and a file
  // name is needed.
  if ((o.format == Format::Svg || o.format == Format::Png) && o.output.empty()) {
    // A picture a page: more than one page is a set of files, which
    // standard output cannot hold.
    const int pages = picturePages(o);
    const std::string ext = o.format == Format::Svg ? "svg" : "png";
    if (pages > 1)
      usage(cmd, "--format " + ext + " writes a file a page, " + std::to_string(pages) + " here: give -o NAME." + ext +
                     " for NAME-1." + ext + ", NAME-2." + ext + ", ...");
  }
  // Puzzles step by one whole second, 100 hundredths, so the last of them uses the first seed plus
  // 100 * (count - 1). Seed 1000 with 30 puzzles ends at 100000 + 2900 = 102900, seed 1029. The
  // cast makes the product 64 bits wide. Without --seed nothing is tested here.
  if (o.seed && o.seed->hundredths + 100 * static_cast<std::int64_t>(o.count - 1) > kLargestSeed * 100 + 99)
    usage(cmd, "--seed " + o.seed->text() + " with --count " + std::to_string(o.count) + " runs past the largest seed, " +
                   std::to_string(kLargestSeed));
  return o;
}

// Takes a file and then an optional name. With one operand the name field is left alone, and a
// later step has to derive it from the file. Neither the file nor an existing list is looked at
// here; replace is only recorded.
ImportOptions parseImport(const std::vector<std::string>& args) {
  const std::string cmd = "import";
  static const option longOptions[] = {{"path", required_argument, nullptr, 'p'},
                                       {"replace", no_argument, nullptr, 'r'},
                                       {"help", no_argument, nullptr, 'h'},
                                       {nullptr, 0, nullptr, 0}};
  ImportOptions o;
  std::vector<std::string> operands;
  scan(cmd, args, "p:rh", longOptions,
       [&](int c, const std::string& v) {
         if (c == 'h') o.help = true;
         else if (c == 'p') o.path = v;
         else if (c == 'r') o.replace = true;
       },
       [&](const std::string& a) { operands.push_back(a); });
  if (o.help) return o;
  if (operands.empty()) usage(cmd, "which file? give it: vonk import FILE [NAME]");
  if (operands.size() > 2) usage(cmd, "a file and a name at most, not also '" + operands[2] + "'");
  o.file = operands[0];
  // The lone "-" reaches the operands because getopt does not take it for an option. It leaves
  // nothing to derive a list name from, so the name stops being optional.
  if (o.file == "-" && operands.size() < 2)
    usage(cmd, "standard input has no file name to name the list after; give one: vonk import - NAME");
  if (operands.size() == 2) {
    try {
      o.name = checkedListName(operands[1]);
    } catch (const UsageError& e) {
      usage(cmd, e.what());
    }
  }
  return o;
}

namespace {

// Parses the commands that know only --path and --help. wantsList decides whether exactly one
// operand is required or none is allowed.
ListOptions parseListCommand(const std::string& cmd, const std::vector<std::string>& args, bool wantsList) {
  static const option withPath[] = {{"path", required_argument, nullptr, 'p'},
                                    {"help", no_argument, nullptr, 'h'},
                                    {nullptr, 0, nullptr, 0}};
  ListOptions o;
  std::vector<std::string> operands;
  scan(cmd, args, "p:h", withPath,
       [&](int c, const std::string& v) {
         if (c == 'h') o.help = true;
         else if (c == 'p') o.path = v;
       },
       [&](const std::string& a) { operands.push_back(a); });
  if (o.help) return o;
  // One number serves both checks below, and it is also the index of the first operand too many:
  // "vonk lists A" has 1 operand where 0 are wanted, and operands[0] is reported.
  const std::size_t wanted = wantsList ? 1 : 0;
  if (operands.size() < wanted) usage(cmd, "which list? give its name: vonk show LIST");
  if (operands.size() > wanted) usage(cmd, "unexpected argument '" + operands[wanted] + "'");
  if (wantsList) {
    try {
      o.list = checkedListName(operands[0]);
    } catch (const UsageError& e) {
      usage(cmd, e.what());
    }
  }
  return o;
}

}  // namespace

ListOptions parseLists(const std::vector<std::string>& args) { return parseListCommand("lists", args, false); }
// The one caller that passes true, which is why the message for a missing list can name "vonk
// show" outright.
ListOptions parseShow(const std::vector<std::string>& args) { return parseListCommand("show", args, true); }
ListOptions parseSamples(const std::vector<std::string>& args) { return parseListCommand("samples", args, false); }

// Stops right after the heading, and kMainHelpEnd opens with a blank line, so the rows of commands
// belong between the two when they are printed.
const char* const kMainHelpStart =
    "Usage: vonk [COMMAND [OPTIONS]]\n"
    "Without a command, VONK starts on the terminal: the word-search puzzle\n"
    "maker on an 80 x 25 text screen, in the folder that holds your word lists\n"
    "(that folder is drive C:).\n"
    "\n"
    "Commands:\n";

const char* const kMainHelpEnd =
    "\n"
    "Examples:\n"
    "  vonk import week3.txt WEEK3\n"
    "  vonk make WEEK3 --seed 100 --count 30 --solution -o week3-pages.txt\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "See vonk(1) for the keys, files and settings.\n";

// The limits and defaults in this text are typed by hand, while the error messages of parseMake
// build theirs from the constants. A changed constant, such as kMostTries or the resolution range,
// shows up in the errors by itself but has to be changed here as well.
const char* const kMakeHelp =
    "Usage: vonk make LIST [OPTIONS]\n"
    "  or:  vonk make --word-file FILE|- [OPTIONS]\n"
    "Makes word-search puzzles of the saved list LIST (or of a file of words):\n"
    "the words hidden, the grid filled and the page laid out as the puzzle\n"
    "maker does it.\n"
    "\n"
    "  -p, --path PATH          the list's folder, or a data path as the settings\n"
    "                           take it (C:\\LISTS\\); default the current folder\n"
    "  -g, --grid full|reduced|ROWSxCOLUMNS|SHAPE|FILE\n"
    "                           the box grid of 22 rows of 23 letters (default),\n"
    "                           the 15 x 15 grid, a box from 5x5 to 22x23 (such\n"
    "                           as 8x8), a ready shape by name in any\n"
    "                           case (apple, butterfly, circle, diamond, fish,\n"
    "                           heart, house, moon, star, tree), or the shape of\n"
    "                           the saved puzzle FILE\n"
    "  -H, --half 1|2           with --grid reduced: words 1 to 15 (default) or\n"
    "                           16 to 30\n"
    "  -d, --directions 2|4|8   the directions the words may run (default 8)\n"
    "      --order longest|list the words hidden longest first (default), which\n"
    "                           places more of a crowded list, or in list order\n"
    "                           as the puzzle maker hides them; the list stands\n"
    "                           in list order either way\n"
    "      --keep-trying N      try a word that does not fit again, up to N times\n"
    "                           (default 3), as K does in the puzzle maker\n"
    "      --word-file FILE|-   in place of LIST: the words of a UTF-8 file (or of\n"
    "                           standard input), one a line, in any alphabet;\n"
    "                           the sheets' title is the file's name\n"
    "  -w, --words listed|letters|blanks|scrambled\n"
    "                           how the word list shows (default listed)\n"
    "  -m, --mark _|.           the mark that stands for a letter (default _)\n"
    "  -s, --seed N             the seed of the first puzzle: a clock reading in\n"
    "                           seconds since midnight, such as 45296 or 45296.37;\n"
    "                           default the clock, shown on standard error\n"
    "  -n, --count K            K puzzles with the seeds N, N+1, ... (default 1)\n"
    "  -S, --solution           each puzzle followed by its solution\n"
    "  -f, --format page|puz|json|pdf|svg|png\n"
    "                           page: the printed page (default); puz: the saved\n"
    "                           text file; json: the grid, the words and where\n"
    "                           they are; pdf: a worksheet a page, with\n"
    "                           --solution the answer keys after them; svg,\n"
    "                           png: a picture a page (see vonk(1))\n"
    "      --resolution DPI     with png: 30 to 600 dots an inch (default 150)\n"
    "      --paper a4|letter    with a worksheet: the paper (default the system's:\n"
    "                           /etc/papersize, PAPERSIZE, else A4)\n"
    "  -P, --printer 1|2        the page of a continuous-feed (1) or single-sheet\n"
    "                           (2) printer; default the type PSWITCH.DAT holds\n"
    "  -o, --output FILE        write FILE, whole or not at all (- or default:\n"
    "                           standard output)\n"
    "  -q, --quiet              no progress line on the terminal\n"
    "      --allow-repeats      let the filler letters spell a listed word again\n"
    "      --case upper|lower   with json or a worksheet: the letters in capitals\n"
    "                           (default) or small, as children learn them first\n"
    "      --message TEXT       the letters of TEXT (A to Z) stand in the cells no\n"
    "                           word uses, row by row from the top left, the rest\n"
    "                           filled as ever; the answer key shows them\n"
    "      --block FILE         keep the words of FILE (one a line) out of the\n"
    "                           filler too, besides the shipped swear words and\n"
    "                           slurs and BLOCKED.TXT of the data path\n"
    "      --title TEXT, --instructions TEXT, --no-instructions, --name-line,\n"
    "      --sort list|alpha, --large, --font-size N\n"
    "      --per-page 1|2|4, --keys-per-page 1|2|4\n"
    "                           a worksheet's layout (see vonk(1))\n"
    "      --strict             exit status 3 when a word does not fit\n"
    "  -h, --help               show this help and exit\n"
    "\n"
    "Example: a class set of 30 puzzles, each followed by its answer key:\n"
    "  vonk make SPELLING --seed 1000 --count 30 --solution -o class.txt\n"
    "and as 30 worksheets, then their keys, in one PDF:\n"
    "  vonk make SPELLING --seed 1000 --count 30 --solution -f pdf -o class.pdf\n";

// The limits on words and their length are stated for the user; parseImport does not test them, as
// it does not open the file.
const char* const kImportHelp =
    "Usage: vonk import FILE [NAME] [OPTIONS]\n"
    "Makes the word list NAME of FILE, a plain UTF-8 text file with one word or\n"
    "phrase a line (at most 30, each at most 15 characters; blank lines are\n"
    "skipped). NAME defaults to the file's name, cut to a list name. FILE -\n"
    "is standard input, and needs a NAME.\n"
    "\n"
    "  -p, --path PATH   the folder or data path to save the list in (default\n"
    "                    the current folder)\n"
    "  -r, --replace     replace a list of that name\n"
    "  -h, --help        show this help and exit\n"
    "\n"
    "Example:\n"
    "  vonk import week3.txt WEEK3\n"
    "  grep -v '^#' words.txt | vonk import - WEEK3\n";

// This text, kShowHelp and kSamplesHelp describe the options of the one table in parseListCommand,
// so an option added there needs a row in all three.
const char* const kListsHelp =
    "Usage: vonk lists [OPTIONS]\n"
    "Shows the names in the list directory, one a line.\n"
    "\n"
    "  -p, --path PATH   the folder or data path (default the current folder)\n"
    "  -h, --help        show this help and exit\n";

const char* const kShowHelp =
    "Usage: vonk show LIST [OPTIONS]\n"
    "Shows the words of the list LIST, one a line.\n"
    "\n"
    "  -p, --path PATH   the folder or data path (default the current folder)\n"
    "  -h, --help        show this help and exit\n";

// There is no --replace as import has: parseListCommand would report it as an unknown option.
const char* const kSamplesHelp =
    "Usage: vonk samples [OPTIONS]\n"
    "Copies the sample word lists into the current folder and adds them to its\n"
    "list directory, and the ready shapes (HEART.PUZ, STAR.PUZ, ...) beside them\n"
    "for the puzzle maker's grid type 2. A file that is already there is left\n"
    "as it is.\n"
    "\n"
    "  -p, --path PATH   copy them into this folder or data path instead\n"
    "  -h, --help        show this help and exit\n";

}  // namespace vonk::shell
