/*
 * Runs the start screens around one HandoverBlock, which carries monitor type, colours and printer
 * type from step to step and on to the next program. runLauncher decodes the received block, asks
 * for the monitor and shows the splash only while the block's started field is 0, then loops over
 * the option screen until a choice hands over or exits. A printer choice goes into both the block
 * and PSWITCH.DAT, so the loop needs no reload.
 */
#include "launcher/launcher.h"

#include <cmath>

namespace vonk {

namespace {

const char* const kLetterRows[7] = {
    "K E M U B C R D L S B Q G B C N N C H C R N B S D H U U S B S S M B H",
    "B R E J N E R D S J R V F D S S U G L D R W C S B T G P V R N Y K O S",
    "O L J H Z F W Y H C S J Q P K X O J T C D Q N F Y K E P N B V C Y R S",
    "Z K K W L T P S Z O C C I P W V C B X W J U S V O J W M V L A O L F T",
    "D P B G Y J E X H M M P C F O M R I E N R I W N L V M H E C F E H V H",
    "A P S F I J A E N R L T S K E W Q T U V X B O Y V Z R M M M M D P U M",
    "B G C G O F D K T B D A S E R D L T A C G T M E U I L T L P D D P O P",
};

// Block capitals, each drawn with its own letter, five rows high.
const char* const kBannerName[5] = {
    "VV          VV     OOOOOOOOOO     NNN         NN   KK       KK   ",
    " VV        VV     OO        OO    NN NN       NN   KK    KK      ",
    "  VV      VV      OO        OO    NN   NN     NN   KKKKKK        ",
    "   VV    VV       OO        OO    NN     NN   NN   KK    KK      ",
    "    VVVVVV         OOOOOOOOOO     NN        NNNN   KK       KK   ",
};
const char* const kBannerFor[5] = {
    "FFF  OOO  RR ",
    "F    O O  R R",
    "FF   O O  RR ",
    "F    O O  R R",
    "F    OOO  R R",
};
const char* const kBannerPuzzles[5] = {
    "PPPPP     UU  UU    ZZZZZZ    ZZZZZZ    LL        EEEEEE     SSSSS",
    "PP  PP    UU  UU       ZZ        ZZ     LL        EE        SS    ",
    "PPPPP     UU  UU      ZZ        ZZ      LL        EEEE       SSSS ",
    "PP        UU  UU     ZZ        ZZ       LL        EE            SS",
    "PP         UUUU     ZZZZZZ    ZZZZZZ    LLLLLL    EEEEEE    SSSSS ",
};

// Spaces are skipped, not written, so the letter grid already on the screen stays visible between
// the strokes; the grid must therefore be drawn first.
void drawBanner(Console& c, const char* const rows[5], int top, int left) {
  for (int r = 0; r < 5; ++r)
    for (int i = 0; rows[r][i]; ++i)
      if (rows[r][i] != ' ') {
        c.moveCursor(top + r, left + i);
        c.writeText(std::string(1, rows[r][i]));
      }
}

// The band of the type not in force gets colour 7 and the other 15; a printerType other than 1 or
// 2 leaves both at 15 and names no printer. printerSwitch calls this again after a choice, so each
// text must cover the one it replaces.
void drawChoices(Launcher& l) {
  Console& c = l.con;
  const std::string band(66, ' ');
  c.setColor(l.block.printerType == 2 ? 7 : 15);
  c.moveCursor(8, 8);
  c.writeLine(band);
  c.moveCursor(9, 8);
  c.writeLine(" 1 = CONTINUOUS FEED PRINTER (paper connected by perforation).    ");
  c.moveCursor(10, 8);
  c.writeLine(band);
  c.moveCursor(11, 8);
  c.writeLine(band);
  c.setColor(l.block.printerType == 1 ? 7 : 15);
  c.moveCursor(12, 8);
  c.writeLine(" 2 = SINGLE CUT SHEET PRINTER (lasers and many ink jet printers). ");
  c.moveCursor(13, 8);
  c.writeLine(band);
  c.setColor(7);
  c.moveCursor(18, 10);
  c.writeText(" Printer Switch presently set for a");
  c.setColor(15);
  // This text is one character shorter than the other, and its closing space covers the other's
  // full stop when the choice goes from 2 to 1.
  if (l.block.printerType == 1) c.writeText(" CONTINUOUS FEED PRINTER. ");
  else if (l.block.printerType == 2) c.writeText(" SINGLE CUT SHEET PRINTER. ");
}

}  // namespace

void setBlockDefaults(Launcher& l) {
  HandoverBlock& b = l.block;
  setMonitorColors(b);
  b.blankLine = std::string(80, ' ');
  b.printerType = readPrinterSwitch(l.files);
}

void showSplash(Launcher& l) {
  Console& c = l.con;
  c.clearScreen();
  c.setColor(l.block.letterGridColor);
  for (int r = 1; r <= 19; ++r) {
    c.moveCursor(r, 5);
    // Rows 1 to 18 go three times through the first six strings (row 7 takes index 0 again, row 18
    // index 5); the seventh string is kept for row 19.
    c.writeLine(kLetterRows[r == 19 ? 6 : (r - 1) % 6]);
  }
  c.setColor(l.block.creditColor, 0);
  c.moveCursor(21, 9);
  c.writeText("VONK makes word-search puzzles from your own word lists.");
  c.moveCursor(22, 14);
  c.writeText("Print them, save them as text, or draw your own shapes.");
  c.moveCursor(23, 9);
  c.writeText("For teachers, parents, pupils and every puzzle fan.");
  c.setColor(l.block.bannerColor, 0);
  drawBanner(c, kBannerName, 2, 7);
  drawBanner(c, kBannerFor, 8, 33);
  drawBanner(c, kBannerPuzzles, 14, 6);
  c.refresh();
  // Three seconds by the clock, also across midnight; keys typed meanwhile
  // wait in the keyboard buffer.
  Clock& clock = l.p.clock;
  const double start = clock.secondsSinceMidnight();
  for (;;) {
    double elapsed = clock.secondsSinceMidnight() - start;
    // Past midnight the count starts again: a start of 86399 and a reading of 1 give -86398, and
    // adding the day's 86400 makes 2 seconds.
    if (elapsed < 0) elapsed += 86400.0;
    if (elapsed >= 3.0) break;
    clock.pause(0.05);
  }
}

Key optionScreen(Launcher& l) {
  Console& c = l.con;
  c.setColor(7, 0);
  for (int p = 3; p >= 0; --p) {
    c.clearScreen();
    c.setPages(p, 0);
  }
  c.setColor(l.block.screenForeground, l.block.screenBackground);
  c.clearScreen();
  c.setColor(7, 0);
  // width counts the inside only, while height includes both rules: the call with 3, 25, 29, 5
  // covers rows 3 to 7 and columns 25 to 55. textRow is a screen row, not an offset, so 0 leaves
  // the box empty. resize pads or cuts the text, which keeps the right edge straight.
  auto box = [&](int top, int left, int width, int height, int textRow, const std::string& text) {
    const std::string rule(static_cast<std::size_t>(width), '\xCD');
    c.moveCursor(top, left);
    c.writeText("\xC9" + rule + "\xBB");
    for (int r = top + 1; r < top + height - 1; ++r) {
      std::string line = r == textRow ? text : std::string();
      line.resize(static_cast<std::size_t>(width), ' ');
      c.moveCursor(r, left);
      c.writeText("\xBA" + line + "\xBA");
    }
    c.moveCursor(top + height - 1, left);
    c.writeText("\xC8" + rule + "\xBC");
  };
  box(3, 25, 29, 5, 5, "        OPTION SCREEN        ");
  box(14, 15, 49, 9, 0, "");
  const char* options[] = {"     1 = Run Quillomat", "     X = Exit to System", "     P = Printer Switch"};
  for (int i = 0; i < 3; ++i) {
    c.moveCursor(16 + 2 * i, 16);
    c.writeText(options[i]);
  }
  // runLauncher takes whatever is not 1 or X as the printer switch, so other keys must be dropped
  // here.
  for (;;) {
    Key k = toUpper(c.waitKey());
    if (k == "1" || k == "X" || k == "P") return k;
  }
}

void printerSwitch(Launcher& l) {
  Console& c = l.con;
  HandoverBlock& b = l.block;
  // When the block arrived with started set, setBlockDefaults has not run in this process, so the
  // line is filled here before the bands use it.
  b.blankLine = std::string(80, ' ');
  c.setColor(7, b.switchBackground);
  c.clearScreen();
  c.setColor(7, 0);
  for (int r = 1; r <= 3; ++r) {
    c.moveCursor(r, 1);
    c.writeLine(b.blankLine);
  }
  for (int r = 23; r <= 25; ++r) {
    c.moveCursor(r, 1);
    c.writeText(b.blankLine);
  }
  c.setColor(15, 0);
  c.moveCursor(5, 32);
  c.writeLine(" Printer Switch ");
  drawChoices(l);
  Key k = c.waitKey();
  if (k == "2") b.printerType = 2;
  else if (k == "1") b.printerType = 1;
  else return;
  drawChoices(l);
  l.files.openWrite("PSWITCH.DAT");
  l.files.writeValue(b.printerType);
  l.files.closeAll();
}

void runLauncher(Platform platform) {
  Launcher l(platform);
  l.block = decodeHandover(platform.receivedBlock);
  Console& c = l.con;
  for (;;) {
    if (l.block.started == 0) {
      setBlockDefaults(l);
      l.block.started = 1;
      c.moveCursor(24, 1);
      auto part = [&](int fg, const char* text) {
        c.setColor(fg, fg == 15 ? 0 : kKeep);
        c.writeText(text);
      };
      part(7, "Type");
      part(15, " C ");
      part(7, "for");
      part(15, " COLOR ");
      part(7, "monitor or");
      part(15, " M ");
      part(7, "for");
      part(15, " MONOCHROME.");
      Key k = toUpper(c.waitKey());
      l.block.monitorType = k == "M" ? 0 : 1;
      // The first call ran before the question was answered; the colours are set again from the
      // answer, before the splash uses them.
      setBlockDefaults(l);
      showSplash(l);
    }
    Key choice = optionScreen(l);
    if (choice == "1") {
      c.clearScreen();
      // Neither startProgram nor exitToSystem may return here: control would fall through to the
      // printer switch.
      platform.runner.startProgram("MODULE", encodeHandover(l.block));
    }
    if (choice == "X") {
      c.setColor(7, 0);
      c.clearScreen();
      c.setColor(0, 7);
      c.moveCursor(1, 1);
      c.writeText("Thank you for using VONK.");
      c.setColor(7, 0);
      c.writeLine();
      platform.runner.exitToSystem();
    }
    printerSwitch(l);
  }
}

}  // namespace vonk
