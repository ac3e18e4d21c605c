// Makes the README's pictures of the program's screens and worksheets
// again:
//
//   vonk_pictures SAMPLES_FOLDER SCREENS_FOLDER SHEETS_FOLDER
//
// writes SCREENS_FOLDER/NAME.png for every screen and
// SCREENS_FOLDER/screens.txt, the digest of each screen's cells, and
// SHEETS_FOLDER/NAME.png for every worksheet (drawn by the vonk beside this
// tool) and SHEETS_FOLDER/sheets.txt, the digest of each page; the tests
// compare the digests with what the programs draw now.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "console/datafiles.h"
#include "console/wholefile.h"
#include "paper/picture.h"
#include "scenes.h"
#include "sheets.h"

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
  if (argc != 4) {
    std::fprintf(stderr, "usage: vonk_pictures SAMPLES_FOLDER SCREENS_FOLDER SHEETS_FOLDER\n");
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

    const std::string sheets = argv[3], vonk = vonk::ownExecutableFolder() + "/vonk";
    std::string sheetDigests;
    for (const vonk::pictures::SheetScene& s : vonk::pictures::readmeSheets()) {
      const std::string picture = sheets + "/" + s.name + ".png";
      if (!written(picture, vonk::pictures::sheetPage(vonk, argv[1], s, "png"))) return 1;
      sheetDigests += s.name + ".png " + vonk::pictures::svgDigest(vonk::pictures::sheetPage(vonk, argv[1], s, "svg")) + "\n";
      std::printf("%s\n", picture.c_str());
    }
    if (!written(sheets + "/sheets.txt", sheetDigests)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vonk_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
