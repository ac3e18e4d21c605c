/*
 * Forwards each PDF request to a writer in a shared library that is opened on the first request.
 * load searches relative to the running program's folder and returns the Writers object the
 * library's entry function gives; writers keeps its address, and the library stays open so that it
 * remains valid.
 */
#include "paper/lazy.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <stdexcept>

namespace vonk::paper::lazy {

namespace {

std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  // readlink adds no terminating zero, so the length it returns bounds the string.
  std::string p(path, static_cast<std::size_t>(n));
  const std::size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

const Writers& load() {
  const std::string folder = programFolder();
  std::string why;
  for (const char* place : {"/", "/../libexec/vonk/"}) {
    const std::string file = folder + place + kPluginFile;
    if (::access(file.c_str(), F_OK) != 0) continue;
    void* plugin = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
      // A file that does not load is not final: the next place is still tried, and the last reason
      // noted is reported if none works.
      why = ::dlerror();
      continue;
    }
    auto entry = reinterpret_cast<PluginEntry>(::dlsym(plugin, kPluginEntry));
    if (entry) return *entry();
    why = file + ": no " + kPluginEntry;
  }
  if (why.empty()) why = std::string(kPluginFile) + " is not installed beside " + folder;
  throw std::runtime_error("cannot load the PDF writer: " + why);
}

const Writers& writers() {
  // Loaded once; a failure is reported again on every call.
  static const Writers* loaded = nullptr;
  if (!loaded) loaded = &load();
  return *loaded;
}

}  // namespace

std::string worksheetsPdf(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys) {
  return writers().worksheetsPdf(sheets, paper, keys);
}

std::string textPagesPdf(const std::vector<TextPage>& pages, const PaperSize& paper) {
  return writers().textPagesPdf(pages, paper);
}

}  // namespace vonk::paper::lazy
