// What the writers share: a PDF document made in memory, and text set with
// Pango in one of the fonts.
#pragma once
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vonk::paper {

// SOURCE_DATE_EPOCH as the PDF's date ("2023-11-14T22:13:20Z"), for output
// that does not change from run to run; none when it is not set or not a
// whole number of seconds.
std::optional<std::string> sourceDate();

// A PDF being drawn into memory, one page at a time.
class PdfDocument {
 public:
  PdfDocument(double width, double height);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  cairo_t* cr() { return cr_; }
  void endPage() { cairo_show_page(cr_); }
  // The title a reader's window and its document properties show.
  void setTitle(const std::string& utf8);
  // Ends the document and hands over its bytes; with a language (a BCP 47
  // tag such as "en"), the document says it is in that language.
  std::string finish(const std::string& language = "");

 private:
  static cairo_status_t append(void* closure, const unsigned char* data, unsigned int length);
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// The PDF with its catalog given /Lang (the language tag), as an
// incremental update appended to the file as it is: the catalog again
// under its own number, with a cross-reference section and a trailer that
// point back to the first. Nothing of the PDF before it changes, and the
// same PDF and tag always give the same bytes. Throws std::runtime_error
// when the PDF's trailer or catalog cannot be found.
std::string withLanguage(std::string pdf, const std::string& language);

// One font at one size, and the layouts of texts set in it.
class Font {
 public:
  Font(cairo_t* cr, const char* family, double size, bool bold = false);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The layout of a UTF-8 text; those of single characters are kept, since
  // a grid sets the same few letters again and again.
  PangoLayout* layout(std::string_view utf8);
  // Width and height of a text's ink-independent box, in points.
  double width(std::string_view utf8);
  double height();
  // Draws the text with its box's top left corner at (x, y).
  void show(std::string_view utf8, double x, double y);

  // Single characters gathered and drawn with one call, text included, as
  // a grid row is: far fewer drawing operations in the PDF.
  class Run {
   public:
    explicit Run(Font& font) : font_(font) {}
    // The character with its box's top left corner at (x, y); false when
    // it cannot go in a run (then show it alone).
    bool add(std::string_view utf8, double x, double y);
    void show();
    // Shows the run as one line of text, its characters a blank apart:
    // a grid row that reads as one line, in order.
    void showAsLine();
    // Shows the glyphs as no text: letters drawn again over those of a
    // line in another colour, which the text has already.
    void showWithoutText();

   private:
    Font& font_;
    cairo_scaled_font_t* scaled_ = nullptr;
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
    std::string text_;
  };

 private:
  cairo_t* cr_;
  PangoFontDescription* description_;
  PangoLayout* scratch_;
  std::map<std::string, PangoLayout*, std::less<>> kept_;
};

}  // namespace vonk::paper
