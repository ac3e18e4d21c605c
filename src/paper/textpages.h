// Printed text as PDF: each page of a print job (its lines of up to 80
// characters, code page 437) on one sheet, in a monospaced font sized so
// that 80 columns and the longest page fit inside the margins.
#pragma once
#include <string>
#include <vector>

#include "paper/paper.h"

namespace vonk::paper {

using TextPage = std::vector<std::string>;

// Throws std::runtime_error when cairo cannot make the document.
std::string textPagesPdf(const std::vector<TextPage>& pages, const PaperSize& paper);

}  // namespace vonk::paper
