#include "paper/draw.h"

#include <stdexcept>

namespace vonk::paper {

PdfDocument::PdfDocument(double width, double height) {
  surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::append, this, width, height);
  cr_ = cairo_create(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot make a PDF: ") + cairo_status_to_string(cairo_status(cr_)));
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "VONK");
}

PdfDocument::~PdfDocument() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

cairo_status_t PdfDocument::append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<PdfDocument*>(closure)->bytes_.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string PdfDocument::finish() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot write the PDF: ") + cairo_status_to_string(status));
  return std::move(bytes_);
}

Font::Font(cairo_t* cr, const char* family, double size, bool bold) : cr_(cr) {
  description_ = pango_font_description_new();
  pango_font_description_set_family(description_, family);
  pango_font_description_set_weight(description_, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(description_, size * PANGO_SCALE);
  scratch_ = pango_cairo_create_layout(cr_);
  pango_layout_set_font_description(scratch_, description_);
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
  cairo_move_to(cr_, x, y);
  pango_cairo_show_layout(cr_, l);
}

}  // namespace vonk::paper
