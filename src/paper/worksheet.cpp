#include "paper/worksheet.h"

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "paper/draw.h"

namespace vonk::paper {

namespace {

constexpr double kMillimetre = 72.0 / 25.4;
constexpr double kMargin = 15 * kMillimetre;
// Every grid gets the cell size the box grid of 22 rows by 23 columns gets
// when it fills the width, so that the letters are as big on every sheet;
// smaller grids and shapes stand centred.
constexpr int kBoxRows = 22;
constexpr int kBoxColumns = 23;
constexpr const char* kSans = "DejaVu Sans";
constexpr double kTitleSize = 20;
// The word list's type sizes a sheet may ask for.
constexpr double kSmallestList = 6;
constexpr double kLargestList = 32;

// A grid row as its cells, a character each (UTF-8 in, one string a cell).
using Cells = std::vector<std::vector<std::string>>;
Cells cellsOf(const std::vector<std::string>& rows) {
  Cells cells;
  for (const std::string& row : rows) {
    std::vector<std::string>& out = cells.emplace_back();
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (out.empty() || (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) out.emplace_back();
      out.back().push_back(row[i]);
    }
  }
  return cells;
}

bool isCell(const std::string& c) { return !c.empty() && c != " " && c[0] != '\0'; }

// The part of a grid that holds cells, so that a shape drawn in a corner
// of the box still stands in the middle of the sheet.
struct Bounds {
  int top = 0, left = 0, rows = 0, columns = 0;
  bool shaped = false;
};

Bounds cellBounds(const Cells& rows) {
  int top = -1, bottom = -1, left = -1, right = -1;
  std::size_t width = 0;
  for (const auto& r : rows) width = std::max(width, r.size());
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(width); ++c) {
      const bool cell = c < static_cast<int>(rows[r].size()) && isCell(rows[r][c]);
      if (!cell) {
        continue;
      }
      if (top < 0) top = r;
      bottom = r;
      left = left < 0 ? c : std::min(left, c);
      right = std::max(right, c);
    }
  }
  if (top < 0) return {};
  Bounds b{top, left, bottom - top + 1, right - left + 1, false};
  // Blank cells only around the edge of a box still leave a box.
  for (int r = b.top; r < b.top + b.rows && !b.shaped; ++r)
    for (int c = b.left; c < b.left + b.columns; ++c)
      if (c >= static_cast<int>(rows[r].size()) || !isCell(rows[r][c])) b.shaped = true;
  return b;
}

const std::string& cellAt(const Cells& rows, int r, int c) {
  static const std::string none = " ";
  if (r < 0 || r >= static_cast<int>(rows.size())) return none;
  if (c < 0 || c >= static_cast<int>(rows[r].size())) return none;
  return rows[r][c];
}

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// The outline of a band of the given half-width with round ends, from one
// point to another.
void band(cairo_t* cr, double x0, double y0, double x1, double y1, double radius) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  cairo_save(cr);
  cairo_translate(cr, x0, y0);
  cairo_rotate(cr, std::atan2(y1 - y0, x1 - x0));
  cairo_new_path(cr);
  cairo_arc(cr, length, 0, radius, -M_PI / 2, M_PI / 2);
  cairo_arc(cr, 0, 0, radius, M_PI / 2, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// A structure element of the tagged PDF around what is drawn while it
// lives, so that a reader (a screen reader, a copy of the text) takes the
// sheet as headings, paragraphs and lists in reading order. Surfaces other
// than PDF ignore it.
class Tag {
 public:
  Tag(cairo_t* cr, const char* name) : cr_(cr), name_(name) { cairo_tag_begin(cr_, name_, ""); }
  ~Tag() { cairo_tag_end(cr_, name_); }
  Tag(const Tag&) = delete;
  Tag& operator=(const Tag&) = delete;

 private:
  cairo_t* cr_;
  const char* name_;
};

class SheetWriter {
 public:
  // On an ink surface (an A8 one, white where it is opaque) each grey is
  // drawn as the ink it takes away from the white, with DEST_OUT.
  enum class Target { Colour, Ink };
  explicit SheetWriter(cairo_t* cr, Target target = Target::Colour)
      : cr_(cr), ink_(target == Target::Ink), title_(cr_, kSans, kTitleSize, true), footer_(cr_, kSans, 8) {}
  cairo_t* cr() const { return cr_; }

  // Draws one sheet on a paper of the frame's size, its margins included;
  // the caller scales the frame into its part of the page.
  void sheet(const Worksheet& sheet, bool key, const PaperSize& frame, int number, int pages) {
    paper_ = frame;
    const double width = paper_.width - 2 * kMargin;
    const double listSize = std::clamp(sheet.listSize, kSmallestList, kLargestList);
    const double scale = listSize / Worksheet::kListSize;
    Font& list = fontOf(listSize, false);
    const double headingSize = std::max(12.0, listSize + 1);
    Font& heading = fontOf(headingSize, true);
    double y = kMargin;
    const Tag section(cr_, "Sect");

    shade(0);
    const std::string title = sheet.title;
    if (!title.empty()) {
      const Tag h(cr_, "H1");
      Font& font = fitting(title_, kTitleSize, true, title, width);
      font.show(title, (paper_.width - font.width(title)) / 2, y);
    }
    y += title_.height() + 4;

    // The sheet's number, and on the key the seed too, so that a sheet and
    // its key are matched at a glance.
    const std::string puzzleNumber = std::to_string(sheet.number);
    std::string head;
    if (key) {
      head = sheet.number > 0 ? "Answer key, puzzle " + puzzleNumber : "Answer key";
      if (!sheet.seed.empty()) head += " (seed " + sheet.seed + ")";
    } else if (sheet.number > 0) {
      head = "Puzzle " + puzzleNumber;
    }
    // The line is kept when empty, so that the grid of a sheet and of its
    // key stand in the same place.
    if (!head.empty()) {
      const Tag h(cr_, "H2");
      Font& font = fitting(heading, headingSize, true, head, width);
      font.show(head, (paper_.width - font.width(head)) / 2, y);
    }
    y += heading.height() + 10;

    const double pitch = list.height() * 1.3;
    // The key leaves the room of the name line and the instructions empty,
    // so that its grid lies where the sheet's does.
    if (sheet.nameLine) {
      if (!key) {
        // Name and date on ruled lines across the width.
        const double baseline = y + list.height() * 0.8;
        const double dateAt = kMargin + width * 0.62;
        {
          const Tag p(cr_, "P");
          list.show("Name", kMargin, y);
          list.show("Date", dateAt, y);
        }
        cairo_set_line_width(cr_, 0.6);
        cairo_move_to(cr_, kMargin + list.width("Name") + 6, baseline);
        cairo_line_to(cr_, dateAt - 18, baseline);
        cairo_move_to(cr_, dateAt + list.width("Date") + 6, baseline);
        cairo_line_to(cr_, kMargin + width, baseline);
        cairo_stroke(cr_);
      }
      y += pitch + 8;
    }
    if (!sheet.instructions.empty()) {
      std::optional<Tag> p;
      if (!key) p.emplace(cr_, "P");
      for (const std::string& line : wrapped(words(sheet.instructions), list, width)) {
        if (!key) list.show(line, (paper_.width - list.width(line)) / 2, y);
        y += pitch;
      }
      y += 6;
    }

    const double footerTop = paper_.height - kMargin - footer_.height();

    // The word list: as many columns as the longest word leaves room for.
    std::vector<std::string> shown;
    double widest = 0;
    const double markGap = sheet.mark != '\0' ? listSize * 0.3 : 0;
    if (!key) {
      for (const std::string& w : sheet.words) {
        shown.push_back(w);
        widest = std::max(widest, spacedWidth(list, shown.back(), markGap));
      }
    }
    std::vector<std::string> scrambledNote;
    if (!key && sheet.scrambled && !shown.empty())
      scrambledNote = wrapped(words("Some or all of the words in the list are scrambled."), list, width);
    const double gap = 18 * scale;
    int columns = shown.empty() ? 1 : std::clamp(static_cast<int>((width + gap) / (widest + gap)), 1, 5);
    columns = std::min(columns, std::max(static_cast<int>(shown.size()), 1));
    const int listRows = static_cast<int>((shown.size() + columns - 1) / columns);
    const double listHeight = (listRows + static_cast<double>(scrambledNote.size())) * pitch;

    // The key names the words that are not in the grid, in a small note
    // where the sheet has its list.
    std::vector<std::string> note;
    if (key) {
      std::vector<std::string> left;
      for (std::size_t i = 0; i < sheet.notInGrid.size(); ++i)
        left.push_back(sheet.notInGrid[i] + (i + 1 < sheet.notInGrid.size() ? "," : ""));
      if (!left.empty()) {
        left.insert(left.begin(), {"Not", "in", "the", "grid:"});
        note = wrapped(left, footer_, width);
      }
      if (!sheet.message.empty()) note.push_back("Hidden message: " + sheet.message);
    }
    const double notePitch = footer_.height() * 1.3;
    const double noteHeight = static_cast<double>(note.size()) * notePitch;

    const Cells cells = cellsOf(sheet.rows);
    const Bounds b = cellBounds(cells);
    const double gridRoom =
        footerTop - 14 - (shown.empty() ? 0 : listHeight + 18) - (note.empty() ? 0 : noteHeight + 18) - y;
    // Every grid gets the cells of the box grid, so that its letters are as
    // big on every sheet; larger type lets a smaller grid grow past them.
    const int roomColumns = std::max(static_cast<int>(std::lround(kBoxColumns / scale)), b.columns);
    const int roomRows = std::max(static_cast<int>(std::lround(kBoxRows / scale)), b.rows);
    // A box grid's frame stands a little outside its cells, and inside the
    // margins too.
    const double frameCells = b.shaped ? 0 : 0.3;
    const double cell =
        std::max(0.0, std::min(width / (std::max(roomColumns, 1) + frameCells), gridRoom / std::max(roomRows, 1)));
    // A smaller grid stands in the middle of the room a box grid takes, so
    // that the list is in the same place on every sheet.
    const double gridHeight = roomRows * cell;
    drawGrid(sheet, cells, b, key, cell, std::min(cell * 0.6 * scale, cell * 0.78), (paper_.width - b.columns * cell) / 2,
             y + (gridHeight - b.rows * cell) / 2);
    y += gridHeight + 18;

    shade(0);
    if (!scrambledNote.empty()) {
      const Tag p(cr_, "P");
      for (const std::string& line : scrambledNote) {
        list.show(line, (paper_.width - list.width(line)) / 2, y);
        y += pitch;
      }
    }
    if (!shown.empty()) {
      // Column by column, as the list is read: each word an item.
      const Tag l(cr_, "L");
      const double columnWidth = std::min(widest + gap, (width + gap) / columns);
      const double left = (paper_.width - (columns * columnWidth - gap)) / 2;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const Tag item(cr_, "LI");
        const int column = static_cast<int>(i) / listRows;
        const int row = static_cast<int>(i) % listRows;
        showSpaced(list, shown[i], left + column * columnWidth, y + row * pitch, markGap);
      }
    }
    for (std::size_t i = 0; i < note.size(); ++i) {
      const Tag p(cr_, "P");
      footer_.show(note[i], (paper_.width - footer_.width(note[i])) / 2, y + static_cast<double>(i) * notePitch);
    }

    shade(0.3);
    const Tag foot(cr_, "P");
    if (!sheet.footer.empty()) footer_.show(sheet.footer, kMargin, footerTop);
    const std::string numbering = "page " + std::to_string(number) + " of " + std::to_string(pages);
    footer_.show(numbering, paper_.width - kMargin - footer_.width(numbering), footerTop);
  }

 private:
  void drawGrid(const Worksheet& sheet, const Cells& cells, const Bounds& b, bool key, double cell, double letterSize, double left,
                double top) {
    if (b.rows == 0) return;
    // Which cells belong to a placed word, for the key.
    std::vector<bool> placed(static_cast<std::size_t>(b.rows * b.columns), false);
    if (key) {
      for (const Placement& p : sheet.placements) {
        for (int i = 0; i < p.length; ++i) {
          const int r = p.row + i * p.rowStep - b.top, c = p.column + i * p.columnStep - b.left;
          if (r >= 0 && r < b.rows && c >= 0 && c < b.columns) placed[static_cast<std::size_t>(r * b.columns + c)] = true;
        }
      }
    }

    cairo_set_line_width(cr_, 0.5);
    shade(0.72);
    if (b.shaped) {
      for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.columns; ++c)
          if (isCell(cellAt(cells, b.top + r, b.left + c)))
            cairo_rectangle(cr_, left + c * cell, top + r * cell, cell, cell);
      cairo_stroke(cr_);
    } else {
      cairo_set_line_width(cr_, 0.8);
      roundedRectangle(cr_, left - cell * 0.15, top - cell * 0.15, b.columns * cell + cell * 0.3,
                       b.rows * cell + cell * 0.3, cell * 0.3);
      cairo_stroke(cr_);
    }

    // Row by row, each row a paragraph and one line of text, its letters
    // from left to right, so that the text reads as the grid does. The
    // key sets the row in the filler's light grey and draws the placed
    // words' letters dark over it, as no text: they are in its text
    // already, and a row of runs of two colours would read as pieces.
    Font& letters = fontOf(std::round(letterSize * 4) / 4, false);
    const Tag grid(cr_, "Div");
    for (int r = 0; r < b.rows; ++r) {
      const Tag row(cr_, "P");
      Font::Run line(letters), dark(letters);
      auto tone = [&](bool light) { shade(light ? 0.62 : 0); };
      tone(key);
      for (int c = 0; c < b.columns; ++c) {
        const std::string& glyph = cellAt(cells, b.top + r, b.left + c);
        if (!isCell(glyph)) continue;
        const bool inWord = key && placed[static_cast<std::size_t>(r * b.columns + c)];
        const double x = left + c * cell + (cell - letters.width(glyph)) / 2;
        const double y = top + r * cell + (cell - letters.height()) / 2;
        if (line.add(glyph, x, y)) {
          if (inWord) dark.add(glyph, x, y);
          continue;
        }
        // A letter no run can take (of another font) stands alone.
        line.showAsLine();
        tone(key && !inWord);
        letters.show(glyph, x, y);
        tone(key);
      }
      line.showAsLine();
      if (key) {
        tone(false);
        dark.showWithoutText();
      }
    }

    if (!key) return;
    shade(0.1);
    cairo_set_line_width(cr_, 1.1);
    for (const Placement& p : sheet.placements) {
      if (p.length <= 0) continue;
      const double x0 = left + (p.column - b.left + 0.5) * cell, y0 = top + (p.row - b.top + 0.5) * cell;
      const double x1 = x0 + (p.length - 1) * p.columnStep * cell, y1 = y0 + (p.length - 1) * p.rowStep * cell;
      band(cr_, x0, y0, x1, y1, cell * 0.4);
      cairo_stroke(cr_);
    }
  }

  // The words of a text, split at its blanks.
  static std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      if (end > at) out.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return out;
  }

  // The words in lines that fit the width, broken between words (a word
  // wider than the width on a line of its own).
  static std::vector<std::string> wrapped(const std::vector<std::string>& words, Font& font, double width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : words) {
      if (!line.empty() && font.width(line + " " + word) > width) {
        lines.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
  }

  // A listed word with a gap after each of its characters, so that marks
  // that would touch (a row of underscores is one line) stand apart.
  static std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      if (out.empty() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) out.emplace_back();
      out.back().push_back(utf8[i]);
    }
    return out;
  }
  static double spacedWidth(Font& font, const std::string& utf8, double gap) {
    if (gap <= 0) return font.width(utf8);
    double w = 0;
    const std::vector<std::string> chars = characters(utf8);
    for (const std::string& c : chars) w += font.width(c);
    return w + gap * static_cast<double>(chars.size() > 0 ? chars.size() - 1 : 0);
  }
  static void showSpaced(Font& font, const std::string& utf8, double x, double y, double gap) {
    if (gap <= 0) {
      font.show(utf8, x, y);
      return;
    }
    Font::Run run(font);
    for (const std::string& c : characters(utf8)) {
      if (!run.add(c, x, y)) font.show(c, x, y);
      x += font.width(c) + gap;
    }
    run.show();
  }

  // What is drawn next is of this grey (0 black, 1 white).
  void shade(double grey) {
    if (ink_) cairo_set_source_rgba(cr_, 0, 0, 0, 1 - grey);
    else cairo_set_source_rgb(cr_, grey, grey, grey);
  }

  // The font, or for a line wider than the room the same font made small
  // enough to fit (the line keeps its height, so that nothing below moves).
  Font& fitting(Font& font, double size, bool bold, const std::string& text, double room) {
    const double w = font.width(text);
    if (w <= room) return font;
    return fontOf(std::floor(size * room / w * 0.98 * 4) / 4, bold);
  }

  // A font of the sans family at a size, made once for each size.
  Font& fontOf(double size, bool bold) {
    auto it = fonts_.find({size, bold});
    if (it == fonts_.end()) it = fonts_.emplace(std::make_pair(size, bold), std::make_unique<Font>(cr_, kSans, size, bold)).first;
    return *it->second;
  }

  cairo_t* cr_;
  bool ink_;
  PaperSize paper_;
  Font title_, footer_;
  std::map<std::pair<double, bool>, std::unique_ptr<Font>> fonts_;
};

// Where the sheets of a page lie: the page's size (two to a page turn it
// sideways, so that each half is upright and as tall as it can be), and
// for each part its top left corner and its scale. A part is the printable
// area shared out with a gutter between the parts; the sheet drawn in it is
// the paper's size scaled to fit, and widened or heightened to fill the part
// exactly, so that its margins fall on the edges of the part.
struct PageLayout {
  PaperSize page;
  PaperSize frame;  // the paper of each part's sheet, before scaling
  double scale = 1;
  std::vector<std::pair<double, double>> corners;  // of each part's frame
};

constexpr double kGutter = 10 * kMillimetre;

PageLayout layoutOf(const PaperSize& paper, int parts) {
  PageLayout l;
  const bool sideways = parts == 2;
  l.page = paper;
  if (sideways) std::swap(l.page.width, l.page.height);
  const int across = parts == 1 ? 1 : 2, down = parts == 4 ? 2 : 1;
  const double roomWidth = l.page.width - 2 * kMargin, roomHeight = l.page.height - 2 * kMargin;
  const double partWidth = (roomWidth - (across - 1) * kGutter) / across;
  const double partHeight = (roomHeight - (down - 1) * kGutter) / down;
  l.scale = std::min(partWidth / (paper.width - 2 * kMargin), partHeight / (paper.height - 2 * kMargin));
  l.frame = {paper.name, partWidth / l.scale + 2 * kMargin, partHeight / l.scale + 2 * kMargin};
  for (int r = 0; r < down; ++r)
    for (int c = 0; c < across; ++c)
      l.corners.emplace_back(kMargin + c * (partWidth + kGutter) - kMargin * l.scale,
                             kMargin + r * (partHeight + kGutter) - kMargin * l.scale);
  return l;
}

int perPageOf(int asked) { return asked == 2 || asked == 4 ? asked : 1; }

int pagesFor(std::size_t sheets, int perPage) {
  return static_cast<int>((sheets + static_cast<std::size_t>(perPage) - 1) / static_cast<std::size_t>(perPage));
}

// Where the pages are drawn: each begun at its size, drawn by the writer
// begin gives, and ended.
class PageTarget {
 public:
  virtual ~PageTarget() = default;
  virtual SheetWriter& begin(const PaperSize& page) = 0;
  virtual void end(bool key, int page) = 0;
};

// One PDF: one surface and one writer for every page.
class PdfTarget : public PageTarget {
 public:
  explicit PdfTarget(const PaperSize& paper) : doc_(paper.width, paper.height), writer_(doc_.cr()) {}
  PdfDocument& document() { return doc_; }
  SheetWriter& begin(const PaperSize& page) override {
    cairo_pdf_surface_set_size(cairo_get_target(doc_.cr()), page.width, page.height);
    return writer_;
  }
  void end(bool, int) override { doc_.endPage(); }

 private:
  PdfDocument doc_;
  SheetWriter writer_;
};

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A picture a page: a surface of its own for each, drawn in points.
class PictureTarget : public PageTarget {
 public:
  PictureTarget(const PictureFormat& format, const PictureSink& sink) : format_(format), sink_(sink) {}
  ~PictureTarget() override { close(); }

  SheetWriter& begin(const PaperSize& page) override {
    close();
    bytes_.clear();
    if (format_.kind == PictureKind::Svg) {
      surface_ = cairo_svg_surface_create_for_stream(&appendTo, &bytes_, page.width, page.height);
      cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PT);
    } else {
      // The sheets are black and greys: one byte a pixel, written as a
      // grey PNG, a third of the bytes to compress and store.
      const double scale = format_.dpi / 72.0;
      surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(std::lround(page.width * scale)),
                                            static_cast<int>(std::lround(page.height * scale)));
    }
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(std::string("cannot make a picture: ") + cairo_status_to_string(cairo_status(cr_)));
    if (format_.kind == PictureKind::Png) {
      cairo_set_source_rgba(cr_, 0, 0, 0, 1);
      cairo_paint(cr_);  // white paper
      cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_OUT);
      cairo_scale(cr_, format_.dpi / 72.0, format_.dpi / 72.0);
    }
    // The text laid out as on the PDF's page: glyphs placed where the
    // outlines put them, not moved to whole pixels.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    writer_ = std::make_unique<SheetWriter>(
        cr_, format_.kind == PictureKind::Png ? SheetWriter::Target::Ink : SheetWriter::Target::Colour);
    return *writer_;
  }

  void end(bool key, int page) override {
    writer_.reset();
    cairo_destroy(cr_);
    cr_ = nullptr;
    if (format_.kind == PictureKind::Png) {
      cairo_surface_flush(surface_);
      const cairo_status_t status = cairo_surface_write_to_png_stream(surface_, &appendTo, &bytes_);
      if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("cannot make the PNG: ") + cairo_status_to_string(status));
    }
    cairo_surface_finish(surface_);
    const cairo_status_t status = cairo_surface_status(surface_);
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    if (status != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(std::string("cannot make the picture: ") + cairo_status_to_string(status));
    sink_(key, page, std::move(bytes_));
  }

 private:
  void close() {
    writer_.reset();
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
  }
  PictureFormat format_;
  const PictureSink& sink_;
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::unique_ptr<SheetWriter> writer_;
};

// The sheets (or their keys), perPage to a page, numbered from the page
// after `number`.
void writeSheets(PageTarget& target, const std::vector<Worksheet>& sheets, bool key, const PaperSize& paper,
                 int perPage, int& number, int pages) {
  const PageLayout l = layoutOf(paper, perPage);
  int ofKind = 0;
  for (std::size_t first = 0; first < sheets.size(); first += static_cast<std::size_t>(perPage)) {
    SheetWriter& writer = target.begin(l.page);
    cairo_t* cr = writer.cr();
    ++number;
    for (std::size_t i = first; i < std::min(sheets.size(), first + static_cast<std::size_t>(perPage)); ++i) {
      cairo_save(cr);
      const auto& [x, y] = l.corners[i - first];
      cairo_translate(cr, x, y);
      cairo_scale(cr, l.scale, l.scale);
      writer.sheet(sheets[i], key, l.frame, number, pages);
      cairo_restore(cr);
    }
    target.end(key, ++ofKind);
  }
}

void writeAll(PageTarget& target, const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
              SheetsPerPage perPage) {
  const int sheetsPer = perPageOf(perPage.sheets), keysPer = perPageOf(perPage.keys);
  const bool withSheets = perPage.sheets != 0;
  const int pages =
      (withSheets ? pagesFor(sheets.size(), sheetsPer) : 0) + (keys ? pagesFor(sheets.size(), keysPer) : 0);
  int number = 0;
  if (withSheets) writeSheets(target, sheets, false, paper, sheetsPer, number, pages);
  if (keys) writeSheets(target, sheets, true, paper, keysPer, number, pages);
}

}  // namespace

std::string worksheetsPdf(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
                          SheetsPerPage perPage) {
  PdfTarget target(paper);
  PdfDocument& doc = target.document();
  doc.setTitle(!sheets.empty() && !sheets.front().title.empty() ? sheets.front().title : "Word search");
  writeAll(target, sheets, paper, keys, perPage);
  return doc.finish("en");
}

void worksheetPictures(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys, SheetsPerPage perPage,
                       const PictureFormat& format, const PictureSink& sink) {
  if (format.dpi < PictureFormat::kLeastDpi || format.dpi > PictureFormat::kMostDpi)
    throw std::runtime_error("a picture's resolution is from " + std::to_string(PictureFormat::kLeastDpi) + " to " +
                             std::to_string(PictureFormat::kMostDpi) + " dots per inch, not " +
                             std::to_string(format.dpi));
  PictureTarget target(format, sink);
  writeAll(target, sheets, paper, keys, perPage);
}

}  // namespace vonk::paper
