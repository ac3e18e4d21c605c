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

}  // namespace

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
    // small ("CSI n C" costs at least 4 bytes).
    std::size_t bytes = 0;
    bool fits = true;
    for (int c = column_; c < column && fits; ++c) {
      const Cell& w = wanted[row - 1][c - 1];
      fits = (w.fg & 15) == pen_.fg && w.bg == pen_.bg && (w.fg >= 16 ? 1 : 0) == pen_.blink;
      bytes += std::strlen(kCp437[w.ch]);
    }
    const std::size_t moveCost = 3 + static_cast<std::size_t>(digits(column - column_));
    if (fits && bytes <= moveCost) {
      for (int c = column_; c < column; ++c) out += kCp437[wanted[row - 1][c - 1].ch];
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

void Renderer::setPen(const Cell& cell, std::string& out) {
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 15;
  const int blink = cell.fg >= 16 ? 1 : 0;
  if (fg == pen_.fg && bg == pen_.bg && blink == pen_.blink) return;
  // SGR with only the parameters that changed: 30..37 / 90..97 foreground,
  // 40..47 / 100..107 background (never bold for brightness), 5 / 25 blink.
  out += "\x1b[";
  bool first = true;
  auto param = [&](int n) {
    if (!first) out += ';';
    first = false;
    appendNumber(out, n);
  };
  if (fg != pen_.fg) param((fg < 8 ? 30 : 90) + ansiFromCga(fg & 7));
  if (bg != pen_.bg) param((bg < 8 ? 40 : 100) + ansiFromCga(bg & 7));
  if (blink != pen_.blink) param(blink ? 5 : 25);
  out += 'm';
  pen_ = Pen{fg, bg, blink};
}

void Renderer::render(const Page& wanted, const CursorLook& cursor, int bells, std::string& out) {
  const bool whole = !known_;
  if (whole) {
    // SGR 0 drops whatever attributes the terminal had (bold, reverse, ...);
    // ED 2 clears it all, also outside the 80 x 25 the program uses.
    out += "\x1b[0m\x1b[2J";
    pen_ = Pen{-1, -1, 0};
    row_ = 0;
    column_ = 0;
  }
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& w = wanted[r - 1][c - 1];
      Cell& s = shown_[r - 1][c - 1];
      if (!whole && s == w) continue;
      moveTo(r, c, wanted, out);
      setPen(w, out);
      out += kCp437[w.ch];
      s = w;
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

}  // namespace vonk
