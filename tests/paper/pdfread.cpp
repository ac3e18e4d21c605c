/*
 * Reads PDFs back by running the poppler tools on them and parsing what they print. Each PDF
 * reader writes its bytes to `in.pdf` in a `TempDir` of its own and hands a shell command to
 * `run`, which returns the output or throws. The text helpers at the end work on plain strings and
 * need no tool.
 */
#include "paper/pdfread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "support/harness.h"

namespace vonk::test {

namespace {

// The output is read to its end before `pclose`, so a long one cannot block the command on a full
// pipe. A non-zero status throws, and the output read so far is lost.
std::string run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + command);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (::pclose(p) != 0) throw std::runtime_error(command + " failed");
  return out;
}

std::string decodeEntities(std::string s) {
  // `&amp;` comes last: `&amp;lt;` must become `&lt;`, and would end as `<` if ampersands were
  // decoded first.
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (auto [from, to] : entities) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::strlen(from), to);
  }
  return s;
}

}  // namespace

std::vector<std::string> pdfPages(const std::string& pdf) {
  TempDir dir;
  dir.write("in.pdf", pdf);
  return pagesOfText(run("pdftotext -layout -enc UTF-8 '" + dir.file("in.pdf") + "' -"));
}

// A page counts only once its form feed is found: "a\fb\f" gives "a" and "b", while text after the
// last form feed is dropped.
std::vector<std::string> pagesOfText(const std::string& text) {
  std::vector<std::string> pages;
  std::size_t start = 0;
  for (std::size_t ff = text.find('\f'); ff != std::string::npos; ff = text.find('\f', start)) {
    pages.push_back(text.substr(start, ff - start));
    start = ff + 1;
  }
  return pages;
}

std::string pdfText(const std::string& pdf) {
  TempDir dir;
  dir.write("in.pdf", pdf);
  return run("pdftotext -enc UTF-8 '" + dir.file("in.pdf") + "' -");
}

std::string pdfInfo(const std::string& pdf) {
  TempDir dir;
  dir.write("in.pdf", pdf);
  return run("pdfinfo '" + dir.file("in.pdf") + "' 2>&1");
}

// A fact whose line is not found in the output stays 0.
PdfFacts pdfFacts(const std::string& pdf) {
  TempDir dir;
  dir.write("in.pdf", pdf);
  const std::string info = run("pdfinfo '" + dir.file("in.pdf") + "'");
  PdfFacts facts;
  std::smatch m;
  if (std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))"))) facts.pages = std::stoi(m[1]);
  if (std::regex_search(info, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+))"))) {
    facts.width = std::stod(m[1]);
    facts.height = std::stod(m[2]);
  }
  return facts;
}

std::vector<PdfWord> pdfWords(const std::string& pdf) {
  TempDir dir;
  dir.write("in.pdf", pdf);
  const std::string html = run("pdftotext -bbox -enc UTF-8 '" + dir.file("in.pdf") + "' -");
  std::vector<PdfWord> words;
  int page = 0;
  std::istringstream in(html);
  std::string line;
  // The delimiter `re` is needed because the pattern itself contains `)"`, which would end a plain
  // raw string.
  const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>)re");
  while (std::getline(in, line)) {
    // Counted before the words that follow it, so the first page is 1.
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    if (std::regex_search(line, m, word))
      words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), decodeEntities(m[5])});
  }
  return words;
}

GreyPage pdfPageInGrey(const std::string& pdf, int page) {
  TempDir dir;
  dir.write("in.pdf", pdf);
  const std::string n = std::to_string(page);
  const std::string pgm = run("pdftoppm -r 72 -gray -f " + n + " -l " + n + " '" + dir.file("in.pdf") + "'");
  // P5, width, height, maximum, then the pixels.
  std::istringstream in(pgm);
  std::string magic;
  int maximum = 0;
  GreyPage g;
  in >> magic >> g.width >> g.height >> maximum;
  // Exactly one byte parts the header from the pixels, and a pixel may itself look like a blank.
  // After "P5\n595 842\n255\n" the pixels start at offset 15.
  in.get();
  if (magic != "P5" || maximum != 255) throw std::runtime_error("pdftoppm gave no grey picture");
  g.pixels = pgm.substr(static_cast<std::size_t>(in.tellg()));
  if (g.pixels.size() != static_cast<std::size_t>(g.width * g.height)) throw std::runtime_error("a short picture");
  return g;
}

// Both edges are included and the box is clipped to the page: left 10.2 and right 12.7 read
// columns 10 to 12. A box wholly off the page gives 255, as white does.
int GreyPage::darkest(double left, double top, double right, double bottom) const {
  int dark = 255;
  for (int y = std::max(0, static_cast<int>(top)); y < std::min(height, static_cast<int>(bottom) + 1); ++y)
    for (int x = std::max(0, static_cast<int>(left)); x < std::min(width, static_cast<int>(right) + 1); ++x)
      dark = std::min(dark, at(x, y));
  return dark;
}

std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out.push_back(c);
  return out;
}

std::vector<std::string> plainLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string plain;
    for (char c : line) {
      // Drops leading blanks and all but the first of a run, so at most one is left at the end to
      // trim: "  A   B  " becomes "A B".
      if (c == ' ' && (plain.empty() || plain.back() == ' ')) continue;
      plain.push_back(c);
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    if (!plain.empty()) lines.push_back(plain);
  }
  return lines;
}

}  // namespace vonk::test
