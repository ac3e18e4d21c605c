// Makes the README's pictures of the program's screens again:
//
//   vonk_pictures SAMPLES_FOLDER OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/NAME.png for every screen and OUTPUT_FOLDER/screens.txt,
// the digest of each screen's cells, which the tests compare with what the
// programs draw now.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "console/wholefile.h"
#include "paper/picture.h"
#include "scenes.h"

namespace {

bool written(const std::string& path, const std::string& bytes) {
  try {
    vonk::writeWholeFile(path, bytes);
    return true;
  } catch (const vonk::FileWriteError& e) {
    std::fprintf(stderr, "vonk_pictures: cannot write %s: %s\n", path.c_str(), std::strerror(e.error()));
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vonk_pictures SAMPLES_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[2];
  try {
    std::string digests;
    for (const vonk::pictures::Scene& s : vonk::pictures::readmeScenes(argv[1])) {
      const std::string path = out + "/" + s.name + ".png";
      if (!written(path, vonk::paper::screenPng(s.page))) return 1;
      digests += s.name + ".png " + vonk::pictures::pageDigest(s.page) + "\n";
      std::printf("%s\n", path.c_str());
    }
    const std::string path = out + "/screens.txt";
    if (!written(path, digests)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vonk_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
