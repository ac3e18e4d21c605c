// The DOS text screen in memory: four pages of 25 x 80 cells, each a code
// page 437 character and its colours. Everything the programs draw goes here;
// a terminal backend only shows the visible page of this model.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vonk {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kPages = 4;
inline constexpr int kKeep = -1;  // "left out" for moveCursor and setColor

struct Cell {
  std::uint8_t ch = 32;
  std::uint8_t fg = 7;  // 0..15, +16 blinks
  std::uint8_t bg = 0;  // 0..15
  friend bool operator==(const Cell&, const Cell&) = default;
};

using Page = std::array<std::array<Cell, kColumns>, kRows>;

class TextScreen {
 public:
  TextScreen();

  void clearScreen();
  void moveCursor(int row, int column);  // kKeep leaves a coordinate as it is
  void setCursor(bool visible, int startLine, int stopLine);
  void setColor(int foreground, int background = kKeep);
  void writeText(std::string_view text);
  void writeLine(std::string_view text = {});
  void writeNumber(double value);
  int charAt(int row, int column) const;
  void setPages(int active, int visible);
  void setTextWindow(int top, int bottom);

  // Read access for backends and tests; rows and columns count from 1.
  const Cell& cell(int page, int row, int column) const {
    return pages_[page][row - 1][column - 1];
  }
  const Page& page(int p) const { return pages_[p]; }
  int activePage() const { return active_; }
  int visiblePage() const { return visible_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_ > kColumns ? kColumns : column_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStartLine() const { return cursorStart_; }
  int cursorStopLine() const { return cursorStop_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  int windowTop() const { return windowTop_; }
  int windowBottom() const { return windowBottom_; }

  // Bells sounded since the last call (character 7 in written text).
  int takeBells() { int b = pendingBells_; pendingBells_ = 0; return b; }
  int bellsRung() const { return bellsTotal_; }

  // Writes one cell of the active page directly, for line-input echo.
  void putCell(int row, int column, std::uint8_t ch);

  // The text of a row of the active page, columns from..to, as bytes.
  std::string rowText(int row, int from = 1, int to = kColumns) const;

 private:
  void newLine();
  void scrollWindow();

  std::array<Page, kPages> pages_{};
  int active_ = 0;
  int visible_ = 0;
  int row_ = 1;
  int column_ = 1;  // kColumns + 1 after a write into column 80: the wrap is pending
  bool cursorVisible_ = true;
  int cursorStart_ = 6;
  int cursorStop_ = 7;
  int fg_ = 7;
  int bg_ = 0;
  int windowTop_ = 1;
  int windowBottom_ = kRows;
  int pendingBells_ = 0;
  int bellsTotal_ = 0;
};

// The text of a number as the screen shows it: sign position, digits, and
// one trailing blank (" 5 ", "-2.5 ", " .5 ").
std::string numberText(double value);
// The digits alone, as a file stores them ("5", "-2.5", ".5").
std::string numberDigits(double value);
// The leading decimal number of a typed answer (optional sign and decimal
// point), 0 when it does not begin with one. Single precision, as typed.
float leadingNumber(std::string_view text);

std::string toUpper(std::string_view text);

}  // namespace vonk
