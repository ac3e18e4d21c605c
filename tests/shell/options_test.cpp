/*
 * Feeds command lines to the option parsers as lists of words and checks the fields they return,
 * or the message of the UsageError they throw. Nothing is made, imported or printed here: the
 * tests go no further than parsing, seed conversion and the help texts. Each argument list starts
 * with the command's own name, as the parsers expect. Bad input is kept in tables of arguments and
 * a piece of the expected message, run by a loop that reports a failure and goes on to the next
 * case.
 */
#include "shell/options.h"
#include "shell/commands.h"

#include <gtest/gtest.h>

namespace vonk::shell {
namespace {

// The braces pick the vector's iterator-range constructor, so each C string is copied into a
// std::string of its own.
std::vector<std::string> words(std::initializer_list<const char*> a) { return {a.begin(), a.end()}; }

TEST(MakeOptions, DefaultsAreThePuzzleMakersStartUpSettings) {
  // Lower case on purpose: the list name must come back in capitals.
  const MakeOptions o = parseMake(words({"make", "colours"}));
  EXPECT_EQ(o.list, "COLOURS");
  EXPECT_EQ(o.path, "");
  EXPECT_EQ(o.grid, GridKind::Full);
  EXPECT_EQ(o.directionCount, 8);
  EXPECT_EQ(o.listingOption, 1);
  EXPECT_EQ(o.blankMark, "_");
  EXPECT_FALSE(o.seed.has_value());
  EXPECT_EQ(o.count, 1);
  EXPECT_EQ(o.format, Format::Page);
  // 0 stands for no --printer given; the values the option itself accepts are 1 and 2.
  EXPECT_EQ(o.printerType, 0);
  // One check for four flags: it fails if any of them is set, without telling which.
  EXPECT_FALSE(o.solution || o.allowRepeats || o.strict || o.help);
}

// Two spellings of one command line must parse alike. The first has the list last, a value joined
// with = and a capital in Scrambled; the second has the list first and a value joined to its
// letter, -d4.
TEST(MakeOptions, LongAndShortFormsAndOptionsAfterTheList) {
  const MakeOptions a = parseMake(words({"make", "--grid", "reduced", "--half=2", "--directions", "4", "--words",
                                         "Scrambled", "--mark", ".", "--seed", "45296.37", "--count", "30",
                                         "--solution", "--format", "json", "--printer", "2", "--output", "out.txt",
                                         "--allow-repeats", "--strict", "--path", "A:", "fruit"}));
  const MakeOptions b = parseMake(words({"make", "fruit", "-g", "reduced", "-H", "2", "-d4", "-w", "scrambled", "-m",
                                         ".", "-s", "45296.37", "-n", "30", "-S", "-f", "json", "-P", "2", "-o",
                                         "out.txt", "--allow-repeats", "--strict", "-p", "A:"}));
  for (const MakeOptions& o : {a, b}) {
    EXPECT_EQ(o.list, "FRUIT");
    EXPECT_EQ(o.grid, GridKind::Reduced);
    EXPECT_EQ(o.half, 2);
    EXPECT_EQ(o.directionCount, 4);
    // The word scrambled is stored as listing option 4, whatever its case; the default is 1.
    EXPECT_EQ(o.listingOption, 4);
    EXPECT_EQ(o.blankMark, ".");
    // An ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(o.seed.has_value());
    // Seeds are held as whole hundredths: 45296.37 becomes 4529637.
    EXPECT_EQ(o.seed->hundredths, 4529637);
    EXPECT_EQ(o.count, 30);
    EXPECT_TRUE(o.solution && o.allowRepeats && o.strict);
    EXPECT_EQ(o.format, Format::Json);
    EXPECT_EQ(o.printerType, 2);
    EXPECT_EQ(o.output, "out.txt");
    EXPECT_EQ(o.path, "A:");
  }
}

TEST(MakeOptions, AnyOtherGridIsASavedPuzzlesFileAndDashIsStandardOutput) {
  const MakeOptions o = parseMake(words({"make", "X", "--grid", "shapes/heart.puz", "-o", "-"}));
  EXPECT_EQ(o.grid, GridKind::Shape);
  EXPECT_EQ(o.shapeFile, "shapes/heart.puz");
  // A dash is turned into the empty string, the same value as when no output is named, so later
  // code has one case to test for.
  EXPECT_EQ(o.output, "");
}

// The same line without --help is refused with "which list", so help has to be let through before
// the list is required.
TEST(MakeOptions, HelpNeedsNoList) { EXPECT_TRUE(parseMake(words({"make", "--help"})).help); }

// Each bad command line is a usage error whose one line names the fault.
TEST(MakeOptions, BadCommandLinesNameWhatIsWrong) {
  // names is a piece of text the message must contain, not the whole message.
  struct Case {
    std::vector<std::string> args;
    const char* names;
  };
  // Several cases sit just past a limit: 16777216 as a seed, 100001 as a count, 29 and 601 as a
  // resolution. Others are wrong only in combination: seed 16777215 is good alone, but a count of
  // 2 would need 16777216. Five puzzles at 4 a page make 2 pages, too many for standard output.
  const Case cases[] = {
      {{"make"}, "which list"},
      {{"make", "A", "B"}, "'B'"},
      {{"make", "A", "--directions", "3"}, "--directions must be 2, 4 or 8, not '3'"},
      {{"make", "A", "--words", "shuffled"}, "'shuffled'"},
      {{"make", "A", "--mark", "*"}, "--mark must be _ or ."},
      {{"make", "A", "--seed", "-1"}, "--seed"},
      {{"make", "A", "--seed", "1.234"}, "--seed"},
      {{"make", "A", "--seed", "16777216"}, "--seed"},
      {{"make", "A", "--seed", "12."}, "--seed"},
      {{"make", "A", "--seed", "16777215", "--count", "2"}, "runs past the largest seed"},
      {{"make", "A", "--count", "0"}, "--count"},
      {{"make", "A", "--count", "100001"}, "--count"},
      {{"make", "A", "--count", "1e3"}, "--count"},
      {{"make", "A", "--format", "html"}, "--format must be page, puz, json, pdf, svg or png"},
      {{"make", "A", "--format", "pdf", "--paper", "a3"}, "--paper must be a4 or letter, not 'a3'"},
      {{"make", "A", "--paper", "letter"}, "--paper goes with --format pdf"},
      {{"make", "A", "--printer", "3"}, "--printer must be 1 or 2"},
      {{"make", "A", "--resolution", "300"}, "--resolution goes with --format png"},
      {{"make", "A", "-f", "svg", "--resolution", "300"}, "--resolution goes with --format png"},
      {{"make", "A", "-f", "png", "--resolution", "29"}, "from 30 to 600, not '29'"},
      {{"make", "A", "-f", "png", "--resolution", "601"}, "from 30 to 600, not '601'"},
      {{"make", "A", "-f", "png", "--resolution", "150dpi"}, "not '150dpi'"},
      // More than one picture cannot go to standard output.
      {{"make", "A", "-f", "svg", "--count", "2"}, "--format svg writes a file a page, 2 here: give -o NAME.svg"},
      {{"make", "A", "-f", "png", "--solution"}, "2 here"},
      {{"make", "A", "-f", "png", "--count", "5", "--per-page", "4", "-o", "-"}, "2 here"},
      {{"make", "A", "--half", "2"}, "--half goes with --grid reduced"},
      {{"make", "A", "--half", "3", "--grid", "reduced"}, "--half must be 1 or 2"},
      {{"make", "A", "--bogus"}, "unknown option '--bogus'"},
      {{"make", "A", "--bogus=1"}, "unknown option '--bogus'"},
      {{"make", "A", "-x"}, "unknown option '-x'"},
      {{"make", "A", "--seed"}, "option '--seed' needs a value"},
      {{"make", "A", "-s"}, "option '-s' needs a value"},
      {{"make", "A", "--solution=yes"}, "option '--solution' takes no value"},
      {{"make", "A", "-o", ""}, "--output needs a file name"},
      {{"make", "TOOLONGNAME"}, "longer than 8"},
      {{"make", "A*B"}, "may not hold"},
      {{"make", "A.WHL"}, "may not hold"},
  };
  for (const Case& c : cases) {
    try {
      parseMake(c.args);
      // Reached only if nothing was thrown. ADD_FAILURE does not end the test, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
    } catch (const UsageError& e) {
      const std::string m = e.what();
      // rfind from position 0 can match only at the start, so this checks the prefix.
      EXPECT_EQ(m.rfind("vonk make: ", 0), 0u) << m;
      EXPECT_NE(m.find(c.names), std::string::npos) << m;
      EXPECT_EQ(m.find('\n'), std::string::npos) << m;
    }
  }
}

// Four puzzles at 4 a page fill one page, so the PNG needs no output name. The SVG has a solution
// as well, which makes a second page, so it is given -o.
TEST(MakeOptions, PicturesTakeTheSheetOptionsAndOnePageMayGoToStandardOutput) {
  const MakeOptions png = parseMake(words({"make", "A", "-f", "PNG", "--resolution", "72", "--title", "T", "--per-page",
                                           "4", "--count", "4", "--paper", "letter", "--case", "lower"}));
  EXPECT_EQ(png.format, Format::Png);
  EXPECT_EQ(png.resolution, 72);
  EXPECT_EQ(png.title, "T");
  EXPECT_EQ(png.output, "");
  const MakeOptions svg = parseMake(words({"make", "A", "-f", "svg", "--large", "--solution", "-o", "w.svg"}));
  EXPECT_EQ(svg.format, Format::Svg);
  EXPECT_EQ(svg.resolution, kDefaultResolution);
  EXPECT_TRUE(svg.large);
}

TEST(MakeOptions, ParsingTwiceStartsAfresh) {
  // getopt keeps its place between calls; a second parse must not inherit it.
  EXPECT_THROW(parseMake(words({"make", "A", "--count", "0"})), UsageError);
  // The parse before this one stopped by throwing, part way through its work; this one must still
  // read its own arguments from the start. The next shows that the count of 3 does not linger
  // either.
  EXPECT_EQ(parseMake(words({"make", "A", "-n", "3"})).count, 3);
  EXPECT_EQ(parseMake(words({"make", "B"})).count, 1);
}

// Text to hundredths and back. 45296.5 gives 4529650 and is written without the trailing zero,
// while 45296.05 must keep the zero after its point.
TEST(Seeds, ReadAndWrittenInHundredthsOfASecond) {
  struct Case {
    const char* in;
    std::int64_t hundredths;
    const char* out;
  };
  for (const Case& c : {Case{"0", 0, "0"}, Case{"45296", 4529600, "45296"}, Case{"45296.5", 4529650, "45296.5"},
                        Case{"45296.37", 4529637, "45296.37"}, Case{"45296.05", 4529605, "45296.05"},
                        Case{"16777215.99", 1677721599, "16777215.99"}}) {
    auto s = parseSeed(c.in);
    ASSERT_TRUE(s.has_value()) << c.in;
    EXPECT_EQ(s->hundredths, c.hundredths) << c.in;
    EXPECT_EQ(s->text(), c.out);
  }
  // Digits are needed on both sides of a point, with at most two after it; signs, spaces and
  // commas are refused.
  for (const char* bad : {"", ".5", "1.", "1.234", "a", "+1", "1 ", "16777216", "1,5"})
    EXPECT_FALSE(parseSeed(bad).has_value()) << bad;
  // A double cannot hold 45296.37 exactly, yet the result must be the exact hundredth.
  EXPECT_EQ(seedOfClock(45296.37).hundredths, 4529637);
  // next counts in whole seconds, not hundredths: 10 and 3 more is 13.
  EXPECT_EQ(parseSeed("10")->next(3).text(), "13");
}

TEST(OtherCommands, OperandsAndOptions) {
  // Only the list name is put in capitals; the file name keeps its case and its space.
  const ImportOptions i = parseImport(words({"import", "week 3.txt", "week3", "--replace", "-p", "C:\\LISTS"}));
  EXPECT_EQ(i.file, "week 3.txt");
  EXPECT_EQ(i.name, "WEEK3");
  EXPECT_TRUE(i.replace);
  EXPECT_EQ(i.path, "C:\\LISTS");
  // With no name given the field stays empty; the parser does not make one up from the file name.
  EXPECT_EQ(parseImport(words({"import", "a.txt"})).name, "");
  EXPECT_EQ(parseShow(words({"show", "fruit"})).list, "FRUIT");
  EXPECT_EQ(parseLists(words({"lists", "--path", "B:"})).path, "B:");
  EXPECT_TRUE(parseSamples(words({"samples", "-h"})).help);

  struct Case {
    std::vector<std::string> args;
    ListOptions (*parse)(const std::vector<std::string>&);
    const char* names;
  };
  // parseImport returns ImportOptions, so it does not fit the table's function pointer. This
  // lambda captures nothing and so converts to one; its empty result is never looked at.
  auto import = [](const std::vector<std::string>& a) {
    parseImport(a);
    return ListOptions{};
  };
  const Case cases[] = {
      {{"import"}, import, "vonk import: which file"},
      {{"import", "a", "B", "c"}, import, "'c'"},
      {{"import", "a", "NINECHARS"}, import, "longer than 8"},
      {{"show"}, parseShow, "vonk show: which list"},
      {{"show", "A", "B"}, parseShow, "'B'"},
      {{"lists", "X"}, parseLists, "vonk lists: unexpected argument 'X'"},
      {{"samples", "extra"}, parseSamples, "vonk samples: unexpected argument 'extra'"},
      // Standard input has no name to make a list name of.
      {{"import", "-"}, import, "vonk import - NAME"},
  };
  for (const Case& c : cases) {
    try {
      c.parse(c.args);
      ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
    }
  }
}

TEST(Help, EveryCommandHasItsOwnAndTheMainHelpNamesThemAll) {
  for (const char* cmd : {"make", "import", "lists", "show", "samples"}) {
    const char* h = helpOf(cmd);
    // Stops here on null, as building a std::string from it below would be undefined.
    ASSERT_NE(h, nullptr) << cmd;
    EXPECT_NE(std::string(h).find(std::string("Usage: vonk ") + cmd), std::string::npos) << cmd;
    // The two spaces before and one after tie the match to a whole word set in from the margin,
    // not to a mention inside another word.
    EXPECT_NE(mainHelp().find(std::string("  ") + cmd + " "), std::string::npos) << cmd;
  }
  // An unknown command gives null, not an empty text, so callers must test for it.
  EXPECT_EQ(helpOf("bake"), nullptr);
  // Every option the parser takes is in the help of make.
  for (const char* opt : {"--path", "--grid", "--half", "--directions", "--words", "--mark", "--seed", "--count",
                          "--solution", "--format", "--printer", "--output", "--quiet", "--allow-repeats", "--strict", "--help"})
    EXPECT_NE(std::string(kMakeHelp).find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace vonk::shell
