// A real, tiny file system for fault tests: a tmpfs of a few kilobytes that
// fills up, or is switched to read-only, under the program's feet. Needs
// root (mount); a test without it is skipped.
#pragma once
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <functional>

#include "console/terminal.h"
#include "support/harness.h"

namespace vonk::test {

class TinyDisk {
 public:
  explicit TinyDisk(int kilobytes = 64) {
    path_ = dir_.path() / "disk";
    std::filesystem::create_directory(path_);
    std::string opts = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
  }
  ~TinyDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  std::string path() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  // Fills the disk to the last byte with a file of its own.
  void fill() {
    std::string filler = file(".filler");
    if (FILE* f = std::fopen(filler.c_str(), "wb")) {
      std::string block(4096, 'x');
      while (std::fwrite(block.data(), 1, block.size(), f) == block.size()) {
      }
      std::fclose(f);
    }
  }
  void freeSpace() { std::filesystem::remove(file(".filler")); }
  // Every file and folder on the disk (the filler left out), with the bytes
  // of each file: what a fault test compares before and after.
  using Snapshot = std::map<std::string, std::string>;
  Snapshot snapshot() const {
    Snapshot s;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_)) {
      const std::string name = std::filesystem::relative(e.path(), path_).string();
      if (name == ".filler") continue;
      if (e.is_directory()) {
        s[name] = "<folder>";
      } else {
        std::FILE* f = std::fopen(e.path().c_str(), "rb");
        std::string bytes;
        for (int c; f && (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
        if (f) std::fclose(f);
        s[name] = bytes;
      }
    }
    return s;
  }
  // Temporary files a save left behind (there must be none).
  std::vector<std::string> strays() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_))
      if (e.path().filename().string().rfind(".vonk-", 0) == 0) found.push_back(e.path().string());
    return found;
  }
  bool readOnly(bool on) {
    return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
  }

 private:
  TempDir dir_;
  std::filesystem::path path_;
  bool mounted_ = false;
};

// A whole headless program with a tiny disk as drive A, reached through a
// link so that the drive can vanish and come back: what the fault tests of
// the list commands and of the output share.
struct DiskRig {
  TinyDisk disk{64};
  Machine t;
  std::filesystem::path link = t.dir.path() / "drive";
  std::vector<int> errors;  // numbers seen on the error screen, 0 when none was shown

  // Maps drive A; false when the disk could not be mounted.
  bool mapDriveA() {
    if (!disk.mounted()) return false;
    std::filesystem::create_directory_symlink(disk.path(), link);
    t.m.files.setDrive('A', link.string());
    return true;
  }
  void write(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(disk.file(name).c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  TinyDisk::Snapshot snapshot() const { return disk.snapshot(); }
  std::vector<std::string> strays() const { return disk.strays(); }

  void press(const Key& k) { t.keys().press(k); }
  void typeLine(const std::string& s) {
    t.keys().type(s);
    press(key::kEnter);
  }
  void then(std::function<void()> action) { t.keys().then(std::move(action)); }
  // Notes the number on the error screen when the program asks for the next key.
  void noteError() {
    then([this] {
      const bool shown = t.screen().visiblePage() == 2 && t.text(12, 34, 8) == "ERROR ->";
      errors.push_back(shown ? std::stoi(t.text(12, 43, 5)) : 0);
    });
  }
  bool onStatusScreen() { return t.screen().visiblePage() == 0 && t.text(1, 31, 18) == "VONK STATUS SCREEN"; }
};

}  // namespace vonk::test
