#include "console/render.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace vonk {

namespace {

void appendNumber(std::string& out, int n) {
  char buf[12];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out.push_back(buf[--len]);
}

int digits(int n) { return n >= 10 ? 2 : 1; }

constexpr int kMaxBells = 8;  // more in one frame would only sound as one long noise

constexpr char standIn(int code) {
  if (code >= 32 && code <= 126) return static_cast<char>(code);
  switch (code) {
    case 0: case 255: return ' ';
    case 7: return '*';                    // bullet
    case 16: case 26: return '>';          // triangle and arrow to the right
    case 17: case 27: return '<';
    case 24: case 30: return '^';
    case 25: case 31: return 'v';
    case 18: return '|';                   // arrow up and down
    case 29: return '-';                   // arrow left and right
    case 173: return '!';
    case 174: return '<';
    case 175: return '>';
    case 179: case 186: return '|';        // single and double vertical lines
    case 196: case 205: return '-';        // single and double horizontal lines
    case 176: case 177: case 178:          // shades
    case 219: case 220: case 221: case 222: case 223: case 254:  // blocks
      return '#';
    case 249: case 250: return '.';        // middle dots
    default: break;
  }
  if (code >= 180 && code <= 218) return '+';  // corners, tees and crossings
  // The accented letters, as their plain letters.
  constexpr const char* kLetters128 = "CueaaaaceeeiiiAAEaAooouuyOU";  // 128..154
  constexpr const char* kLetters160 = "aiounN";                        // 160..165
  if (code >= 128 && code <= 154) return kLetters128[code - 128];
  if (code >= 160 && code <= 165) return kLetters160[code - 160];
  return '?';
}

struct AsciiTable {
  char glyphs[256][2];
};

constexpr AsciiTable makeAsciiTable() {
  AsciiTable t{};
  for (int c = 0; c < 256; ++c) {
    t.glyphs[c][0] = standIn(c);
    t.glyphs[c][1] = '\0';
  }
  return t;
}

constexpr AsciiTable kAscii = makeAsciiTable();

// The luminance of the 16 CGA colours, from their RGB values (0, 85, 170 or
// 255 a channel; brown has half green), by the Rec. 709 weights.
struct Luminance {
  long of[16];
};

constexpr Luminance makeLuminance() {
  Luminance l{};
  for (int c = 0; c < 16; ++c) {
    const long bright = c >= 8 ? 85 : 0;
    long r = (c & 4 ? 170 : 0) + bright, g = (c & 2 ? 170 : 0) + bright, b = (c & 1 ? 170 : 0) + bright;
    if (c == 6) g = 85;
    l.of[c] = 2126 * r + 7152 * g + 722 * b;
  }
  return l;
}

constexpr Luminance kLuminance = makeLuminance();

// Codes 0, 32 and 255 show no glyph, so no foreground either: a blank
// looks the same in any foreground. Blink still counts, as some terminals
// (the Linux console, PuTTY) show it as a bright background.
constexpr bool isBlank(std::uint8_t code) { return code == 0 || code == 32 || code == 255; }

// The blank `wanted` as it shows when drawn, as a space, in foreground
// `fg` (0..15).
Cell blankIn(const Cell& wanted, int fg) {
  return Cell{32, static_cast<std::uint8_t>(fg | (wanted.fg & 16)), wanted.bg};
}

// Whether a terminal that shows `shown` already shows `wanted` to the eye.
bool looksSame(const Cell& shown, const Cell& wanted) {
  if (isBlank(shown.ch) && isBlank(wanted.ch))
    return shown.bg == wanted.bg && (shown.fg & 16) == (wanted.fg & 16);
  return shown == wanted;
}

}  // namespace

char asciiStandIn(int code) { return kAscii.glyphs[code & 255][0]; }

bool showsReversed(int fg, int bg) { return kLuminance.of[bg & 15] > kLuminance.of[fg & 15]; }

const Page& Renderer::viewOf(const Page& wanted, Page& scratch) const {
  if (!options_.noColour) return wanted;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const Cell& w = wanted[r][c];
      const bool reverse = showsReversed(w.fg, w.bg);
      scratch[r][c] = Cell{w.ch, static_cast<std::uint8_t>((reverse ? 0 : 7) | (w.fg & 16)),
                           static_cast<std::uint8_t>(reverse ? 7 : 0)};
    }
  return scratch;
}

bool Renderer::erasable(const Cell& c) const {
  if (!isBlank(c.ch) || (c.fg & 16) != 0) return false;
  return options_.noColour ? c.bg == 0 : options_.backgroundErase;
}

const char* Renderer::glyph(std::uint8_t code) const {
  return options_.ascii ? kAscii.glyphs[code] : kCp437[code];
}

Renderer::Pen Renderer::penOf(const Cell& cell) const {
  Pen p;
  p.fg = cell.fg & 15;
  p.bg = cell.bg & 15;
  p.blink = cell.fg >= 16 ? 1 : 0;
  if (options_.noColour) {
    // Only reverse video (a view cell's background 7) is left of colour.
    p.bg = cell.bg != 0 ? 7 : 0;
    p.fg = 7 - p.bg;
    p.bold = 0;
  } else if (options_.eightColours) {
    p.bold = p.fg >= 8 ? 1 : 0;
    p.bg &= 7;
  } else {
    p.bold = 0;
  }
  return p;
}

int Renderer::changedCells(const Page& page) const {
  if (!known_) return kRows * kColumns;
  const Page& wanted = viewOf(page, view_);
  int n = 0;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) n += looksSame(shown_[r][c], wanted[r][c]) ? 0 : 1;
  return n;
}

CursorLook cursorLookOf(const TextScreen& screen) {
  CursorLook c;
  c.row = std::clamp(screen.cursorRow(), 1, kRows);
  c.column = std::clamp(screen.cursorColumn(), 1, kColumns);
  c.visible = screen.cursorVisible();
  // Lines 6 to 7 are the underline, 0 to 13 the full block.
  c.block = screen.cursorStopLine() - screen.cursorStartLine() >= 3;
  return c;
}

void Renderer::moveTo(int row, int column, const Page& wanted, std::string& out) {
  if (row_ == row && column_ == column) return;
  if (row_ == row && column_ != 0 && column > column_) {
    // Moving right over cells that already show what they should: writing
    // them again in the current pen is cheaper than a move when the gap is
    // small ("CSI n C" costs at least 4 bytes). A blank fits any foreground.
    std::size_t bytes = 0;
    bool fits = pen_.fg >= 0;
    for (int c = column_; c < column && fits; ++c) {
      const Cell& w = wanted[row - 1][c - 1];
      const bool blank = isBlank(w.ch);
      fits = penOf(blank ? blankIn(w, pen_.fg) : w) == pen_;
      bytes += blank ? 1 : std::strlen(glyph(w.ch));
    }
    const std::size_t moveCost = 3 + static_cast<std::size_t>(digits(column - column_));
    if (fits && bytes <= moveCost) {
      for (int c = column_; c < column; ++c) {
        const Cell& w = wanted[row - 1][c - 1];
        if (isBlank(w.ch)) {
          out += ' ';
          shown_[row - 1][c - 1] = blankIn(w, pen_.fg);  // now in the pen's foreground
        } else {
          out += glyph(w.ch);
        }
      }
      column_ = column;
      return;
    }
  }
  out += "\x1b[";
  if (row_ == row) {
    if (column_ != 0 && column > column_ && digits(column - column_) < digits(column)) {
      appendNumber(out, column - column_);  // CUF: cursor forward n
      out += 'C';
    } else {
      if (column != 1) appendNumber(out, column);  // CHA: cursor to column n
      out += 'G';
    }
  } else {
    // CUP: cursor to row;column (a left-out column is 1).
    if (row != 1 || column != 1) appendNumber(out, row);
    if (column != 1) {
      out += ';';
      appendNumber(out, column);
    }
    out += 'H';
  }
  row_ = row;
  column_ = column;
}

int Renderer::nextGlyphForeground(int row, int column, const Page& wanted, bool whole) const {
  for (int r = row, c = column + 1;; ++c) {
    if (c > kColumns) {
      c = 1;
      if (++r > kRows) return -1;
    }
    const Cell& w = wanted[r - 1][c - 1];
    if (!isBlank(w.ch) && (whole || !looksSame(shown_[r - 1][c - 1], w))) return w.fg & 15;
  }
}

void Renderer::setPen(const Cell& cell, std::string& out) {
  const Pen want = penOf(cell);
  if (want == pen_) return;
  // SGR with only the parameters that changed: 30..37 / 90..97 foreground,
  // 40..47 / 100..107 background, 5 / 25 blink. Bold stands for brightness
  // only on a terminal of eight colours: 1 / 22 there, with 30..37 and
  // 40..47 alone.
  out += "\x1b[";
  bool first = true;
  auto param = [&](int n) {
    if (!first) out += ';';
    first = false;
    appendNumber(out, n);
  };
  if (options_.noColour) {
    // SGR 7 / 27: reverse video on / off.
    if (want.bg != pen_.bg) param(want.bg ? 7 : 27);
    if (want.blink != pen_.blink) param(want.blink ? 5 : 25);
    out += 'm';
    pen_ = want;
    return;
  }
  const bool eight = options_.eightColours;
  if (want.bold != pen_.bold) param(want.bold ? 1 : 22);
  if (want.fg != pen_.fg && (!eight || (want.fg & 7) != (pen_.fg & 7) || pen_.fg < 0))
    param((want.fg < 8 || eight ? 30 : 90) + ansiFromCga(want.fg & 7));
  if (want.bg != pen_.bg) param((want.bg < 8 ? 40 : 100) + ansiFromCga(want.bg & 7));
  if (want.blink != pen_.blink) param(want.blink ? 5 : 25);
  out += 'm';
  pen_ = want;
}

bool Renderer::startWhole(const Page& wanted, std::string& out) {
  // SGR 0 drops whatever attributes the terminal had (bold, reverse, ...);
  // ED 2 clears it all, also outside the 80 x 25 the program uses.
  out += "\x1b[0m";
  pen_ = Pen{-1, -1, 0, 0};
  row_ = 0;
  column_ = 0;
  Cell cleared{32, 7, 0};
  if (options_.noColour) {
    pen_ = penOf(cleared);
  } else if (options_.backgroundErase) {
    // Cleared in the background most blanks want, and in the foreground of
    // the first glyph, which then needs no SGR of its own.
    int count[16] = {};
    int fg = -1;
    for (const auto& row : wanted)
      for (const Cell& w : row) {
        if (erasable(w)) ++count[w.bg & 15];
        if (fg < 0 && !isBlank(w.ch)) fg = w.fg & 15;
      }
    const int bg = static_cast<int>(std::max_element(count, count + 16) - count);
    if (count[bg] == 0) {
      out += "\x1b[2J";
      return false;
    }
    cleared = Cell{32, static_cast<std::uint8_t>(fg < 0 ? 7 : fg), static_cast<std::uint8_t>(bg)};
    // One SGR: CSI 0 ; colours m.
    std::string colours;
    setPen(cleared, colours);
    out.back() = ';';
    out.append(colours, 2);
  } else {
    out += "\x1b[2J";
    return false;
  }
  out += "\x1b[2J";
  for (auto& row : shown_) row.fill(cleared);
  return true;
}

bool Renderer::eraseRun(int row, int column, const Page& wanted, std::string& out, int& last) {
  const auto& cells = wanted[row - 1];
  const auto& shown = shown_[row - 1];
  const std::uint8_t bg = cells[column - 1].bg;
  int end = column;  // one past the run of blanks in this background
  while (end <= kColumns && erasable(cells[end - 1]) && cells[end - 1].bg == bg) ++end;
  // What spaces would take: the cells that need drawing, and the gaps
  // between them as moveTo would cross them (written over, or a move).
  std::size_t spaces = 0;
  int gap = 0;
  for (int c = column; c < end; ++c) {
    if (looksSame(shown[c - 1], cells[c - 1])) {
      ++gap;
      continue;
    }
    if (gap > 0) spaces += static_cast<std::size_t>(std::min(gap, 3 + digits(gap)));
    gap = 0;
    ++spaces;
  }
  const int length = end - column;
  std::size_t erase = 3;  // EL: CSI K
  if (end <= kColumns) {
    if (!options_.eraseCharacters) return false;
    // ECH: CSI n X; the cursor stays, so reaching the cell after the run
    // costs a move that spaces would not need.
    erase = 3 + static_cast<std::size_t>(digits(length));
    if (!looksSame(shown[end - 1], cells[end - 1]))
      erase += 3 + static_cast<std::size_t>(std::min(digits(length), digits(end)));
  }
  if (erase >= spaces) return false;
  if (end > kColumns) {
    out += "\x1b[K";
  } else {
    out += "\x1b[";
    appendNumber(out, length);
    out += 'X';
  }
  for (int c = column; c < end; ++c) shown_[row - 1][c - 1] = blankIn(cells[c - 1], pen_.fg);
  last = end - 1;
  return true;
}

void Renderer::render(const Page& page, const CursorLook& cursor, int bells, std::string& out) {
  const Page& wanted = viewOf(page, view_);
  const bool whole = !known_;
  // Every cell is drawn when the whole frame could not start by erasing.
  const bool drawAll = whole && !startWhole(wanted, out);
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& w = wanted[r - 1][c - 1];
      Cell& s = shown_[r - 1][c - 1];
      if (!drawAll && looksSame(s, w)) continue;
      moveTo(r, c, wanted, out);
      if (isBlank(w.ch)) {
        // A space in the pen's foreground when only that differs; when an
        // SGR has to go out anyway, it takes on the foreground of the next
        // glyph drawn, which may then need none of its own. A pen not set
        // yet (the start of a whole frame) gets the blank's own colours.
        Cell drawn = blankIn(w, pen_.fg >= 0 ? pen_.fg : w.fg & 15);
        if (pen_.fg >= 0 && !(penOf(drawn) == pen_)) {
          const int next = nextGlyphForeground(r, c, wanted, drawAll);
          if (next >= 0) drawn = blankIn(w, next);
        }
        setPen(drawn, out);
        int last = c;
        if (erasable(w) && eraseRun(r, c, wanted, out, last)) {
          c = last;  // the cursor stays where the erase began
          continue;
        }
        out += ' ';
        s = drawn;
      } else {
        setPen(w, out);
        out += glyph(w.ch);
        s = w;
      }
      // With autowrap off the cursor stays in column 80; terminals do not
      // all agree on that, so the column counts as unknown there.
      column_ = c < kColumns ? c + 1 : 0;
    }
  }
  if (whole || cursor.visible != look_.visible) {
    out += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";  // DECTCEM: show / hide the cursor
  }
  if (cursor.visible) {
    if (whole || !shapeKnown_ || cursor.block != shownBlock_) {
      if (linuxConsole_) out += cursor.block ? "\x1b[?6c" : "\x1b[?2c";  // full block / underline
      // DECSCUSR: 1 blinking block, 3 blinking underline, as the PC cursor blinks.
      else out += cursor.block ? "\x1b[1 q" : "\x1b[3 q";
      shapeKnown_ = true;
      shownBlock_ = cursor.block;
    }
    moveTo(cursor.row, cursor.column, wanted, out);
  } else if (whole) {
    shapeKnown_ = false;
  }
  look_.visible = cursor.visible;
  out.append(static_cast<std::size_t>(std::clamp(bells, 0, kMaxBells)), '\a');
  known_ = true;
}

void Renderer::renderRows(const Page& page, int lastRow, std::string& out) {
  Page scratch;
  const Page& shown = viewOf(page, scratch);
  pen_ = Pen{-1, -1, -1, -1};
  out += "\x1b[0m";
  pen_.bold = 0;
  pen_.blink = 0;
  const Cell lineEnd{32, 7, 0};
  for (int r = 1; r <= std::min(lastRow, kRows); ++r) {
    const auto& row = shown[r - 1];
    int last = kColumns;
    while (last >= 1 && isBlank(row[last - 1].ch) && (row[last - 1].bg & 15) == 0) --last;
    for (int c = 1; c <= last; ++c) {
      const Cell& w = row[c - 1];
      setPen(w, out);
      out += isBlank(w.ch) ? " " : glyph(w.ch);
    }
    setPen(lineEnd, out);
    out += "\r\n";
  }
  out += "\x1b[0m";
  pen_ = Pen{};
  known_ = false;
}

}  // namespace vonk
