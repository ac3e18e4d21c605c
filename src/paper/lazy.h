// The PDF writers through the plugin (see plugin.h), loaded the first time
// one is called, from beside the program (the build, and the puzzle maker
// in <prefix>/libexec/vonk) or from <prefix>/libexec/vonk for the launcher
// in <prefix>/bin. Each throws std::runtime_error when the plugin
// cannot be loaded, saying why, or when the writer fails.
#pragma once
#include <string>
#include <vector>

#include "paper/plugin.h"

namespace vonk::paper::lazy {

std::string worksheetsPdf(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
                          SheetsPerPage perPage = {});
void worksheetPictures(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys, SheetsPerPage perPage,
                       const PictureFormat& format, const PictureSink& sink);
std::string textPagesPdf(const std::vector<TextPage>& pages, const PaperSize& paper);

}  // namespace vonk::paper::lazy
