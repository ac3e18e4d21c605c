#include "paper/paper.h"

#include <paper.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <mutex>

namespace vonk::paper {

namespace {

std::optional<PaperSize> lookUp(const char* name) {
  static std::once_flag once;
  std::call_once(once, [] { paperinit(); });
  const struct paper* p = paperinfo(name);
  if (!p) return std::nullopt;
  std::string canonical = papername(p);
  for (char& c : canonical) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return PaperSize{canonical, paperpswidth(p), paperpsheight(p)};
}

// The paper the file of the system's paper size names (libpaper's own
// file: PAPERCONF, else /etc/papersize): its first word that is not in a
// comment.
std::optional<PaperSize> fromPaperFile() {
  const char* path = systempapersizefile();
  if (!path) return std::nullopt;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string name;
    if (words >> name) return lookUp(name.c_str());
  }
  return std::nullopt;
}

}  // namespace

PaperSize a4() { return {"a4", 595.0, 842.0}; }
PaperSize letter() { return {"letter", 612.0, 792.0}; }

std::optional<PaperSize> paperNamed(std::string_view name) {
  std::string n(name);
  if (n.empty() || n.find('\0') != std::string::npos) return std::nullopt;
  return lookUp(n.c_str());
}

PaperSize systemPaper() {
  // An empty PAPERSIZE counts as unset (libpaper would take "" for the
  // name). systempapername() gives nothing when neither the variables nor
  // the file name a paper; libpaper's compiled-in default is not used then.
  std::optional<PaperSize> size;
  const char* variable = std::getenv("PAPERSIZE");
  if (variable && !*variable) {
    size = fromPaperFile();
  } else if (char* name = systempapername()) {
    size = lookUp(name);
    std::free(name);
  }
  return size ? *size : a4();
}

}  // namespace vonk::paper
