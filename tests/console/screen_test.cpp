/*
 * Tests the text screen and the line input on top of it: scrolling, pages, colours, number texts
 * and typed answers. The screen tests write to a TextScreen and read its cells back. The input
 * tests queue their keys, with Enter last, before the read that takes them.
 */
#include <gtest/gtest.h>

#include "console/headless.h"
#include "console/screen.h"

namespace vonk {
namespace {

std::string row(const TextScreen& s, int r) { return s.rowText(r); }

TEST(Screen, WriteLineScrollsOnlyInsideTheTextWindow) {
  TextScreen s;
  s.moveCursor(1, 1);
  s.writeText("TOP");
  s.moveCursor(25, 1);
  s.writeText("BOTTOM");
  s.setTextWindow(2, 4);
  s.writeLine("A");
  s.writeLine("B");
  s.writeLine("C");  // last row of the window: scrolls
  s.writeLine("D");
  EXPECT_EQ(row(s, 1).substr(0, 3), "TOP");
  // C and D each scroll the window once: rows 2 to 4 hold B, C and a blank row after C, then C, D
  // and a blank row after D.
  EXPECT_EQ(row(s, 2).substr(0, 1), "C");
  EXPECT_EQ(row(s, 3).substr(0, 1), "D");
  EXPECT_EQ(row(s, 4).substr(0, 1), " ");
  EXPECT_EQ(row(s, 25).substr(0, 6), "BOTTOM");
  EXPECT_EQ(s.cursorRow(), 4);
}

TEST(Screen, WritingIntoColumn80OfTheLastRowDoesNotScroll) {
  TextScreen s;
  s.moveCursor(24, 1);
  s.writeText("KEEP");
  s.moveCursor(25, 35);
  // 46 characters from column 35 end exactly in column 80. The wrap waits for the next character.
  s.writeText(std::string(46, 'X'));
  EXPECT_EQ(s.charAt(25, 80), 'X');
  EXPECT_EQ(row(s, 24).substr(0, 4), "KEEP");
  // The next character wraps, and on the last row that scrolls.
  s.writeText("Y");
  EXPECT_EQ(row(s, 23).substr(0, 4), "KEEP");
  EXPECT_EQ(s.charAt(25, 1), 'Y');
}

TEST(Screen, WriteNumberHasSignPositionAndTrailingBlank) {
  // The place before the digits holds a minus or a blank, and a zero before the decimal point is
  // left out: 0.5 gives " .5 ".
  struct Case { double v; const char* text; } cases[] = {
      {5, " 5 "}, {-3, "-3 "}, {0, " 0 "}, {2.5, " 2.5 "}, {0.5, " .5 "}, {152, " 152 "}, {-0.25, "-.25 "}};
  for (auto c : cases) EXPECT_EQ(numberText(c.v), c.text) << c.v;
  EXPECT_EQ(numberDigits(1), "1");
}

TEST(Screen, LeadingNumberOfTypedAnswers) {
  // Leading blanks are skipped and reading stops at the first character that does not fit a
  // number; with no digits the value is 0.
  struct Case { const char* in; float v; } cases[] = {
      {"2.5", 2.5f}, {"3 copies", 3.f}, {"abc", 0.f}, {"", 0.f}, {"-2", -2.f}, {" 12x", 12.f}, {".", 0.f}, {"31", 31.f}};
  for (auto c : cases) EXPECT_EQ(leadingNumber(c.in), c.v) << c.in;
}

TEST(Screen, BellIsCountedNotShown) {
  TextScreen s;
  s.moveCursor(3, 1);
  s.writeText("A\aB");
  EXPECT_EQ(row(s, 3).substr(0, 3), "AB ");
  EXPECT_EQ(s.takeBells(), 1);
  // Taking the count also resets it.
  EXPECT_EQ(s.takeBells(), 0);
}

TEST(Screen, PagesAreSeparateAndCharAtReadsTheActivePage) {
  TextScreen s;
  s.moveCursor(1, 1);
  s.writeText("ZERO");
  s.setPages(2, 2);
  // This also moves the cursor to row 1, column 1, so TWO starts there.
  s.clearScreen();
  s.writeText("TWO");
  EXPECT_EQ(s.charAt(1, 1), 'T');
  s.setPages(0, 0);
  EXPECT_EQ(s.charAt(1, 1), 'Z');
}

TEST(Screen, ClearScreenUsesTheCurrentBackground) {
  TextScreen s;
  s.setColor(7, 1);
  s.clearScreen();
  EXPECT_EQ(s.cell(0, 25, 80).bg, 1);
  EXPECT_EQ(s.cursorRow(), 1);
  s.setColor(16 + 12);
  s.writeText("X");
  // The cell keeps the whole sum, 16 + 12, as its foreground.
  EXPECT_EQ(s.cell(0, 1, 1).fg, 28);
}

// A terminal that records whether the cursor showed at each key.
struct CursorSpy : ScriptedTerminal {
  std::vector<bool> shown;
  void present(TextScreen& s) override {
    shown.push_back(s.cursorVisible());
    ScriptedTerminal::present(s);
  }
};

TEST(LineInput, EchoBackspaceAndTheEndOfTheRow) {
  CursorSpy keys;
  Console c(keys);
  c.setCursor(false, 6, 7);
  c.moveCursor(23, 70);
  keys.type("AB");
  keys.press(key::kBackspace);
  keys.type("CDEFGHIJKLMNOP");  // more than the row holds
  keys.press(key::kF1);
  keys.press(key::kEnter);
  std::string answer = c.readLine("> ");
  // The prompt takes columns 70 and 71, which leaves nine, 72 to 80. Backspace removes the B, so A
  // and the eight letters C to J fill them; the later letters and F1 are ignored.
  EXPECT_EQ(answer, "ACDEFGHIJ");
  EXPECT_EQ(c.rowText(23, 70, 80), "> ACDEFGHIJ");
  EXPECT_TRUE(keys.shown.front()) << "the cursor shows while typing";
  EXPECT_FALSE(c.cursorVisible()) << "and is hidden again afterwards";
}

TEST(LineInput, ReadFieldTrimsAndTypesOverADefault) {
  ScriptedTerminal keys;
  Console c(keys);
  c.moveCursor(23, 42);
  c.writeText("C:\\OLD\\PATH\\");
  c.moveCursor(23, 42);
  keys.type("  B: ");
  keys.press(key::kEnter);
  // Only the answer is trimmed; the blanks typed around it stay on the screen.
  EXPECT_EQ(c.readField(), "B:");
  EXPECT_EQ(c.rowText(23, 42, 56), "  B:           ") << "the default is gone once typing starts";
  c.moveCursor(24, 42);
  c.writeText("KEEP");
  c.moveCursor(24, 42);
  keys.press(key::kEnter);
  // The default is not returned, so a caller has to take "" as keeping it.
  EXPECT_EQ(c.readField(), "");
  EXPECT_EQ(c.rowText(24, 42, 45), "KEEP") << "Enter alone leaves the default shown";
}

}  // namespace
}  // namespace vonk
