// Reading a PDF back as the tools of poppler-utils see it: its text laid
// out as on the page (pdftotext -layout), its words with their places, and
// its page count and size (pdfinfo).
#pragma once
#include <string>
#include <vector>

namespace vonk::test {

struct PdfFacts {
  int pages = 0;
  double width = 0, height = 0;  // of the first page, in points
};

// The text of each page, in order.
std::vector<std::string> pdfPages(const std::string& pdf);
// The text in reading order, as plain pdftotext gives it (pages end in a
// form feed).
std::string pdfText(const std::string& pdf);
// A pdftotext text cut at its form feeds, a page each.
std::vector<std::string> pagesOfText(const std::string& text);
// What pdfinfo says of the PDF, its complaints included.
std::string pdfInfo(const std::string& pdf);
PdfFacts pdfFacts(const std::string& pdf);

struct PdfWord {
  int page = 0;  // from 1
  double left = 0, top = 0, right = 0, bottom = 0;  // in points
  std::string text;
};
std::vector<PdfWord> pdfWords(const std::string& pdf);

// A page drawn in grey at 72 dots per inch, a pixel a point: 0 is black,
// 255 white.
struct GreyPage {
  int width = 0, height = 0;
  std::string pixels;
  int at(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y * width + x)]); }
  // The darkest pixel in a box.
  int darkest(double left, double top, double right, double bottom) const;
};
GreyPage pdfPageInGrey(const std::string& pdf, int page);

// The text without any blank, for finding a grid row or a word whatever
// space the layout put between its letters.
std::string withoutBlanks(const std::string& text);
// Every line of the text with its runs of blanks made one blank and its
// ends trimmed; empty lines left out.
std::vector<std::string> plainLines(const std::string& text);

}  // namespace vonk::test
