#include "paper/textpages.h"

#include <algorithm>

#include "console/cp437.h"
#include "paper/draw.h"

namespace vonk::paper {

namespace {

constexpr double kMargin = 15 * 72.0 / 25.4;
constexpr int kLineWidth = 80;
// A page shorter than a single sheet's 60 lines (a print stopped part way)
// is set at the size of a whole one.
constexpr int kFewestLines = 60;
constexpr const char* kMono = "DejaVu Sans Mono";

}  // namespace

std::string textPagesPdf(const std::vector<TextPage>& pages, const PaperSize& paper) {
  PdfDocument doc(paper.width, paper.height);
  {
    std::size_t longest = kFewestLines;
    for (const TextPage& p : pages) longest = std::max(longest, p.size());
    const double width = paper.width - 2 * kMargin, height = paper.height - 2 * kMargin;
    const double pitch = height / static_cast<double>(longest);

    // The size at which 80 characters fill the width, made smaller when
    // the lines would not fit one under the other.
    double size;
    {
      Font probe(doc.cr(), kMono, 10);
      const double at10 = probe.width(std::string(kLineWidth, 'M'));
      size = 10 * width / at10;
      const double lineHeight = probe.height() / 10;  // per point of size
      size = std::min(size, pitch / lineHeight);
    }
    Font font(doc.cr(), kMono, size);
    // The block of lines stands centred across the sheet.
    const double left = (paper.width - font.width(std::string(kLineWidth, 'M'))) / 2;
    const double top = kMargin + (pitch - font.height()) / 2;
    for (const TextPage& page : pages) {
      cairo_set_source_rgb(doc.cr(), 0, 0, 0);
      for (std::size_t i = 0; i < page.size(); ++i) {
        std::string_view line = page[i];
        const std::size_t end = line.find_last_not_of(' ');
        if (end == std::string_view::npos) continue;
        font.show(cp437ToUtf8(line.substr(0, end + 1)), left, top + static_cast<double>(i) * pitch);
      }
      doc.endPage();
    }
  }
  return doc.finish();
}

}  // namespace vonk::paper
