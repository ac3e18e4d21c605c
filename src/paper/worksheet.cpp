#include "paper/worksheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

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

class SheetWriter {
 public:
  explicit SheetWriter(cairo_t* cr) : cr_(cr), title_(cr_, kSans, 20, true), footer_(cr_, kSans, 8) {}

  // Draws one sheet on a paper of the frame's size, its margins included;
  // the caller scales the frame into its part of the page.
  void sheet(const Worksheet& sheet, bool key, const PaperSize& frame, int number, int pages) {
    paper_ = frame;
    const double width = paper_.width - 2 * kMargin;
    const double listSize = std::clamp(sheet.listSize, kSmallestList, kLargestList);
    const double scale = listSize / Worksheet::kListSize;
    Font& list = fontOf(listSize, false);
    Font& heading = fontOf(std::max(12.0, listSize + 1), true);
    double y = kMargin;

    cairo_set_source_rgb(cr_, 0, 0, 0);
    const std::string title = sheet.title;
    title_.show(title, (paper_.width - title_.width(title)) / 2, y);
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
    if (!head.empty()) heading.show(head, (paper_.width - heading.width(head)) / 2, y);
    y += heading.height() + 10;

    const double pitch = list.height() * 1.3;
    // The key leaves the room of the name line and the instructions empty,
    // so that its grid lies where the sheet's does.
    if (sheet.nameLine) {
      if (!key) {
        // Name and date on ruled lines across the width.
        const double baseline = y + list.height() * 0.8;
        const double dateAt = kMargin + width * 0.62;
        list.show("Name", kMargin, y);
        list.show("Date", dateAt, y);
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

    cairo_set_source_rgb(cr_, 0, 0, 0);
    for (const std::string& line : scrambledNote) {
      list.show(line, (paper_.width - list.width(line)) / 2, y);
      y += pitch;
    }
    if (!shown.empty()) {
      const double columnWidth = std::min(widest + gap, (width + gap) / columns);
      const double left = (paper_.width - (columns * columnWidth - gap)) / 2;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        const int column = static_cast<int>(i) / listRows;
        const int row = static_cast<int>(i) % listRows;
        showSpaced(list, shown[i], left + column * columnWidth, y + row * pitch, markGap);
      }
    }
    for (std::size_t i = 0; i < note.size(); ++i)
      footer_.show(note[i], (paper_.width - footer_.width(note[i])) / 2, y + static_cast<double>(i) * notePitch);

    cairo_set_source_rgb(cr_, 0.3, 0.3, 0.3);
    footer_.show(sheet.footer, kMargin, footerTop);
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
    cairo_set_source_rgb(cr_, 0.72, 0.72, 0.72);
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

    // Row by row, the dark letters in one run and the key's light filler
    // in another.
    Font& letters = fontOf(std::round(letterSize * 4) / 4, false);
    for (int r = 0; r < b.rows; ++r) {
      for (const bool light : {false, true}) {
        if (light && !key) continue;
        if (light) cairo_set_source_rgb(cr_, 0.62, 0.62, 0.62);
        else cairo_set_source_rgb(cr_, 0, 0, 0);
        Font::Run run(letters);
        for (int c = 0; c < b.columns; ++c) {
          const std::string& glyph = cellAt(cells, b.top + r, b.left + c);
          if (!isCell(glyph) || light != (key && !placed[static_cast<std::size_t>(r * b.columns + c)])) continue;
          const double x = left + c * cell + (cell - letters.width(glyph)) / 2;
          const double y = top + r * cell + (cell - letters.height()) / 2;
          if (!run.add(glyph, x, y)) letters.show(glyph, x, y);
        }
        run.show();
      }
    }

    if (!key) return;
    cairo_set_source_rgb(cr_, 0.1, 0.1, 0.1);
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

  // A font of the sans family at a size, made once for each size.
  Font& fontOf(double size, bool bold) {
    auto it = fonts_.find({size, bold});
    if (it == fonts_.end()) it = fonts_.emplace(std::make_pair(size, bold), std::make_unique<Font>(cr_, kSans, size, bold)).first;
    return *it->second;
  }

  cairo_t* cr_;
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

// The sheets (or their keys), perPage to a page, numbered from the page
// after `number`.
void writeSheets(PdfDocument& doc, SheetWriter& writer, const std::vector<Worksheet>& sheets, bool key,
                 const PaperSize& paper, int perPage, int& number, int pages) {
  const PageLayout l = layoutOf(paper, perPage);
  cairo_t* cr = doc.cr();
  for (std::size_t first = 0; first < sheets.size(); first += static_cast<std::size_t>(perPage)) {
    cairo_pdf_surface_set_size(cairo_get_target(cr), l.page.width, l.page.height);
    ++number;
    for (std::size_t i = first; i < std::min(sheets.size(), first + static_cast<std::size_t>(perPage)); ++i) {
      cairo_save(cr);
      const auto& [x, y] = l.corners[i - first];
      cairo_translate(cr, x, y);
      cairo_scale(cr, l.scale, l.scale);
      writer.sheet(sheets[i], key, l.frame, number, pages);
      cairo_restore(cr);
    }
    doc.endPage();
  }
}

}  // namespace

std::string worksheetsPdf(const std::vector<Worksheet>& sheets, const PaperSize& paper, bool keys,
                          SheetsPerPage perPage) {
  const int sheetsPer = perPageOf(perPage.sheets), keysPer = perPageOf(perPage.keys);
  PdfDocument doc(paper.width, paper.height);
  {
    SheetWriter writer(doc.cr());
    const bool withSheets = perPage.sheets != 0;
    const int pages = (withSheets ? pagesFor(sheets.size(), sheetsPer) : 0) +
                      (keys ? pagesFor(sheets.size(), keysPer) : 0);
    int number = 0;
    if (withSheets) writeSheets(doc, writer, sheets, false, paper, sheetsPer, number, pages);
    if (keys) writeSheets(doc, writer, sheets, true, paper, keysPer, number, pages);
  }
  return doc.finish();
}

}  // namespace vonk::paper
