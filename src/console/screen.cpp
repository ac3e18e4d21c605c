/*
 * Holds pages of character cells and changes them as a text screen would: text lands on the active
 * page at the cursor, in the current colours, and wraps and scrolls within a window of rows. The
 * active and visible pages are chosen separately, so one can be drawn while another shows; cursor,
 * colours and window are shared by them all. Positions, colours and pages out of range are ignored
 * rather than reported. The free functions at the end turn numbers into text and back.
 */
#include "console/screen.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vonk {

TextScreen::TextScreen() {
  for (auto& p : pages_)
    for (auto& r : p) r.fill(Cell{});
}

// Clears only the window's rows, so rows outside it keep their text.
void TextScreen::clearScreen() {
  Cell blank{32, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  for (int r = windowTop_; r <= windowBottom_; ++r) pages_[active_][r - 1].fill(blank);
  row_ = windowTop_;
  column_ = 1;
}

void TextScreen::moveCursor(int row, int column) {
  if (row != kKeep && row >= 1 && row <= kRows) row_ = row;
  if (column != kKeep && column >= 1 && column <= kColumns) column_ = column;
}

void TextScreen::setCursor(bool visible, int startLine, int stopLine) {
  cursorVisible_ = visible;
  cursorStart_ = startLine;
  cursorStop_ = stopLine;
}

// Foregrounds run to 31 because bit 16 is blink: 23 is colour 7 blinking.
void TextScreen::setColor(int foreground, int background) {
  if (foreground != kKeep && foreground >= 0 && foreground <= 31) fg_ = foreground;
  if (background != kKeep && background >= 0 && background <= 15) bg_ = background;
}

void TextScreen::scrollWindow() {
  auto& p = pages_[active_];
  // Runs from the top down, so each row is copied before it is overwritten.
  for (int r = windowTop_; r < windowBottom_; ++r) p[r - 1] = p[r];
  Cell blank{32, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  p[windowBottom_ - 1].fill(blank);
}

void TextScreen::newLine() {
  column_ = 1;
  // Only the window's bottom row scrolls; with the cursor below the window, the last screen row is
  // simply written over.
  if (row_ == windowBottom_) {
    scrollWindow();
  } else if (row_ < kRows) {
    ++row_;
  }
}

void TextScreen::writeText(std::string_view text) {
  for (char c : text) {
    auto ch = static_cast<std::uint8_t>(c);
    if (ch == 7) {
      ++pendingBells_;
      ++bellsTotal_;
      continue;
    }
    // The wrap waits for the next character: after 80 characters column_ is 81, so writeLine moves
    // down one row, not two. A bell never wraps.
    if (column_ > kColumns) newLine();
    pages_[active_][row_ - 1][column_ - 1] =
        Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    ++column_;
  }
}

void TextScreen::writeLine(std::string_view text) {
  writeText(text);
  newLine();
}

void TextScreen::writeNumber(double value) { writeText(numberText(value)); }

int TextScreen::charAt(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return 32;
  return pages_[active_][row - 1][column - 1].ch;
}

void TextScreen::setPages(int active, int visible) {
  if (active >= 0 && active < kPages) active_ = active;
  if (visible >= 0 && visible < kPages) visible_ = visible;
}

void TextScreen::setTextWindow(int top, int bottom) {
  if (top < 1 || bottom > kRows || top > bottom) return;
  windowTop_ = top;
  windowBottom_ = bottom;
  row_ = top;
  column_ = 1;
}

// Leaves the cursor alone and stores code 7 as a glyph, unlike writeText.
void TextScreen::putCell(int row, int column, std::uint8_t ch) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  pages_[active_][row - 1][column - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
}

std::string TextScreen::rowText(int row, int from, int to) const {
  std::string s;
  for (int c = from; c <= to; ++c) s.push_back(static_cast<char>(charAt(row, c)));
  return s;
}

std::string numberDigits(double value) {
  float v = static_cast<float>(value);
  char buf[64];
  // Seven digits of single precision: 0.1 ends as ".1", 10000000 as "1E+07".
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
  std::string s = buf;
  // A fraction drops its leading zero: .5 and -.5.
  if (s.rfind("0.", 0) == 0) s.erase(0, 1);
  else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
  if (s == "-0") s = "0";
  return s;
}

std::string numberText(double value) {
  std::string d = numberDigits(value);
  // The leading space takes the place of a minus sign: " 5 " but "-5 ".
  if (!d.empty() && d[0] == '-') return d + " ";
  return " " + d + " ";
}

// Stops at the first character that doesn't fit, exponents included: "1E5" gives 1, " -.5x" gives
// -0.5.
float leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string num;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) num.push_back(text[i++]);
  bool digits = false, point = false;
  while (i < text.size()) {
    char c = text[i];
    if (c >= '0' && c <= '9') { digits = true; num.push_back(c); }
    else if (c == '.' && !point) { point = true; num.push_back(c); }
    else break;
    ++i;
  }
  if (!digits) return 0.0f;
  return std::strtof(num.c_str(), nullptr);
}

std::string toUpper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace vonk
