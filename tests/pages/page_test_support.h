#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/declaration_generator.h"

namespace vordex::testing {

enum class PageKind { kConsultation, kModification };

// Parses `document` as the opening flow does and generates the page.
struct GeneratedPage {
  bool ok = false;
  std::string text;
};
GeneratedPage GeneratePage(PageKind kind, const std::string& document);
GeneratedPage GeneratePage(PageKind kind, const TestDeclaration& declaration);

// The document without the box `code` / the element `name`.
std::string WithoutBox(std::string document, int code);
std::string WithoutElement(std::string document, std::string_view name);

// A row of annex cells: the class, then "<annex>.<row>.<column>".
AnnexRow NumberedRow(std::string_view beverage_class, int annex, int row);

// The codes of boxes 7 to 110: the annex subtotals and the final boxes.
std::vector<int> TotalAndFinalBoxes();

// Every fragment occurs in `text`, each after the one before.
::testing::AssertionResult InOrder(std::string_view text, std::initializer_list<std::string> fragments);
::testing::AssertionResult InOrder(std::string_view text, const std::vector<std::string>& fragments);

std::size_t Count(std::string_view text, std::string_view fragment);

}  // namespace vordex::testing
