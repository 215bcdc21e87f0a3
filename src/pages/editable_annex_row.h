#pragma once

#include <array>
#include <string_view>

#include "declaration/declaration_format.h"
#include "pages/page_buffer.h"

namespace vordex {

// The values of one annex row, column 1 (class of beverage) to column 20.
using AnnexRowValues = std::array<std::string_view, kAnnexColumns>;

// Appends data row `row` of annex `annex` (1 to 4) of the form page: the row
// number, the class select with the stored class selected, and the nineteen
// inputs holding their values, with the handlers of the form's rows. A class
// that matches none of the annex's options is added as one more option,
// selected. With empty values this is the text of the blank page's rows.
void AppendEditableAnnexRow(PageBuffer& page, int annex, int row, const AnnexRowValues& values);

}  // namespace vordex
