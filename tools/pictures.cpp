// Makes the README's pictures of the program's screens again:
//
//   vonk_pictures SAMPLES_FOLDER OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/NAME.png for every screen and OUTPUT_FOLDER/screens.txt,
// the digest of each screen's cells, which the tests compare with what the
// programs draw now.
#include <cstdio>
#include <exception>
#include <string>

#include "paper/paper.h"
#include "paper/picture.h"
#include "scenes.h"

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
      if (std::string e = vonk::paper::writeWholeFile(path, vonk::paper::screenPng(s.page)); !e.empty()) {
        std::fprintf(stderr, "vonk_pictures: cannot write %s: %s\n", path.c_str(), e.c_str());
        return 1;
      }
      digests += s.name + ".png " + vonk::pictures::pageDigest(s.page) + "\n";
      std::printf("%s\n", path.c_str());
    }
    const std::string path = out + "/screens.txt";
    if (std::string e = vonk::paper::writeWholeFile(path, digests); !e.empty()) {
      std::fprintf(stderr, "vonk_pictures: cannot write %s: %s\n", path.c_str(), e.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vonk_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
