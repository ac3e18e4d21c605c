// The PDF writers as the programs reach them: cairo, Pango, fontconfig and
// their libraries are some forty shared objects, whose loading would
// triple the start-up of a program that never prints a PDF. So the writers
// live in a plugin, libvonk-paper.so, that a program loads the first time
// it makes a PDF; this is the table of functions the plugin hands over.
#pragma once
#include <string>
#include <vector>

#include "paper/paper.h"
#include "paper/textpages.h"
#include "paper/worksheet.h"

namespace vonk::paper {

struct Writers {
  std::string (*worksheetsPdf)(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
                               SheetsPerPage perPage);
  std::string (*textPagesPdf)(const std::vector<TextPage>& pages, const PaperSize& paper);
  void (*worksheetPictures)(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
                            SheetsPerPage perPage, const PictureFormat& format, const PictureSink& sink);
};

// The plugin's exported symbols: a function returning its table, and one
// returning the build it belongs to (the version and a value fixed when
// the build was configured, VONK_PAPER_BUILD in both). The table is asked
// for only when the build is the program's own: built with the programs
// from the same sources and compiler, the C++ types may cross.
inline constexpr const char* kPluginFile = "libvonk-paper.so";
inline constexpr const char* kPluginEntry = "vonkPaperWriters";
inline constexpr const char* kPluginBuildEntry = "vonkPaperBuild";
using PluginEntry = const Writers* (*)();
using PluginBuild = const char* (*)();

}  // namespace vonk::paper
