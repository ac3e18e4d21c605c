// The list-file and directory readers on any bytes: whatever a hand-edited
// file holds, nothing is stored outside the 30 word slots or the 152 names.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "console/headless.h"
#include "lists/lists.h"
#include "core/module.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = vonk::fuzz::folder();
  vonk::fuzz::put("DIRECTRI.TXT", data, size);
  vonk::fuzz::put("LIST.WHL", data, size);
  vonk::HeadlessMachine machine(dir + "/PRINTER.TXT");
  machine.files.setDrive('C', dir);
  vonk::Platform platform = machine.platform();
  vonk::Module m(platform);
  m.settings.dataPath = "C:";
  vonk::loadDirectory(m);
  for (int k = 1; k <= 152; ++k)
    if (m.dir.listNames[k].empty())
      for (int j = k; j <= 153; ++j)
        if (!m.dir.listNames[j].empty()) std::abort();  // the names stay without gaps
  vonk::readWordList(m, "C:LIST.WHL");
  if (!m.list.wordSlots[0].empty() || !m.list.wordSlots[31].empty()) std::abort();
  return 0;
}
