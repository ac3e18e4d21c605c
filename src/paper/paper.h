// Pages that look right on paper: worksheets with answer keys and printed
// text pages as PDF, and pictures of the text screen as PNG, drawn with
// cairo and Pango in the DejaVu fonts. Every writer here takes plain data
// and returns the bytes of the file; writing them is the caller's (see
// console/wholefile.h). A worksheet's text is UTF-8, so that it can hold
// the letters of any language; a text page is in code page 437, the
// program's own character set. Both become Unicode in the files, so that a
// PDF can be searched and copied from.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vonk::paper {

// A sheet of paper, in PostScript points (1/72 inch), portrait.
struct PaperSize {
  std::string name;  // "a4", "letter", ... as libpaper names it
  double width = 0;
  double height = 0;
};

PaperSize a4();
PaperSize letter();
// The size of a paper name known to libpaper ("A4", "letter", "a5", ...),
// case ignored; nothing for a name it does not know.
std::optional<PaperSize> paperNamed(std::string_view name);
// The system's paper as Debian keeps it: the PAPERSIZE variable, else the
// file PAPERCONF names, else /etc/papersize (read by libpaper); A4 when
// none of them names a known size.
PaperSize systemPaper();

}  // namespace vonk::paper
