// Text is set only in the fonts asked for: a family the system lacks, or a
// character no installed font has, is an error rather than another font's
// letters or an empty box on the page. A PDF's language.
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

// The language is added as an update after the file: the catalog again with
// /Lang, a cross-reference section and a trailer that keeps the first's
// entries (the identifier too) and points back to it.
TEST(PdfLanguage, AnUpdateNamesItOnceAndKeepsTheFileBeforeIt) {
  // A file of two objects, its cross-references where they are.
  auto offset = [](std::size_t at) {
    std::string n = std::to_string(at);
    return std::string(10 - n.size(), '0') + n + " 00000 n \n";
  };
  std::string pdf = "%PDF-1.5\n";
  const std::size_t pages = pdf.size();
  pdf += "1 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n";
  const std::size_t catalog = pdf.size();
  pdf += "2 0 obj\n<< /Type /Catalog\n   /Pages 1 0 R\n>>\nendobj\n";
  const std::size_t first = pdf.size();
  const std::string table = "xref\n0 3\n0000000000 65535 f \n" + offset(pages) + offset(catalog);
  const std::string trailer = "trailer\n<< /Size 3\n   /Root 2 0 R\n   /ID [<AB> <CD>]\n>>\nstartxref\n" +
                              std::to_string(first) + "\n%%EOF\n";
  const std::string body = pdf;
  pdf += table + trailer;
  const std::string updated = withLanguage(pdf, "en");
  ASSERT_EQ(updated.compare(0, pdf.size(), pdf), 0);
  const std::string update = updated.substr(pdf.size());
  EXPECT_EQ(update.rfind("2 0 obj\n<< /Type /Catalog\n   /Pages 1 0 R\n   /Lang (en)\n>>\nendobj\n", 0), 0u) << update;
  EXPECT_NE(update.find("xref\n0 1\n0000000000 65535 f \n2 1\n" + offset(pdf.size())), std::string::npos) << update;
  EXPECT_NE(update.find("/Size 3\n   /Root 2 0 R\n   /ID [<AB> <CD>]\n   /Prev " + std::to_string(first) + "\n"),
            std::string::npos)
      << update;
  const std::size_t xref = updated.rfind("\nxref\n") + 1;
  EXPECT_TRUE(update.ends_with("startxref\n" + std::to_string(xref) + "\n%%EOF\n")) << update;
  // A catalog that names a language already, and files without a trailer
  // or a catalog.
  EXPECT_EQ(withLanguage(updated, "fr"), updated);
  EXPECT_THROW(withLanguage("%PDF-1.5\n", "en"), std::runtime_error);
  EXPECT_THROW(withLanguage(body + "xref\n0 1\n0000000000 65535 f \n" + trailer, "en"), std::runtime_error);
}

}  // namespace
}  // namespace vonk::paper
