// A folder of its own holding a copy of the samples, for the pictures to be
// made in; removed with it.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vonk::pictures {

class SamplesFolder {
 public:
  // prefix names the folder in the temporary folder ("vonk-sheets").
  SamplesFolder(const std::string& samples, const std::string& prefix) {
    namespace fs = std::filesystem;
    std::string name = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(name.data())) throw std::runtime_error("cannot make a folder for the pictures");
    path_ = name;
    for (const auto& e : fs::directory_iterator(samples)) fs::copy_file(e.path(), path_ / e.path().filename());
  }
  ~SamplesFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  SamplesFolder(const SamplesFolder&) = delete;
  SamplesFolder& operator=(const SamplesFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vonk::pictures
