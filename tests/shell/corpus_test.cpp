// vonk make's outputs held to a recorded corpus: every format, several
// lists (words that do not fit among them), shapes, both printers, the four
// list forms, counts, solutions, with and without repeats. Each line of
// corpus.txt is the hash of one command's output and the command; a change
// of any byte fails here. A change meant to alter outputs records the
// corpus again: VONK_CORPUS_WRITE=FILE writes the lines for FILE.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "shell/jsonschema.h"
#include "shell/spawn.h"
#include "shell/wedge.h"
#include "support/harness.h"

namespace vonk::test {
namespace {

const std::filesystem::path kCorpus = VONK_CORPUS_FILE;
const std::filesystem::path kSamples = VONK_SOURCE_SAMPLES;

// FNV-1a, 64 bits: a fingerprint of the bytes, not a security measure.
std::string fingerprint(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, h);
  return buf;
}

// A PDF's dates say when it was made, not what it shows.
std::string withoutDates(const std::string& pdf) {
  static const std::regex kDate(R"(/(CreationDate|ModDate) *\([^)]*\))");
  return std::regex_replace(pdf, kDate, "");
}

struct Folder {
  TempDir d;
  Folder() {
    for (const auto& e : std::filesystem::directory_iterator(kSamples))
      std::filesystem::copy_file(e.path(), d.path() / e.path().filename());
    d.write("DIRECTRI.TXT", "ANIMALS\r\nCOLOURS\r\nFRUIT\r\nLONG\r\nNESTED\r\nOCEAN\r\nPLANETS\r\nSPARSE\r\n");
    d.write("NESTED.WHL", listFile({"CATERPILLAR", "CAT", "PILLAR", "ILL", "RED", "REDWOOD", "WOOD", "DO", "A",
                                    "SEAHORSE", "HORSE", "ORE", "SHORE", "HE", "RAT", "TAR", "ART"}));
    d.write("LONG.WHL", listFile({"ABCDEFGHIJKLMNO", "PQRSTUVWXYZABCD", "EFGHIJKLMNOPQRS", "TUVWXYZABCDEFGH",
                                  "IJKLMNOPQRSTUVW", "XYZABCDEFGHIJKL", "MNOPQRSTUVWXYZA", "BCDEFGHIJKLMNOP",
                                  "QRSTUVWXYZABCDE", "FGHIJKLMNOPQRST", "UVWXYZABCDEFGHI", "JKLMNOPQRSTUVWX",
                                  "YZABCDEFGHIJKLM", "NOPQRSTUVWXYZAB", "CDEFGHIJKLMNOPQ", "RSTUVWXYZABCDEF",
                                  "GHIJKLMNOPQRSTU", "VWXYZABCDEFGHIJ", "KLMNOPQRSTUVWXY", "ZABCDEFGHIJKLMN"}));
    // Empty slots between words, and a phrase with blanks.
    d.write("SPARSE.WHL", listFile({"", "SEA HORSE", "", "", "OWL", "TEA  POT", "", "X"}));
    d.write("WEDGE.PUZ", wedgeFile());
  }
};

// The commands of the corpus: a table, each run in a fresh folder.
std::vector<std::vector<std::string>> corpusCommands() {
  std::vector<std::vector<std::string>> all;
  auto add = [&](std::vector<std::string> args) { all.push_back(std::move(args)); };
  const std::vector<std::string> formats = {"page", "puz", "json", "pdf"};
  for (const char* list : {"ANIMALS", "COLOURS", "NESTED", "LONG", "SPARSE", "OCEAN"})
    for (const std::string& f : formats) {
      add({list, "--seed", "1000", "--format", f});
      add({list, "--seed", "45296.37", "--count", "3", "--solution", "--format", f});
    }
  for (const char* words : {"listed", "letters", "blanks", "scrambled"})
    for (const char* mark : {"_", "."})
      for (const std::string& f : formats) add({"COLOURS", "--seed", "77", "--words", words, "--mark", mark, "--solution", "--format", f});
  for (const char* grid : {"full", "reduced", "WEDGE.PUZ"})
    for (const char* directions : {"2", "4", "8"})
      for (const std::string& f : formats) {
        add({"LONG", "--seed", "9", "--grid", grid, "--directions", directions, "--solution", "--format", f});
        add({"NESTED", "--seed", "12.5", "--grid", grid, "--directions", directions, "--allow-repeats", "--format", f});
      }
  for (const char* half : {"1", "2"})
    for (const std::string& f : formats) add({"COLOURS", "--seed", "3", "--grid", "reduced", "--half", half, "--solution", "--format", f});
  for (const char* printer : {"1", "2"}) {
    add({"ANIMALS", "--seed", "5", "--printer", printer, "--solution"});
    add({"ANIMALS", "--seed", "5", "--printer", printer, "--words", "scrambled", "--format", "puz"});
  }
  add({"NESTED", "--seed", "100", "--count", "25", "--format", "json", "--solution"});
  add({"NESTED", "--seed", "100", "--count", "25", "--format", "json", "--allow-repeats"});
  add({"ANIMALS", "--seed", "16777214", "--count", "2", "--format", "page"});
  add({"ANIMALS", "--seed", "1", "--count", "2", "--format", "pdf", "--paper", "letter", "--solution"});
  return all;
}

std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

TEST(Corpus, EveryOutputIsTheRecordedBytes) {
  std::map<std::string, std::string> recorded;
  {
    std::ifstream in(kCorpus);
    for (std::string line; std::getline(in, line);)
      if (line.size() > 17 && line[0] != '#') recorded[line.substr(17)] = line.substr(0, 16);
  }
  const char* write = std::getenv("VONK_CORPUS_WRITE");
  std::ofstream out;
  if (write) out.open(write);
  Folder f;
  std::vector<std::string> documents;  // the JSON, held to the schema at the end
  for (const std::vector<std::string>& args : corpusCommands()) {
    std::vector<std::string> command = {"make"};
    command.insert(command.end(), args.begin(), args.end());
    const Ran r = runVonk(command, f.d.path(), {"PAPERSIZE=a4"});
    const std::string name = joined(args);
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    // Standard error counts too: it names the words that did not fit.
    const std::string print = fingerprint(withoutDates(r.out) + std::string(1, '\0') + r.err);
    if (write) out << print << ' ' << name << '\n';
    if (name.find("--format json") != std::string::npos) documents.push_back(r.out);
    auto it = recorded.find(name);
    if (it == recorded.end()) {
      ADD_FAILURE() << "not in the corpus: " << name;
      continue;
    }
    EXPECT_EQ(print, it->second) << name;
  }
  ASSERT_FALSE(documents.empty());
  EXPECT_EQ(schemaFaults(documents), "");
}

}  // namespace
}  // namespace vonk::test
