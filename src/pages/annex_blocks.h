#pragma once

#include <string>
#include <string_view>

#include "pages/page_buffer.h"

namespace vordex {

// The rows of an annex stand in blocks of at most kAnnexBlockRows rows. Each
// block is a table of its own, with the annex's table attributes and column
// widths (the same in every table of the annex, so the columns line up), inside
// a wrapper that the engine styles and lays out only when it comes near the
// screen. The wrapper gives the height to assume until then.
inline constexpr int kAnnexBlockRows = 100;

// The height of one editable row of annex `annex` on the form page, with the
// spacing between rows, in pixels (the page scripts know it too).
inline constexpr int EditableAnnexRowPitch(int annex) { return annex == 1 ? 28 : 30; }

// The start of every table of annex `annex` (1 to 4) as the blank page has it:
// the table start tag and the column widths, each line ended by a line feed.
// Empty when the blank page lacks it.
std::string AnnexTableStart(int annex);

// Writes the data rows of one annex into blocks: the caller writes each row
// after BeforeRow(row) and calls End() after the last one. An annex without
// rows still gets one, empty, block, into which rows can be added. The first
// block's body has the id "cuerpoN".
class AnnexBlocks {
 public:
  // `table_start`: the start tag and column widths of every block's table;
  // `rows`: how many rows the annex has; `row_pitch`: the height of one row.
  AnnexBlocks(PageBuffer& page, int annex, std::string_view table_start, int rows, int row_pitch);

  void BeforeRow(int row);
  void End();

 private:
  void Open(int first_row);
  void Close();

  PageBuffer& page_;
  int annex_;
  std::string_view table_start_;
  int rows_;
  int row_pitch_;
  bool open_ = false;
};

}  // namespace vordex
