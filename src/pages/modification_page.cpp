// The modification page: the blank form page, line for line, with the values
// of the opened declaration in its fields, its selects and its annex rows.

#include <charconv>
#include <optional>
#include <string>

#include "declaration/declaration_format.h"
#include "pages/annex_blocks.h"
#include "pages/blank_page.h"
#include "pages/editable_annex_row.h"
#include "pages/page_generators.h"
#include "pages/page_text.h"

namespace vordex {

namespace {

constexpr std::string_view kContextMenuHandler = " onContextMenu=\"return event.srcElement.tagName=='INPUT';\"";
constexpr std::string_view kAnnexStart = "<div class='anexo' data-anexo='";
constexpr std::string_view kAnnexRowsStart = "<!-- RECUADRO DINAMICO -->";
constexpr std::string_view kAnnexRowsEnd = "<!-- FIN RECUADRO DINAMICO -->";
constexpr std::string_view kSelectStart = "<select name='";
constexpr std::string_view kSelectEnd = "</select>";
constexpr std::string_view kOptionStart = "<option value='";
constexpr std::string_view kBoxName = "name='c";
constexpr std::string_view kManufacturerAndImporter = "FABRICANTE / IMPORTADOR";

// What a select of the page shows: the stored value, and whether that value is
// added as an option of its own when none of the page's options holds it.
struct Choice {
  std::string_view value;
  bool add_when_missing = false;
};

class ModificationPage {
 public:
  ModificationPage(const CXmlElementList& list, PageBuffer& page) : list_(list), page_(page) {}

  bool Write() {
    const XmlElement* nit = list_.FindByName("NIT");
    const XmlElement* name = list_.FindByName("NOMBRE");
    const XmlElement* period = list_.FindByName("PERIODO_DESDE");
    const XmlElement* taxpayer_type = FindBox(list_, 6);
    if (nit == nullptr || name == nullptr || period == nullptr || taxpayer_type == nullptr) return false;
    nit_ = nit->GetValue();
    name_ = name->GetValue();
    period_ = ReadPeriodStart(period->GetValue());
    if (period_.month != 0) {
      month_option_[0] = static_cast<char>('0' + period_.month / 10);
      month_option_[1] = static_cast<char>('0' + period_.month % 10);
    }
    taxpayer_type_ = taxpayer_type->GetValue();

    page_.Clear();
    page_.Append("\n");
    LineReader lines(BlankPage());
    std::string_view line;
    while (lines.Next(line)) {
      if (!WriteLine(line)) return false;
    }
    return true;
  }

 private:
  bool WriteLine(std::string_view line) {
    if (skipping_blank_rows_) {
      if (!line.starts_with(kAnnexRowsEnd)) return true;
      skipping_blank_rows_ = false;
    }
    if (line.starts_with("<body ")) {
      WriteBodyStart(line);
      return true;
    }
    if (line.starts_with(kAnnexStart)) {
      annex_ = line.size() > kAnnexStart.size() ? line[kAnnexStart.size()] - '0' : 0;
    } else if (line == kAnnexRowsStart) {
      // The blank page's block of empty rows gives way to the declaration's rows.
      Append(line);
      skipping_blank_rows_ = true;
      return WriteAnnexRows();
    } else if (line.starts_with(kSwornStatementsCell)) {
      page_.Append(kSwornStatementsCellLeft);
      Append(line.substr(kSwornStatementsCell.size()));
      return true;
    } else if (const std::size_t at = line.find(kSelectStart); at != std::string_view::npos) {
      choice_ = ChoiceFor(line.substr(at + kSelectStart.size()));
      choice_found_ = false;
    } else if (choice_ && line.starts_with(kOptionStart)) {
      WriteOption(line);
      return true;
    } else if (choice_ && line.find(kSelectEnd) != std::string_view::npos) {
      if (!choice_found_ && choice_->add_when_missing) WriteAddedOption(choice_->value);
      choice_.reset();
    }
    return WriteWithBoxValues(line);
  }

  void Append(std::string_view line) {
    page_.Append(line);
    page_.Append("\n");
  }

  // The form page's context menu handler is left out: here the menu opens everywhere.
  void WriteBodyStart(std::string_view line) {
    const std::size_t at = line.find(kContextMenuHandler);
    if (at == std::string_view::npos) {
      Append(line);
      return;
    }
    page_.Append(line.substr(0, at));
    Append(line.substr(at + kContextMenuHandler.size()));
  }

  std::optional<Choice> ChoiceFor(std::string_view select_rest) const {
    // The month options are "01" to "12": a stored month outside them selects nothing.
    if (select_rest.starts_with("ctrimestre'")) {
      return Choice{period_.month != 0 ? std::string_view(month_option_, 2) : std::string_view(), false};
    }
    if (select_rest.starts_with("canio'")) return Choice{period_.year, true};
    if (select_rest.starts_with("c6'")) return Choice{taxpayer_type_, true};
    return std::nullopt;
  }

  // <option value='V'>label</option>, marked selected when V is the stored value.
  void WriteOption(std::string_view line) {
    const std::size_t value_end = line.find('\'', kOptionStart.size());
    if (value_end == std::string_view::npos) {
      Append(line);
      return;
    }
    const std::string_view value = line.substr(kOptionStart.size(), value_end - kOptionStart.size());
    if (choice_found_ || value != choice_->value) {
      Append(line);
      return;
    }
    choice_found_ = true;
    page_.Append(line.substr(0, value_end + 1));
    page_.Append(" selected");
    Append(line.substr(value_end + 1));
  }

  void WriteAddedOption(std::string_view value) {
    page_.Append("<option value='");
    AppendEscaped(page_, value);
    page_.Append("' selected>");
    AppendEscaped(page_, value);
    page_.Append("</option>\n");
  }

  // Writes the line with a value attribute after the name of every box field
  // that carries a value: c2 and c3 (NIT and name) and the boxes from 7 on.
  bool WriteWithBoxValues(std::string_view line) {
    std::size_t written = 0;
    for (std::size_t at = line.find(kBoxName); at != std::string_view::npos; at = line.find(kBoxName, written)) {
      const std::size_t digits = at + kBoxName.size();
      int code = 0;
      const auto [end, error] = std::from_chars(line.data() + digits, line.data() + line.size(), code);
      const std::size_t name_end = static_cast<std::size_t>(end - line.data());
      if (error != std::errc() || name_end >= line.size() || line[name_end] != '\'') {
        page_.Append(line.substr(written, digits - written));
        written = digits;
        continue;
      }
      page_.Append(line.substr(written, name_end + 1 - written));
      written = name_end + 1;
      if (!AppendBoxValue(code)) return false;
    }
    Append(line.substr(written));
    return true;
  }

  bool AppendBoxValue(int code) {
    std::string_view value;
    if (code == 2) {
      value = nit_;
    } else if (code == 3) {
      value = name_;
    } else if (code > 6) {
      const XmlElement* box = FindBox(list_, code);
      if (box == nullptr) return false;
      value = box->GetValue();
      if (value == "0") value = {};
    } else {
      return true;  // c1 (numbered anew on load), c4 and c5 (recomputed), c6 (a select)
    }
    page_.Append(" value='");
    AppendEscaped(page_, value);
    page_.Append("'");
    return true;
  }

  // The line that sets the annex's row count for the page scripts, then the
  // rows in blocks.
  bool WriteAnnexRows() {
    if (annex_ < 1 || annex_ > kAnnexCount) return true;
    const int rows = CountAnnexRows(list_, annex_);
    AppendFormat(page_, "\t<script language='JavaScript'> VANEXOSINICIALES[%d] = %d; ANEXO[%d]=%d </script>\n", annex_,
                 rows, annex_, rows);
    // A manufacturer and importer fills each row for one side only.
    const bool one_side_per_row = taxpayer_type_ == kManufacturerAndImporter;
    const std::string table_start = AnnexTableStart(annex_);
    AnnexBlocks blocks(page_, annex_, table_start, rows, EditableAnnexRowPitch(annex_));
    AnnexRowValues values;
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= kAnnexColumns; ++column) {
        const XmlElement* cell = FindBox(list_, AnnexCellBox(annex_, row, column));
        if (cell == nullptr) return false;
        values[column - 1] = cell->GetValue();
      }
      if (one_side_per_row) ShowOwnSideOnly(values);
      blocks.BeforeRow(row);
      AppendEditableAnnexRow(page_, annex_, row, values);
    }
    blocks.End();
    return true;
  }

  const CXmlElementList& list_;
  PageBuffer& page_;
  std::string_view nit_;
  std::string_view name_;
  PeriodStart period_;
  char month_option_[2] = {};  // the value of the month's option, "01" to "12"
  std::string_view taxpayer_type_;
  std::optional<Choice> choice_;
  bool choice_found_ = false;
  int annex_ = 0;
  bool skipping_blank_rows_ = false;
};

}  // namespace

bool GeneraPaginaModificacion(const CXmlElementList& list, PageBuffer& page) {
  return ModificationPage(list, page).Write();
}

}  // namespace vordex
