/*
 * Sets up a module's state and then runs the main menu on it. Start-up decodes the received block,
 * fills in the settings and takes three of them from environment variables; the menu loop then
 * passes each key to one command. Commands share state through the Module, and a GiveUp thrown
 * inside one ends up back at the menu.
 */
#include "flows/mainmenu.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/status.h"
#include "flows/makepuzzle.h"
#include "lists/commands.h"
#include "settings/dialogue.h"

namespace vonk {

void setDefaultPath(Module& m) {
  m.settings.dataPath = std::string(1, m.files.currentDrive()) + ":";
  m.con.setColor(7);
}

namespace {

// VONK_SEED as vonk make's --seed takes it: a clock reading in seconds
// from 0 to 16777215 with at most two decimals ("45296", "45296.37"), in
// hundredths; anything else is no seed, and the clock gives it.
std::optional<std::int64_t> seedSetting(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  std::int64_t whole = 0, hundredths = 0;
  const char* c = text;
  for (; *c >= '0' && *c <= '9'; ++c) {
    whole = whole * 10 + (*c - '0');
    // Checked at each digit, so a long run of digits is refused before the number can overflow.
    if (whole > 16777215) return std::nullopt;
  }
  if (c == text) return std::nullopt;
  if (*c == '.') {
    ++c;
    int digits = 0;
    for (; *c >= '0' && *c <= '9' && digits < 2; ++c, ++digits) hundredths = hundredths * 10 + (*c - '0');
    // A single decimal means tenths: "45296.5" gives 50 hundredths, so 4529650 in all.
    if (digits == 1) hundredths *= 10;
  }
  // Also refuses a third decimal, which the digit loop leaves unread.
  if (*c != '\0') return std::nullopt;
  return whole * 100 + hundredths;
}

}  // namespace

void startModule(Module& m) {
  m.block = decodeHandover(m.p.receivedBlock);
  PuzzleSettings& s = m.settings;
  s.blankMark = "_";
  m.alterMode = 0;
  // Both handlers keep a reference to m, so the module must outlive every use of its files and
  // printer.
  m.files.setErrorHandler([&m](int n) { handleError(m, n); });
  m.printer.setErrorHandler([&m](int n) { handleError(m, n, m.printer.commandMessage()); });
  m.picker = PickerState{};
  s.defaultPathInUse = 1;
  m.grid.useFullGeometry();
  s.listShift = 0;
  m.run.placementDifficulty = 0;
  s.listingLabel = "Listed";
  m.run.gridFileState = 0;
  m.gridFiles.gridFileName.clear();
  s.gridSize = "Full";
  s.directionCount = 8;
  m.run.wordLimit = 30;
  m.con.setPages(0, 0);
  m.con.clearScreen();
  // Needs the block decoded above, as the scheme depends on its monitor type.
  m.colors = colorSchemeFor(m.block.monitorType);
  s.listingOption = 1;
  s.directionChoice = 3;
  m.run.scrambledListShown = 0;
  s.titleShift = 0;
  const char* noRepeats = std::getenv("VONK_NO_REPEATS");
  s.noRepeats = noRepeats != nullptr && std::string_view(noRepeats) == "1";
  s.nextSeed = seedSetting(std::getenv("VONK_SEED"));
  const char* order = std::getenv("VONK_ORDER");
  s.longestFirst = order != nullptr && std::string_view(order) == "longest";
  setDefaultPath(m);
}

namespace {

// What is left over from an abandoned command: open files, an unfinished
// print job, a limited text window.
void afterGiveUp(Module& m) {
  // A command can be given up while the .PUZ listing has page 1 and text rows 2 to 20 in force, so
  // both are put back.
  m.files.discardAll();
  m.printer.abandonJob();
  m.con.setTextWindow(1, kRows);
  m.con.setPages(0, 0);
  m.con.setColor(7, 0);
}

void dispatch(Module& m, const Key& k) {
  if (k == key::kF1) directoryCommand(m);
  else if (k == key::kF2) settingsDialogue(m);
  else if (k == key::kF3) makePuzzle(m);
  else if (k == key::kF4) makeListCommand(m);
  else if (k == key::kF5) alterListCommand(m);
  else if (k == key::kF6) deleteListCommand(m);
  else if (k == key::kEsc) {
    m.con.clearScreen();
    m.p.runner.startProgram("VONK", encodeHandover(m.block));
  }
}

}  // namespace

void runMainMenu(Module& m) {
  for (;;) {
    try {
      showStatusScreen(m);
      showKeyLegend(m);
      // Only a GiveUp leaves this inner loop and has the screen drawn again; a command that
      // returns normally must restore the menu itself, as makePuzzle does.
      for (;;) {
        m.run.columnChoice.clear();
        m.errorCount = 0;
        Key k = toUpper(m.con.waitKey());
        dispatch(m, k);
      }
    } catch (const GiveUp&) {
      afterGiveUp(m);
    }
  }
}

void runModule(Platform platform) {
  Module m(platform);
  startModule(m);
  runMainMenu(m);
}

}  // namespace vonk
