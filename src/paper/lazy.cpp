#include "paper/lazy.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "console/datafiles.h"

namespace vonk::paper::lazy {

namespace {

// Closes the plugin file however the loading ends.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Reads exactly `size` bytes at `offset`; false when the file ends first.
bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<char*>(into);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The range [offset, offset + count * each) lies within a file of `size`
// bytes, without overflowing on the way.
bool within(std::uint64_t offset, std::uint64_t count, std::uint64_t each, std::uint64_t size) {
  if (offset > size) return false;
  if (each != 0 && count > (size - offset) / each) return false;
  return true;
}

// Why a shared object of `size` bytes is not whole, or "" when every part
// the loader maps or reads lies within it. dlopen maps the segments as the
// program headers give them, and a mapping past the end of a file cut
// short is a bus error at the first touch, so a plugin left incomplete by
// a broken install is caught here, before it is mapped.
std::string damage(int fd, std::uint64_t size) {
  ElfW(Ehdr) header;
  if (size < sizeof header || !readAt(fd, &header, sizeof header, 0)) return "too short for a shared object";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not a shared object";
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) || header.e_type != ET_DYN)
    return "not a shared object of this machine";
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 ||
      !within(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size))
    return "cut short (its program headers lie beyond its end)";
  for (unsigned k = 0; k < header.e_phnum; ++k) {
    ElfW(Phdr) segment;
    if (!readAt(fd, &segment, sizeof segment, header.e_phoff + k * sizeof segment)) return "cut short";
    if (segment.p_type == PT_LOAD && !within(segment.p_offset, 1, segment.p_filesz, size))
      return "cut short (a segment lies beyond its end)";
  }
  if (header.e_shoff == 0) return "";
  std::uint64_t sections = header.e_shnum;
  if (header.e_shentsize != sizeof(ElfW(Shdr)) || !within(header.e_shoff, 1, sizeof(ElfW(Shdr)), size))
    return "cut short (its section headers lie beyond its end)";
  if (sections == 0) {  // more than 0xff00 sections: the count is in the first header
    ElfW(Shdr) first;
    if (!readAt(fd, &first, sizeof first, header.e_shoff)) return "cut short";
    sections = first.sh_size;
  }
  if (!within(header.e_shoff, sections, sizeof(ElfW(Shdr)), size))
    return "cut short (its section headers lie beyond its end)";
  for (std::uint64_t k = 0; k < sections; ++k) {
    ElfW(Shdr) section;
    if (!readAt(fd, &section, sizeof section, header.e_shoff + k * sizeof section)) return "cut short";
    if (section.sh_type != SHT_NOBITS && !within(section.sh_offset, 1, section.sh_size, size))
      return "cut short (a section lies beyond its end)";
  }
  return "";
}

// The plugin at `file`, checked and loaded, or why it cannot be. The file
// is opened once, without waiting (a named pipe in its place would block
// the open), checked through that descriptor and loaded through it too, as
// /proc/self/fd/N, so that what is loaded is what was checked even when the
// file is replaced meanwhile.
const Writers* loadFrom(const std::string& file, std::string& why) {
  FileDescriptor plugin{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
  if (plugin.fd < 0) {
    why = file + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat st;
  if (::fstat(plugin.fd, &st) != 0) {
    why = file + ": " + std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    why = file + ": not a regular file";
    return nullptr;
  }
  if (std::string damaged = damage(plugin.fd, static_cast<std::uint64_t>(st.st_size)); !damaged.empty()) {
    why = file + ": " + damaged;
    return nullptr;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(plugin.fd);
  void* handle = ::dlopen(self.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = ::dlerror();
    why = file + ": " + (error ? error : "cannot be loaded");
    return nullptr;
  }
  // A plugin of another build may hand over types of another shape: only
  // this build's own is used.
  auto build = reinterpret_cast<PluginBuild>(::dlsym(handle, kPluginBuildEntry));
  if (!build || std::strcmp(build(), VONK_PAPER_BUILD) != 0) {
    why = file + ": of another build of VONK (" + (build ? build() : "an old one") + ", not " VONK_PAPER_BUILD ")";
    ::dlclose(handle);
    return nullptr;
  }
  auto entry = reinterpret_cast<PluginEntry>(::dlsym(handle, kPluginEntry));
  if (!entry) {
    why = file + ": no " + kPluginEntry;
    ::dlclose(handle);
    return nullptr;
  }
  return entry();
}

const Writers& load() {
  const std::string own = ownExecutableFolder();
  const std::string folder = own.empty() ? "." : own;
  std::string why;
  for (const char* place : {"/", "/../libexec/vonk/"}) {
    const std::string file = folder + place + kPluginFile;
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT) continue;
    if (const Writers* writers = loadFrom(file, why)) return *writers;
    break;  // a plugin that is there but unusable is not passed over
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

std::string worksheetsPdf(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
                          SheetsPerPage perPage) {
  return writers().worksheetsPdf(sheets, paper, keys, perPage);
}

void worksheetPictures(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys, SheetsPerPage perPage,
                       const PictureFormat& format, const PictureSink& sink) {
  writers().worksheetPictures(sheets, paper, keys, perPage, format, sink);
}

std::string textPagesPdf(const std::vector<TextPage>& pages, const PaperSize& paper) {
  return writers().textPagesPdf(pages, paper);
}

}  // namespace vonk::paper::lazy
