// Builds the bytes that bring an ANSI terminal from what it shows to the
// visible page of the screen model: only the cells that look different, the
// cheapest cursor moves, only the SGR parameters that changed. A blank shows
// no foreground, so it is drawn (as a space) in whatever foreground the pen
// has, and a blank that differs only in foreground is not drawn again.
// Pure: it writes into a buffer and keeps its own model of the terminal
// (cells, cursor, pen), so that it can be tested against a small
// interpreter.
//
// Every cell is drawn in explicit colours (never the default colours 39/49,
// so a light terminal theme still shows white on blue), CGA colours map to
// the 16 ANSI colours, blink is SGR 5, and glyphs are UTF-8 whatever the
// locale. Fallbacks serve lesser terminals: ASCII stand-ins for every glyph
// outside printable ASCII, 8 colours (bright foregrounds as bold, bright
// backgrounds as their base colour), and no colour at all (NO_COLOR: the
// terminal's own colours, reverse video where a cell is dark on light).
// The terminal must have autowrap off (CSI ? 7 l), so that writing row 25,
// column 80 does not scroll.
//
// On a terminal that erases in the current background colour (terminfo's
// bce), a run of blanks goes out as EL (CSI K, to the end of the row) or
// ECH (CSI n X) where that is shorter than the spaces, and a whole frame
// starts by clearing the screen in its commonest background. Without
// colour, erasing always leaves the terminal's own colours, so the same
// holds for blanks shown without reverse video.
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
  bool ascii = false;            // printable ASCII only, no UTF-8
  bool eightColours = false;     // SGR 30..37 / 40..47 and bold, no 90..107
  bool noColour = false;         // no colour codes: reverse video (SGR 7) and blink only
  bool backgroundErase = false;  // erased cells take the current background (bce)
  bool eraseCharacters = false;  // the terminal knows ECH (CSI n X)
};

// Without colour, a cell shows in reverse video when it is dark on light:
// its background is brighter than its foreground, by the luminance of the
// CGA colours (Rec. 709 weights). Blanks go by their own two colours too,
// so that a highlight bar stays whole across its spaces. Only bits 0..3
// of either colour count.
bool showsReversed(int fg, int bg);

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
  int changedCells(const Page& page) const;

  // Appends the frame that shows `wanted` with the cursor and bells given.
  // Appends nothing when the terminal already shows all of it.
  void render(const Page& page, const CursorLook& cursor, int bells, std::string& out);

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
  // The page as this terminal can show it: without colour, every cell
  // becomes plain (7 on 0) or reverse (0 on 7), blink kept.
  const Page& viewOf(const Page& wanted, Page& scratch) const;
  // The blank can be erased rather than drawn: no blink, and erasing
  // shows its background (bce, or the terminal's own colours).
  bool erasable(const Cell& c) const;
  // Draws the run of blanks from `column` on (the cursor is there) with
  // EL or ECH when that is shorter than spaces; false when it is not.
  bool eraseRun(int row, int column, const Page& wanted, std::string& out, int& last);
  // Starts a whole frame: attributes off, the screen cleared. True when
  // it was cleared to cells that shown_ now holds, false when every cell
  // must be drawn.
  bool startWhole(const Page& wanted, std::string& out);
  void moveTo(int row, int column, const Page& wanted, std::string& out);
  void setPen(const Cell& c, std::string& out);
  // The foreground (0..15) of the next cell after row, column that this
  // frame draws with a glyph, -1 when there is none.
  int nextGlyphForeground(int row, int column, const Page& wanted, bool whole) const;

  bool known_ = false;
  mutable Page view_{};  // viewOf's page without colour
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
