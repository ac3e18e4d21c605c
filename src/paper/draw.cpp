#include "paper/draw.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace vonk::paper {

std::optional<std::string> sourceDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == '\0') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(epoch, &end, 10);
  if (errno != 0 || *end != '\0' || seconds < 0) return std::nullopt;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  if (gmtime_r(&t, &utc) == nullptr) return std::nullopt;
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc) == 0) return std::nullopt;
  return std::string(text);
}

PdfDocument::PdfDocument(double width, double height) {
  surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::append, this, width, height);
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot make a PDF: ") + cairo_status_to_string(cairo_status(cr_)));
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "VONK");
  // A reproducible build's time, when one is set, in place of the clock:
  // the same command then gives the same bytes.
  if (const std::optional<std::string> date = sourceDate()) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date->c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, date->c_str());
  }
}

PdfDocument::~PdfDocument() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

cairo_status_t PdfDocument::append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<PdfDocument*>(closure)->bytes_.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void PdfDocument::setTitle(const std::string& utf8) {
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, utf8.c_str());
}

std::string PdfDocument::finish(const std::string& language) {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot write the PDF: ") + cairo_status_to_string(status));
  if (!language.empty()) return withLanguage(std::move(bytes_), language);
  return std::move(bytes_);
}

namespace {

// The whole number after `key` in text[from, to) ("/Size 20": 20), or -1.
long long numberAfter(const std::string& text, const std::string& key, std::size_t from, std::size_t to) {
  const std::size_t at = text.find(key, from);
  if (at == std::string::npos || at >= to) return -1;
  std::size_t i = at + key.size();
  while (i < to && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r')) ++i;
  long long n = -1;
  for (; i < to && text[i] >= '0' && text[i] <= '9'; ++i) n = (n < 0 ? 0 : n * 10) + (text[i] - '0');
  return n;
}

// Where the cross-reference section at `xref` puts object `number`, or
// npos when it does not list it in use.
std::size_t objectOffset(const std::string& pdf, std::size_t xref, long long number) {
  if (pdf.compare(xref, 4, "xref") != 0) return std::string::npos;
  std::size_t at = xref + 4;
  auto skipBlanks = [&] {
    while (at < pdf.size() && (pdf[at] == ' ' || pdf[at] == '\n' || pdf[at] == '\r')) ++at;
  };
  auto whole = [&] {
    long long n = -1;
    for (; at < pdf.size() && pdf[at] >= '0' && pdf[at] <= '9'; ++at) n = (n < 0 ? 0 : n * 10) + (pdf[at] - '0');
    return n;
  };
  for (;;) {
    skipBlanks();
    const long long first = whole();
    skipBlanks();
    const long long count = whole();
    if (first < 0 || count < 0) return std::string::npos;  // the trailer
    while (at < pdf.size() && pdf[at] != '\n') ++at;  // the end of the subsection's line
    ++at;
    if (number >= first && number < first + count) {
      const std::size_t entry = at + static_cast<std::size_t>(number - first) * 20;
      if (entry + 18 > pdf.size() || pdf[entry + 17] != 'n') return std::string::npos;
      return static_cast<std::size_t>(std::strtoull(pdf.substr(entry, 10).c_str(), nullptr, 10));
    }
    at += static_cast<std::size_t>(count) * 20;
  }
}

}  // namespace

std::string withLanguage(std::string pdf, const std::string& language) {
  auto broken = [](const char* what) { return std::runtime_error(std::string("cannot name the PDF's language: ") + what); };
  const std::size_t startxref = pdf.rfind("startxref");
  const std::size_t trailer = pdf.rfind("trailer", startxref);
  if (startxref == std::string::npos || trailer == std::string::npos) throw broken("no trailer");
  const long long previous = numberAfter(pdf, "startxref", startxref, pdf.size());
  const long long size = numberAfter(pdf, "/Size", trailer, startxref);
  const long long root = numberAfter(pdf, "/Root", trailer, startxref);
  const long long info = numberAfter(pdf, "/Info", trailer, startxref);
  if (previous < 0 || size <= 0 || root <= 0) throw broken("a trailer without /Size or /Root");
  // The catalog where the last cross-reference section puts it, and what
  // its dictionary holds.
  const std::size_t object = objectOffset(pdf, static_cast<std::size_t>(previous), root);
  const std::string head = std::to_string(root) + " 0 obj";
  if (object == std::string::npos || pdf.compare(object, head.size(), head) != 0) throw broken("no catalog");
  const std::size_t open = pdf.find("<<", object), end = pdf.find("endobj", object);
  const std::size_t close = end == std::string::npos ? std::string::npos : pdf.rfind(">>", end);
  if (open == std::string::npos || close == std::string::npos || close < open || open > end) throw broken("no catalog");
  std::string catalog = pdf.substr(open + 2, close - open - 2);
  if (catalog.find("/Lang") != std::string::npos) return pdf;

  if (pdf.back() != '\n') pdf += '\n';
  const std::size_t at = pdf.size();
  pdf += std::to_string(root) + " 0 obj\n<<" + catalog + "   /Lang (" + language + ")\n>>\nendobj\n";
  const std::size_t xref = pdf.size();
  char entry[32];
  std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
  pdf += "xref\n0 1\n0000000000 65535 f \n" + std::to_string(root) + " 1\n" + entry;
  pdf += "trailer\n<< /Size " + std::to_string(size) + "\n   /Root " + std::to_string(root) + " 0 R\n";
  if (info > 0) pdf += "   /Info " + std::to_string(info) + " 0 R\n";
  // The file's identifier, when it has one, stays the same.
  if (const std::size_t id = pdf.find("/ID", trailer); id < startxref) {
    const std::size_t idEnd = pdf.find(']', id);
    if (idEnd < startxref) pdf += "   " + pdf.substr(id, idEnd + 1 - id) + "\n";
  }
  pdf += "   /Prev " + std::to_string(previous) + "\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

namespace {

// The family of the font fontconfig gives Pango for a description: a
// missing family is quietly replaced by whatever font there is (or none,
// when there is no font at all), which would put the wrong letters or
// empty boxes on the page.
std::string familyPicked(PangoContext* context, const PangoFontDescription* wanted) {
  PangoFont* font = pango_context_load_font(context, wanted);
  if (!font) return "";
  PangoFontDescription* picked = pango_font_describe(font);
  const char* family = picked ? pango_font_description_get_family(picked) : nullptr;
  std::string name = family ? family : "";
  if (picked) pango_font_description_free(picked);
  g_object_unref(font);
  return name;
}

}  // namespace

Font::Font(cairo_t* cr, const char* family, double size, bool bold) : cr_(cr) {
  description_ = pango_font_description_new();
  pango_font_description_set_family(description_, family);
  pango_font_description_set_weight(description_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description_, std::max(size, 0.0) * PANGO_SCALE);
  scratch_ = pango_cairo_create_layout(cr_);
  pango_layout_set_font_description(scratch_, description_);
  const std::string picked = familyPicked(pango_layout_get_context(scratch_), description_);
  if (g_ascii_strcasecmp(picked.c_str(), family) != 0) {
    g_object_unref(scratch_);
    pango_font_description_free(description_);
    throw std::runtime_error(std::string("the font ") + family + " is not installed (" +
                             (picked.empty() ? std::string("no font is found") : "the system offers " + picked) +
                             "; install fonts-dejavu-core)");
  }
}

Font::~Font() {
  for (auto& [text, l] : kept_) g_object_unref(l);
  g_object_unref(scratch_);
  pango_font_description_free(description_);
}

PangoLayout* Font::layout(std::string_view utf8) {
  const bool keep = utf8.size() <= 4;
  if (keep) {
    if (auto it = kept_.find(utf8); it != kept_.end()) return it->second;
  }
  PangoLayout* l = keep ? pango_cairo_create_layout(cr_) : scratch_;
  if (keep) pango_layout_set_font_description(l, description_);
  pango_layout_set_text(l, utf8.data(), static_cast<int>(utf8.size()));
  // A character that neither the font nor any other installed one has
  // would be an empty box on the page.
  if (pango_layout_get_unknown_glyphs_count(l) > 0) {
    if (keep) g_object_unref(l);
    throw std::runtime_error("no installed font has every character of \"" + std::string(utf8) + "\"");
  }
  if (keep) kept_.emplace(std::string(utf8), l);
  return l;
}

double Font::width(std::string_view utf8) {
  int w = 0, h = 0;
  pango_layout_get_size(layout(utf8), &w, &h);
  return static_cast<double>(w) / PANGO_SCALE;
}

double Font::height() {
  int w = 0, h = 0;
  pango_layout_get_size(layout("X"), &w, &h);
  return static_cast<double>(h) / PANGO_SCALE;
}

void Font::show(std::string_view utf8, double x, double y) {
  PangoLayout* l = layout(utf8);
  if (utf8.size() <= 4) {
    // A kept layout of one line and one run (a grid's letter): its glyphs
    // are drawn straight at its baseline, with their text, which is much
    // quicker than laying the layout out again each time.
    PangoLayoutLine* line = pango_layout_get_line_readonly(l, 0);
    if (line && line->runs && !line->runs->next) {
      // A glyph item is placed by its baseline, so the layout's baseline is added to the top edge
      // y.
      cairo_move_to(cr_, x, y + static_cast<double>(pango_layout_get_baseline(l)) / PANGO_SCALE);
      pango_cairo_show_glyph_item(cr_, pango_layout_get_text(l), static_cast<PangoGlyphItem*>(line->runs->data));
      return;
    }
  }
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, l);
}

bool Font::Run::add(std::string_view utf8, double x, double y) {
  if (utf8.empty() || utf8.size() > 4) return false;
  PangoLayout* l = font_.layout(utf8);
  PangoLayoutLine* line = pango_layout_get_line_readonly(l, 0);
  if (!line || !line->runs || line->runs->next) return false;
  auto* item = static_cast<PangoGlyphItem*>(line->runs->data);
  if (item->glyphs->num_glyphs != 1 || !PANGO_IS_CAIRO_FONT(item->item->analysis.font)) return false;
  cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->item->analysis.font));
  if (!scaled || (scaled_ && scaled != scaled_)) return false;  // another font: a run has one
  scaled_ = scaled;
  const PangoGlyphInfo& g = item->glyphs->glyphs[0];
  // Pango sets this flag for a character the font lacks and draws a box itself; the number is no
  // glyph cairo could draw.
  if (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
  const double baseline = static_cast<double>(pango_layout_get_baseline(l)) / PANGO_SCALE;
  glyphs_.push_back({g.glyph, x + static_cast<double>(g.geometry.x_offset) / PANGO_SCALE,
                     y + baseline + static_cast<double>(g.geometry.y_offset) / PANGO_SCALE});
  // Cairo needs the clusters to cover text and glyphs exactly: "é" adds two bytes and one glyph,
  // so {2, 1}.
  clusters_.push_back({static_cast<int>(utf8.size()), 1});
  text_.append(utf8);
  return true;
}

void Font::Run::show() {
  if (glyphs_.empty()) return;
  cairo_set_scaled_font(font_.cr_, scaled_);
  cairo_show_text_glyphs(font_.cr_, text_.data(), static_cast<int>(text_.size()), glyphs_.data(),
                         static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
                         cairo_text_cluster_flags_t{});
  // scaled_ stays set, so a run used again still takes only glyphs of the same font.
  glyphs_.clear();
  clusters_.clear();
  text_.clear();
}

void Font::Run::showAsLine() {
  if (glyphs_.empty()) return;
  // The characters a blank apart, all of them one cluster of all the
  // glyphs: the PDF gives the run its text as a whole (ActualText), which
  // readers take as one piece across the run however far apart the
  // glyphs stand.
  std::string line;
  std::size_t at = 0;
  for (const cairo_text_cluster_t& c : clusters_) {
    if (!line.empty()) line += ' ';
    line.append(text_, at, static_cast<std::size_t>(c.num_bytes));
    at += static_cast<std::size_t>(c.num_bytes);
  }
  text_ = std::move(line);
  clusters_.assign(1, {static_cast<int>(text_.size()), static_cast<int>(glyphs_.size())});
  show();
}

void Font::Run::showWithoutText() {
  if (glyphs_.empty()) return;
  // One cluster of all the glyphs and no characters: a PDF gives the run
  // an empty ActualText, so that readers take no text from it.
  const cairo_text_cluster_t none{0, static_cast<int>(glyphs_.size())};
  cairo_set_scaled_font(font_.cr_, scaled_);
  cairo_show_text_glyphs(font_.cr_, "", 0, glyphs_.data(), static_cast<int>(glyphs_.size()), &none, 1,
                         cairo_text_cluster_flags_t{});
  glyphs_.clear();
  clusters_.clear();
  text_.clear();
}

}  // namespace vonk::paper
