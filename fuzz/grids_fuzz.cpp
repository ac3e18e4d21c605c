// The grid-file reader on any bytes: only positions 34 to 79 of lines 4 to
// 25 count, every cell becomes open or blocked, and nothing overflows.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "console/headless.h"
#include "grids/grids.h"
#include "core/module.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = vonk::fuzz::folder();
  vonk::fuzz::put("IN.PUZ", data, size);
  vonk::HeadlessMachine machine(dir + "/PRINTER.TXT");
  machine.files.setDrive('C', dir);
  vonk::Platform platform = machine.platform();
  vonk::Module m(platform);
  m.settings.dataPath = "C:";
  m.block.blankLine = std::string(80, ' ');
  m.run.gridFileState = 1;  // load the named file again, without the prompt
  m.gridFiles.gridFileName = "C:IN.PUZ";
  try {
    vonk::loadGridFile(m);
  } catch (const vonk::DosError&) {
    return 0;  // a short file is a reported error
  }
  for (int r = 1; r <= 22; ++r)
    for (int c = 1; c <= 46; ++c)
      if (m.grid.letterGrid[r][c] != 46 && m.grid.letterGrid[r][c] != 32) std::abort();
  return 0;
}
