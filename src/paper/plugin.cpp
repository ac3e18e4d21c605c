/*
 * Exports the build string and the writer table under unmangled names that dlsym can find.
 */
#include "paper/plugin.h"

extern "C" __attribute__((visibility("default"))) const vonk::paper::Writers* vonkPaperWriters() {
  // Entries follow the member order of Writers; static, so the returned pointer outlives the call.
  static const vonk::paper::Writers writers{&vonk::paper::worksheetsPdf, &vonk::paper::textPagesPdf,
                                                  &vonk::paper::worksheetPictures};
  return &writers;
}

extern "C" __attribute__((visibility("default"))) const char* vonkPaperBuild() { return VONK_PAPER_BUILD; }
