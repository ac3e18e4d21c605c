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
  std::string (*worksheetsPdf)(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys);
  std::string (*textPagesPdf)(const std::vector<TextPage>& pages, const PaperSize& paper);
};

// The plugin's one exported symbol: a function returning its table. The
// plugin is built with the programs from the same sources and compiler, so
// the C++ types may cross.
inline constexpr const char* kPluginFile = "libvonk-paper.so";
inline constexpr const char* kPluginEntry = "vonkPaperWriters";
using PluginEntry = const Writers* (*)();

}  // namespace vonk::paper
