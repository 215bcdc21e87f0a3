#pragma once

#include <string_view>

namespace vordex {

// The blank form page (resource 131, CR LF line ends) is the one definition of
// the form's layout. The generated pages copy their fixed parts from it rather
// than keeping copies of their own.
std::string_view BlankPage();

// The lines of the blank page from the first line that begins with `first`
// through the next line that begins with `last`, line ends included. Empty when
// either line is missing.
std::string_view BlankPageSection(std::string_view first, std::string_view last);

// The sworn-statements cell: right-aligned on the blank page, left-aligned on
// the generated pages.
inline constexpr std::string_view kSwornStatementsCell = "<td colspan='2' class='der'>";
inline constexpr std::string_view kSwornStatementsCellLeft = "<td colspan='2' class='izq'>";

}  // namespace vordex
