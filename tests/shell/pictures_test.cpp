// vonk make --format svg and png: a file a page, named from -o, written
// whole one by one; what happens to files already there and to a write
// that fails part way; a single page on standard output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "paper/pdfread.h"
#include "shell/spawn.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

struct PictureFolder {
  TempDir d;
  PictureFolder() {
    d.write("DIRECTRI.TXT", "ANIMALS\r\n");
    d.write("ANIMALS.WHL", listFile({"CAT", "DOG", "HORSE", "EMU", "GOAT", "OWL", "LLAMA", "YAK", "HEDGEHOG"}));
  }
  Ran make(std::vector<std::string> args) const {
    args.insert(args.begin(), {"make", "ANIMALS", "--seed", "7", "--paper", "a4"});
    return runVonk(args, d.path());
  }
  // The files vonk wrote: all but the list's two.
  std::set<std::string> written() const {
    std::set<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(d.path())) {
      const std::string name = std::filesystem::relative(e.path(), d.path()).string();
      if (name != "DIRECTRI.TXT" && name != "ANIMALS.WHL" && e.is_regular_file()) files.insert(name);
    }
    return files;
  }
};

// A PNG's width and height, from its header.
std::pair<int, int> pngSize(const std::string& png) {
  if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto number = [&](std::size_t at) {
    int n = 0;
    for (std::size_t i = at; i < at + 4; ++i) n = n * 256 + static_cast<unsigned char>(png[i]);
    return n;
  };
  return {number(16), number(20)};
}

TEST(MakePictures, AFileAPageNamedFromTheOutputAsManyAsThePdfHasPages) {
  struct Case {
    std::vector<std::string> args;
    std::set<std::string> files;
  };
  const Case cases[] = {
      // Keys four to a page by default.
      {{"-f", "svg", "--count", "3", "--solution", "-o", "week3.svg"},
       {"week3-1.svg", "week3-2.svg", "week3-3.svg", "week3-key-1.svg"}},
      {{"-f", "png", "--count", "2", "--solution", "--keys-per-page", "1", "--resolution", "40", "-o", "sub/wk"},
       {"sub/wk-1.png", "sub/wk-2.png", "sub/wk-key-1.png", "sub/wk-key-2.png"}},
      // The extension in any case; several to a page: a file a page.
      {{"-f", "png", "--count", "5", "--per-page", "4", "--solution", "--keys-per-page", "2", "--resolution", "40",
        "--large", "--title", "Week 3", "-o", "class.PNG"},
       {"class-1.png", "class-2.png", "class-key-1.png", "class-key-2.png", "class-key-3.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    PictureFolder f;
    std::filesystem::create_directory(f.d.path() / "sub");
    const Ran made = f.make(c.args);
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, "");
    EXPECT_EQ(f.written(), c.files);
    // As many pictures as the same command's PDF has pages.
    std::vector<std::string> pdfArgs;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (c.args[i] == "-o" || c.args[i] == "--resolution" || c.args[i] == "-f") {
        ++i;
        continue;
      }
      pdfArgs.push_back(c.args[i]);
    }
    for (const char* a : {"-f", "pdf", "-o", "all.pdf"}) pdfArgs.push_back(a);
    ASSERT_EQ(f.make(pdfArgs).status, 0);
    EXPECT_EQ(pdfFacts(f.d.read("all.pdf")).pages, static_cast<int>(c.files.size()));
    for (const std::string& file : c.files) {
      const std::string bytes = f.d.read(file);
      if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + f.d.file(file) + "'").c_str()), 0) << file;
      } else {
        // A4 (595 by 842 points) at 40 dots per inch, two keys to a page
        // turned sideways.
        const bool sideways = file.find("class-key") != std::string::npos;
        const std::pair<int, int> size = pngSize(bytes);
        EXPECT_EQ(size.first, sideways ? 468 : 331) << file;
        EXPECT_EQ(size.second, sideways ? 331 : 468) << file;
      }
    }
  }
}

TEST(MakePictures, FilesThereAreReplacedAndAFailedWriteStopsTheSet) {
  PictureFolder f;
  f.d.write("w-1.svg", "old");
  f.d.write("w-3.svg", "old");
  Ran made = f.make({"-f", "svg", "--count", "3", "-o", "w.svg"});
  ASSERT_EQ(made.status, 0) << made.err;
  for (const char* file : {"w-1.svg", "w-2.svg", "w-3.svg"}) EXPECT_EQ(f.d.read(file).rfind("<?xml", 0), 0u) << file;

  // The second file cannot be written: the command says so and stops; the
  // first stays written, the third is not made.
  PictureFolder g;
  std::filesystem::create_directory(g.d.path() / "w-2.png");
  made = g.make({"-f", "png", "--count", "3", "--resolution", "30", "-o", "w.png"});
  EXPECT_EQ(made.status, 1);
  EXPECT_NE(made.err.find("vonk make: cannot write w-2.png: is a folder"), std::string::npos) << made.err;
  EXPECT_EQ(g.written(), (std::set<std::string>{"w-1.png"}));
  EXPECT_EQ(pngSize(g.d.read("w-1.png")), std::make_pair(248, 351));

  // A folder that is not there is said before any work, and nothing is
  // written.
  made = g.make({"-f", "svg", "--count", "2", "-o", "nowhere/w.svg"});
  EXPECT_EQ(made.status, 1);
  EXPECT_NE(made.err.find("cannot write nowhere/w-1.svg"), std::string::npos) << made.err;
  EXPECT_EQ(g.written(), (std::set<std::string>{"w-1.png"}));
}

TEST(MakePictures, ASetOfOnePageMayGoToStandardOutput) {
  PictureFolder f;
  Ran made = f.make({"-f", "svg"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out.rfind("<?xml", 0), 0u);
  EXPECT_NE(made.out.find("</svg>"), std::string::npos);
  made = f.make({"-f", "png", "--resolution", "36", "--count", "4", "--per-page", "4", "-o", "-"});
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(pngSize(made.out), std::make_pair(298, 421));
  EXPECT_TRUE(f.written().empty());
  // More pages than one are a usage error, and nothing is written.
  made = f.make({"-f", "png", "--solution"});
  EXPECT_EQ(made.status, 2);
  EXPECT_NE(made.err.find("give -o NAME.png"), std::string::npos) << made.err;
  EXPECT_EQ(made.out, "");
}

}  // namespace
}  // namespace vonk::test
