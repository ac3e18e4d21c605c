#include "scenes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "console/headless.h"
#include "launcher/launcher.h"
#include "core/handover.h"
#include "flows/mainmenu.h"
#include "samplesfolder.h"

namespace vonk::pictures {

namespace {

namespace fs = std::filesystem;

// The block the launcher hands the puzzle maker after a first start on a
// colour monitor with a continuous-feed printer.
std::string colourBlock() {
  HandoverBlock b;
  b.started = 1;
  b.monitorType = 1;
  b.printerType = 1;
  b.blankLine = std::string(80, ' ');
  setMonitorColors(b);
  return encodeHandover(b);
}

// Runs a program with these keys until it waits for one more, and gives
// the screen it shows then.
Page shownAfter(const std::string& samples, const std::function<void(ScriptedTerminal&)>& keys,
                const std::function<void(Platform&)>& program, const char* expected, int row) {
  SamplesFolder folder(samples, "vonk-pictures");
  HeadlessMachine m((folder.path() / "PRINTER.TXT").string());
  m.files.setDrive('C', folder.path().string());
  keys(m.terminal);
  Platform p = m.platform();
  try {
    program(p);
  } catch (const ScriptExhausted&) {
  }
  const Page page = m.console.page(m.console.visiblePage());
  std::string text;
  for (const Cell& c : page[static_cast<std::size_t>(row - 1)]) text.push_back(static_cast<char>(c.ch));
  if (text.find(expected) == std::string::npos)
    throw std::runtime_error(std::string("the screen does not show \"") + expected + "\" on row " + std::to_string(row) + ": " + text);
  return page;
}

void module(Platform& p) {
  p.receivedBlock = colourBlock();
  runModule(p);
}

}  // namespace

std::vector<Scene> readmeScenes(const std::string& samples) {
  std::vector<Scene> scenes;
  auto none = [](ScriptedTerminal&) {};
  scenes.push_back({"option-screen", shownAfter(samples, [](ScriptedTerminal& k) { k.press("C"); },
                                                [](Platform& p) { runLauncher(p); }, "OPTION SCREEN", 5)});
  scenes.push_back({"status-screen", shownAfter(samples, none, module, "VONK STATUS SCREEN", 1)});
  auto puzzle = [](ScriptedTerminal& k) {
    k.press(key::kF3);
    k.press(key::kEnter);  // the first list, ANIMALS
    k.press("1");          // a box grid
  };
  scenes.push_back({"puzzle", shownAfter(samples, puzzle, module, "P=PRINT", 23)});
  scenes.push_back({"solution", shownAfter(samples, [&](ScriptedTerminal& k) {
                                  puzzle(k);
                                  k.press("S");
                                },
                                module, "SOLUTION", 23)});
  scenes.push_back({"grid-editor", shownAfter(samples, [](ScriptedTerminal& k) {
                                     k.press(key::kF3);
                                     k.press(key::kEnter);
                                     k.press("3");  // draw a shaped grid
                                   },
                                   module, "BRUSH", 23)});
  return scenes;
}

std::string pageDigest(const Page& page) {
  // 64-bit FNV-1a over the character and both colours of every cell.
  std::uint64_t h = 14695981039346656037ull;
  for (const auto& row : page)
    for (const Cell& c : row)
      for (std::uint8_t b : {c.ch, c.fg, c.bg}) {
        h ^= b;
        h *= 1099511628211ull;
      }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace vonk::pictures
