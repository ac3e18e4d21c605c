// Text is set only in the fonts asked for: a family the system lacks, or a
// character no installed font has, is an error rather than another font's
// letters or an empty box on the page.
#include "paper/draw.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vonk::paper {
namespace {

TEST(Fonts, MissingFamilyOrGlyphIsAnError) {
  PdfDocument doc(200, 200);
  EXPECT_THROW(Font(doc.cr(), "No Such Family Here", 10), std::runtime_error);
  Font sans(doc.cr(), "DejaVu Sans", 10, true);
  EXPECT_GT(sans.width("\xC3\x89" "CRU \xE2\x98\xBA"), 0);  // accents and code page 437's symbols are there
  // U+E000, a private use character: no font has it.
  EXPECT_THROW(sans.width("A\xEE\x80\x80"), std::runtime_error);
  EXPECT_THROW(sans.show("\xEE\x80\x80", 0, 0), std::runtime_error);
}

}  // namespace
}  // namespace vonk::paper
