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

// A row of a "FABRICANTE / IMPORTADOR" declaration holds either production
// (columns 2, 4, 8, 10, 12, closing stock 14) or imports (columns 3, 5, 9,
// 11, 13, closing stock 15), but its document stores "0" for every empty cell.
// The row is an import row when its production columns are all "0" and its
// import columns are not, a production row otherwise, as the page's row check
// decides it; the other side's "0" cells are emptied here, so that the page
// shows the row as it was filled in.
void ShowOwnSideOnly(AnnexRowValues& values);

}  // namespace vordex
