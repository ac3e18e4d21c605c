// Builds the bytes that bring an ANSI terminal from what it shows to the
// visible page of the screen model: only the cells that look different, the
// cheapest cursor moves, only the SGR parameters that changed. A blank shows
// no foreground, so it is drawn (as a space) in whatever foreground the pen
// has, and a blank that differs only in foreground is not drawn again. Pure: it writes into a
// buffer and keeps its own model of the terminal (cells, cursor, pen), so
// that it can be tested against a small interpreter.
//
// Every cell is drawn in explicit colours (never the default colours 39/49,
// so a light terminal theme still shows white on blue), CGA colours map to
// the 16 ANSI colours, blink is SGR 5, and glyphs are UTF-8 whatever the
// locale. Two fallbacks serve lesser terminals: ASCII stand-ins for every
// glyph outside printable ASCII, and 8 colours (bright foregrounds as bold,
// bright backgrounds as their base colour). The terminal must have autowrap
// off (CSI ? 7 l), so that writing row 25, column 80 does not scroll.
#pragma once
#include <cstdint>
#include <string>

#include "console/screen.h"

namespace vonk {

// How the terminal cursor should look.
struct CursorLook {
  int row = 1;
  int column = 1;
  bool visible = true;
  bool block = false;  // full block (lines 0 to 13) or underline (6 to 7)
  friend bool operator==(const CursorLook&, const CursorLook&) = default;
};

CursorLook cursorLookOf(const TextScreen& screen);

// What the terminal can show.
struct DisplayOptions {
  bool ascii = false;         // printable ASCII only, no UTF-8
  bool eightColours = false;  // SGR 30..37 / 40..47 and bold, no 90..107
};

// The printable ASCII character that stands in for a code page 437 code:
// the code itself from 32 to 126; box lines as + - |, arrows as ^ v > <,
// shades and blocks as #, accented letters as the plain letter, anything
// else as ?. Code 0 and 255 are blanks.
char asciiStandIn(int code);

// ANSI colour index of a CGA colour 0..7: the red and blue bits swap.
constexpr int ansiFromCga(int cga) { return ((cga & 1) << 2) | (cga & 2) | ((cga & 4) >> 2); }

class Renderer {
 public:
  // The terminal's state is unknown (start, resume, resize, hand-over): the
  // next frame clears it and draws every cell.
  void invalidate() { known_ = false; }
  bool wholeNext() const { return !known_; }
  // The Linux console shapes its cursor with CSI ? n c and would print the
  // "q" of DECSCUSR as a letter.
  void setLinuxConsole(bool on) { linuxConsole_ = on; }
  // Takes effect with the next whole frame.
  void setOptions(const DisplayOptions& options) {
    options_ = options;
    known_ = false;
  }
  // Cells of `wanted` that the terminal does not show yet, to the eye (all
  // of them when the next frame is whole).
  int changedCells(const Page& wanted) const;

  // Appends the frame that shows `wanted` with the cursor and bells given.
  // Appends nothing when the terminal already shows all of it.
  void render(const Page& wanted, const CursorLook& cursor, int bells, std::string& out);

  // For the normal screen, after the program has left its own: rows 1 to
  // lastRow of `page` as lines of text, each in its own colours up to its
  // last cell that is not a blank on black, each ended by CR LF; the pen is
  // 7 on 0 for the line ends and the terminal's defaults after them. The
  // terminal must already be cleared, with its cursor at row 1, column 1.
  void renderRows(const Page& page, int lastRow, std::string& out);

 private:
  struct Pen {
    int fg = -1;  // 0..15, -1 unknown
    int bg = -1;
    int blink = -1;
    int bold = -1;  // only with eight colours
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  Pen penOf(const Cell& c) const;
  const char* glyph(std::uint8_t code) const;
  void moveTo(int row, int column, const Page& wanted, std::string& out);
  void setPen(const Cell& c, std::string& out);
  // The foreground (0..15) of the next cell after row, column that this
  // frame draws with a glyph, -1 when there is none.
  int nextGlyphForeground(int row, int column, const Page& wanted, bool whole) const;

  bool known_ = false;
  Page shown_{};  // as the terminal shows it: a blank as a space in the foreground it got
  Pen pen_;
  int row_ = 0;  // terminal cursor, 0 when unknown
  int column_ = 0;
  CursorLook look_;
  bool shapeKnown_ = false;
  bool shownBlock_ = false;  // the shape last sent, valid when shapeKnown_
  bool linuxConsole_ = false;
  DisplayOptions options_;
};

}  // namespace vonk
