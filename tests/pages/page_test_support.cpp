/*
 * Renders pages for tests: GeneratePage parses a declaration document with CXmlParser and passes
 * the parsed list to the consultation or modification generator. It returns the generator's result
 * together with the page text. The other helpers damage a document by cutting out one box or
 * element, build annex rows with traceable values, list the total and final box codes, and search
 * page text for fragments in order or count their occurrences.
 */
#include "page_test_support.h"

#include <gtest/gtest.h>

#include "declaration/declaration_format.h"
#include "declaration/xml_parser.h"
#include "pages/page_generators.h"

namespace vordex::testing {

GeneratedPage GeneratePage(PageKind kind, const std::string& document) {
  CXmlParser parser;
  parser.SetTrace(nullptr);
  parser.Parse(document.data(), static_cast<long>(document.size()));
  PageBuffer page;
  GeneratedPage result;
  // Any kind other than kConsultation renders the modification page. The text is kept even when
  // the generator reports failure.
  result.ok = kind == PageKind::kConsultation ? GeneraPaginaConsulta(*parser.GetList(), page)
                                              : GeneraPaginaModificacion(*parser.GetList(), page);
  result.text = page.view();
  return result;
}

GeneratedPage GeneratePage(PageKind kind, const TestDeclaration& declaration) {
  return GeneratePage(kind, BuildDeclarationDocument(declaration));
}

namespace {

// Erases from `start` through the first `end` after it. When `start` is missing, a test failure is
// recorded and the document is returned unchanged.
std::string Without(std::string document, const std::string& start, const std::string& end) {
  const std::size_t from = document.find(start);
  EXPECT_NE(from, std::string::npos) << start;
  if (from == std::string::npos) return document;
  const std::size_t to = document.find(end, from);
  document.erase(from, to + end.size() - from);
  return document;
}

}  // namespace

std::string WithoutBox(std::string document, int code) {
  return Without(std::move(document), "<CASILLA ID=\"" + std::to_string(code) + "\">", "</CASILLA>");
}

std::string WithoutElement(std::string document, std::string_view name) {
  const std::string element(name);
  return Without(std::move(document), "<" + element + ">", "</" + element + ">");
}

// Every cell tells where it came from: annex 3, row 1, column 18 holds "3.1.18".
AnnexRow NumberedRow(std::string_view beverage_class, int annex, int row) {
  AnnexRow cells;
  cells[0] = beverage_class;
  for (int column = 2; column <= 20; ++column) {
    cells[column - 1] = std::to_string(annex) + "." + std::to_string(row) + "." + std::to_string(column);
  }
  return cells;
}

std::vector<int> TotalAndFinalBoxes() {
  std::vector<int> codes;
  // Boxes 7 to 110 give 104 codes.
  for (int box = 7; box <= 110; ++box) codes.push_back(BoxCode(box));
  return codes;
}

::testing::AssertionResult InOrder(std::string_view text, const std::vector<std::string>& fragments) {
  // Each fragment is searched from the end of the previous match, so fragments must follow one
  // another without overlapping.
  std::size_t from = 0;
  for (const std::string& fragment : fragments) {
    const std::size_t at = text.find(fragment, from);
    if (at == std::string_view::npos) {
      return ::testing::AssertionFailure() << "not found after offset " << from << ": " << fragment;
    }
    from = at + fragment.size();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult InOrder(std::string_view text, std::initializer_list<std::string> fragments) {
  return InOrder(text, std::vector<std::string>(fragments));
}

std::size_t Count(std::string_view text, std::string_view fragment) {
  std::size_t count = 0;
  // The search restarts one character past each match, so overlapping occurrences are all counted.
  for (std::size_t at = text.find(fragment); at != std::string_view::npos; at = text.find(fragment, at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace vordex::testing
