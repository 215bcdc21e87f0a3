/*
 * Lays out the annex rows of the form page as a series of block tables. AnnexTableStart copies an
 * annex's table tag and column widths from the blank page, and AnnexBlocks repeats that text in
 * every block it opens, so all blocks share their columns. BeforeRow closes the current block and
 * opens the next at rows 1, 101, 201 and so on, and End closes the last one.
 */
#include "pages/annex_blocks.h"

#include <algorithm>

#include "pages/blank_page.h"
#include "pages/page_text.h"

namespace vordex {

namespace {

constexpr std::string_view kBlockStart = "<div class='bloque' style='contain-intrinsic-size: auto ";

}  // namespace

std::string AnnexTableStart(int annex) {
  // The blank page's first block of the annex: its wrapper and table on one
  // line, the column widths on the next, then the body cuerpoN.
  const std::string body = "\n<tbody id='cuerpo" + std::to_string(annex) + "'>";
  const std::string_view page = BlankPage();
  const std::size_t end = page.find(body);
  if (end == std::string_view::npos) return {};
  const std::size_t block = page.rfind(kBlockStart, end);
  if (block == std::string_view::npos) return {};
  const std::size_t table = page.find("<table", block);
  if (table == std::string_view::npos || table > end) return {};
  std::string start;
  // The slice stops after the line feed before the body tag, which leaves the tag out.
  LineReader lines(page.substr(table, end + 1 - table));
  std::string_view line;
  while (lines.Next(line)) start.append(line).append("\n");
  return start;
}

AnnexBlocks::AnnexBlocks(PageBuffer& page, int annex, std::string_view table_start, int rows, int row_pitch)
    : page_(page), annex_(annex), table_start_(table_start), rows_(rows), row_pitch_(row_pitch) {}

void AnnexBlocks::BeforeRow(int row) {
  if (open_ && (row - 1) % kAnnexBlockRows != 0) return;
  Close();
  Open(row);
}

void AnnexBlocks::End() {
  if (!open_ && rows_ == 0) Open(1);
  Close();
}

void AnnexBlocks::Open(int first_row) {
  // Only the rows this block will hold count toward its height: 250 rows, starting from row 201,
  // give 50 rows, and with a pitch of 30 that is 1500px.
  const int rows = std::clamp(rows_ - first_row + 1, 0, kAnnexBlockRows);
  page_.Append(kBlockStart);
  AppendNumber(page_, rows * row_pitch_);
  page_.Append("px'>");
  page_.Append(table_start_);
  if (first_row == 1) {
    page_.Append("<tbody id='cuerpo");
    AppendNumber(page_, annex_);
    page_.Append("'>\n");
  } else {
    page_.Append("<tbody>\n");
  }
  open_ = true;
}

void AnnexBlocks::Close() {
  if (!open_) return;
  page_.Append("</tbody>\n</table></div>\n");
  open_ = false;
}

}  // namespace vordex
