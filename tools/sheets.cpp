/*
 * Makes the README's worksheet pages by running the vonk program as a child process, and reduces
 * an SVG page to a short digest. A scene from readmeSheets goes to sheetPage, which runs `vonk
 * make` in a temporary copy of the samples and returns the page file's bytes. svgDigest takes such
 * bytes when the format was "svg".
 */
#include "sheets.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "samplesfolder.h"

namespace vonk::pictures {

namespace {

namespace fs = std::filesystem;

// Runs vonk in the folder with the arguments; its status.
int run(const std::string& vonk, const fs::path& folder, const std::vector<std::string>& args) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("cannot start " + vonk);
  if (pid == 0) {
    // The child leaves only through execv or _exit, so it never unwinds into the caller, whose
    // SamplesFolder would delete the folder. A relative vonk path is looked up from the new
    // folder.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    std::vector<std::string> copy = args;
    // argv points into program and copy, so neither may change before execv.
    std::vector<char*> argv;
    std::string program = vonk;
    argv.push_back(program.data());
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(vonk.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which sheetPage treats as a failure like any nonzero
  // status.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::vector<SheetScene> readmeSheets() {
  return {
      {"sheet-a4", {"ANIMALS", "--seed", "1000", "--paper", "a4", "--name-line"}, "1"},
      {"sheet-letter-four", {"COLOURS", "--seed", "2000", "--count", "4", "--per-page", "4", "--paper", "letter"}, "1"},
      {"sheet-large", {"PLANETS", "--seed", "3000", "--grid", "12x12", "--large", "--paper", "a4"}, "1"},
      {"sheet-shape", {"OCEAN", "--seed", "4000", "--grid", "./FISH.PUZ", "--paper", "a4"}, "1"},
      {"key-page", {"ANIMALS", "--seed", "1000", "--count", "4", "--solution", "--paper", "a4"}, "key-1"},
  };
}

std::string sheetPage(const std::string& vonk, const std::string& samplesFolder, const SheetScene& scene,
                      const std::string& format) {
  SamplesFolder folder(samplesFolder, "vonk-sheets");
  std::vector<std::string> args = {"make"};
  args.insert(args.end(), scene.args.begin(), scene.args.end());
  for (const std::string& a : {std::string("-f"), format, std::string("-o"), "page." + format}) args.push_back(a);
  if (format == "png") {
    args.push_back("--resolution");
    args.push_back(std::to_string(kSheetDpi));
  }
  if (run(vonk, folder.path(), args) != 0) throw std::runtime_error("vonk make failed for the sheet " + scene.name);
  // The page's name goes before the extension: "-o page.svg" with page "key-1" is read from
  // "page-key-1.svg".
  std::ifstream in(folder.path() / ("page-" + scene.page + "." + format), std::ios::binary);
  if (!in) throw std::runtime_error("vonk make wrote no page " + scene.page + " for the sheet " + scene.name);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string svgDigest(const std::string& svg) {
  std::string shown;
  std::size_t at = 0;
  while (at < svg.size()) {
    const std::size_t symbol = svg.find("<symbol", at);
    const std::size_t end = symbol == std::string::npos ? svg.size() : symbol;
    // Every number to a tenth.
    for (std::size_t i = at; i < end;) {
      const char c = svg[i];
      // A minus belongs to the number only when a digit follows; "-12.34" becomes "-12.3".
      if ((c >= '0' && c <= '9') || (c == '-' && i + 1 < end && svg[i + 1] >= '0' && svg[i + 1] <= '9')) {
        std::size_t j = i + 1;
        while (j < end && ((svg[j] >= '0' && svg[j] <= '9') || svg[j] == '.')) ++j;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", std::strtod(svg.substr(i, j - i).c_str(), nullptr));
        // -0.04 prints as "-0.0", so it is made equal to 0.04, which prints "0.0".
        shown += std::string(text) == "-0.0" ? "0.0" : text;
        i = j;
      } else {
        shown += c;
        ++i;
      }
    }
    if (symbol == std::string::npos) break;
    const std::size_t close = svg.find("</symbol>", symbol);
    if (close == std::string::npos) break;
    // The glyph's name stays, its outline goes.
    const std::size_t id = svg.find("id=\"", symbol);
    // An id past the closing tag belongs to a later element. The name is copied unrounded, with
    // both quotes.
    if (id != std::string::npos && id < close) shown += svg.substr(id, svg.find('"', id + 4) + 1 - id);
    at = close + 9;
  }
  std::uint64_t h = 14695981039346656037ull;
  // Unsigned, so that bytes above 127 do not sign-extend into the upper bits of h.
  for (unsigned char b : shown) {
    h ^= b;
    h *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace vonk::pictures
