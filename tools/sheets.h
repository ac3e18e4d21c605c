// The worksheets the README shows, made by the real `vonk make` from the
// sample lists and shapes with fixed seeds: a picture of one page of each
// set, and a digest of what the page shows.
#pragma once
#include <string>
#include <vector>

namespace vonk::pictures {

struct SheetScene {
  std::string name;               // the picture's file name without ".png"
  std::vector<std::string> args;  // vonk make's, after the list's name and before -f
  std::string page;               // the page of the set shown: "1", "key-1"
};

inline constexpr int kSheetDpi = 60;

std::vector<SheetScene> readmeSheets();

// The page of the scene as `format` ("svg" or "png", PNG at kSheetDpi)
// drawn by the vonk program `vonk`, run in a folder of its own holding the
// samples. Throws std::runtime_error when vonk fails.
std::string sheetPage(const std::string& vonk, const std::string& samplesFolder, const SheetScene& scene,
                      const std::string& format);

// A digest of an SVG page as the picture shows it: the glyphs' outlines
// left out (only which glyph stands where counts) and every number to a
// tenth, so that the fonts' bytes and the last digits of a calculation do
// not change it.
std::string svgDigest(const std::string& svg);

}  // namespace vonk::pictures
