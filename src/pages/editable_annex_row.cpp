/*
 * Writes one editable annex row of the form page as markup, and trims a manufacturer-and-importer
 * row down to the side it uses. AppendEditableAnnexRow writes the row number, then a select of the
 * annex's beverage classes, then one text input for each of columns 2 to kAnnexColumns. Each cell
 * is named "f" + annex + row + "c" + column, and each gets the attributes and onblur handler its
 * column calls for. ShowOwnSideOnly works on an AnnexRowValues before it is passed to
 * AppendEditableAnnexRow. Nothing is kept between calls; all output goes to the given PageBuffer.
 */
#include "pages/editable_annex_row.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "pages/page_text.h"

namespace vordex {

namespace {

constexpr std::string_view kAnnex1Classes[] = {"CERVEZA", "OTRAS BEBIDAS DE CEREALES FERMENTADOS"};
constexpr std::string_view kAnnex2Classes[] = {"VINOS", "VINO ESPUMOSO", "VINO VERMOUTH", "SIDRA"};
constexpr std::string_view kAnnex3Classes[] = {"AGUARDIENTE",
                                               "WHISKY",
                                               "RON",
                                               "\"GIN\" Y GINEBRA",
                                               "VODKA",
                                               "AGUARDIENTE DE PRODUCCION NACIONAL",
                                               "OTROS LICORES Y DEMAS BEBIDAS ALCOHOLICAS",
                                               "TEQUILA"};
constexpr std::string_view kAnnex4Classes[] = {"BEBIDAS ALCOHOLICAS MEZCLADAS", "OTRAS BEBIDAS FERMENTADAS"};

// Annexes 1, 2 and 3 have their own lists; any other number, 4 or not, gets annex 4's classes.
std::span<const std::string_view> BeverageClasses(int annex) {
  switch (annex) {
    case 1:
      return kAnnex1Classes;
    case 2:
      return kAnnex2Classes;
    case 3:
      return kAnnex3Classes;
    default:
      return kAnnex4Classes;
  }
}

// The options of the class select, the stored class selected.
void AppendClassOptions(PageBuffer& page, int annex, std::string_view stored) {
  page.Append("<option value=''></option>\n");
  // An empty stored class counts as matched, so no extra option is added. The empty first option
  // is then shown, since no option is marked selected.
  bool matched = stored.empty();
  // The option texts are the form's own; only a stored class is escaped.
  for (std::string_view option : BeverageClasses(annex)) {
    // The comparison is exact and case-sensitive, so "cerveza" matches nothing and is added as its
    // own option.
    const bool selected = option == stored;
    matched = matched || selected;
    page.Append("<option value='");
    page.Append(option);
    page.Append(selected ? "' selected>" : "'>");
    page.Append(option);
    page.Append("</option>\n");
  }
  // A stored class outside the list is appended after the form's options, escaped and selected, so
  // the select still shows it.
  if (!matched) {
    page.Append("<option value='");
    AppendEscaped(page, stored);
    page.Append("' selected>");
    AppendEscaped(page, stored);
    page.Append("</option>\n");
  }
}

// Column k's cell up to its name attribute.
std::string_view InputStart(int column) {
  // Columns 14 and 15 are disabled, and by the HTML standard disabled inputs are not submitted.
  // Columns 19 and 20 are readonly only, so they are still submitted with the form.
  switch (column) {
    case 14:
    case 15:  // closing stock, computed
      return "<td width='15%'><input type='text' disabled readonly class='lectura' name='";
    case 19:
    case 20:  // rate and tax, computed
      return "<td width='15%'><input type='text' readonly class='lectura' name='";
    default:
      return "<td width='15%'><input type='text' name='";
  }
}

// Column k's handler, written after maxlength.
void AppendHandler(PageBuffer& page, int column, std::string_view annex, std::string_view row) {
  // Columns 14 and 15 get no handler. Column 3 also calls ValidaSaldo, and column 18 also calls
  // Calculos, with the annex and row passed as quoted strings.
  switch (column) {
    case 14:
    case 15:
      return;
    case 3:
      page.Append("onblur='ValidaSaldo(this,");
      page.Append(annex);
      page.Append(",");
      page.Append(row);
      page.Append("); validacionesobjetoanexo(this.name,");
      page.Append(annex);
      page.Append(",poscol(this.name))' ");
      return;
    case 18:
      page.Append("onblur='validacionesobjetoanexo(this.name,");
      page.Append(annex);
      page.Append(",poscol(this.name));Calculos(\"");
      page.Append(annex);
      page.Append("\",\"");
      page.Append(row);
      page.Append("\")' ");
      return;
    case 19:
    case 20:
      page.Append("onblur='validacionesobjetoanexo(this.name,");
      page.Append(annex);
      page.Append(",poscol(this.name));' ");
      return;
    default:
      page.Append("onblur='validacionesobjetoanexo(this.name,");
      page.Append(annex);
      page.Append(",poscol(this.name))' ");
      return;
  }
}

// Each list ends with its closing stock column; AllZero leaves that last entry out.
constexpr int kProductionColumns[] = {2, 4, 8, 10, 12, 14};
constexpr int kImportColumns[] = {3, 5, 9, 11, 13, 15};

// The side's entered columns (the closing stock is computed) all hold "0".
bool AllZero(const AnnexRowValues& values, std::span<const int> columns) {
  // end() - 1 skips the computed closing stock. For production, columns 2, 4, 8, 10 and 12 are
  // tested, but not 14.
  return std::all_of(columns.begin(), columns.end() - 1,
                     [&values](int column) { return values[column - 1] == "0"; });
}

}  // namespace

void ShowOwnSideOnly(AnnexRowValues& values) {
  // A row with all production and all import columns at "0" counts as a production row, so it is
  // the import side's zeros that are emptied.
  const bool import_row = AllZero(values, kProductionColumns) && !AllZero(values, kImportColumns);
  for (int column : import_row ? kProductionColumns : kImportColumns) {
    // Only "0" cells on the other side are emptied; a non-zero value there is kept and shown.
    if (values[column - 1] == "0") values[column - 1] = {};
  }
}

void AppendEditableAnnexRow(PageBuffer& page, int annex, int row, const AnnexRowValues& values) {
  // Cell names: "f" + annex + row, then "c" + column.
  char prefix_text[24] = {'f'};
  // 24 characters hold "f" and two ints of at most 11 characters each. For annex 2 and row 15, the
  // prefix is "f215", annex_text is "2" and row_text is "15".
  char* const annex_end = std::to_chars(prefix_text + 1, prefix_text + sizeof prefix_text, annex).ptr;
  char* const row_end = std::to_chars(annex_end, prefix_text + sizeof prefix_text, row).ptr;
  const std::string_view prefix(prefix_text, static_cast<std::size_t>(row_end - prefix_text));
  const std::string_view annex_text = prefix.substr(1, static_cast<std::size_t>(annex_end - prefix_text - 1));
  const std::string_view row_text = prefix.substr(1 + annex_text.size());
  auto append_name = [&](std::string_view column) {
    page.Append(prefix);
    page.Append(column);
  };

  page.Append("<tr><td width='3%'>");
  page.Append(row_text);
  page.Append("</td>\n<td width='22%'><select name='");
  append_name("c1");
  page.Append("' id='");
  append_name("c1");
  page.Append("' onblur='validacionesobjetoanexo(this.name,");
  page.Append(annex_text);
  page.Append(",poscol(this.name));' onchange='EvaluarFila(this,");
  page.Append(annex_text);
  page.Append(",");
  page.Append(row_text);
  page.Append(");'>\n");
  AppendClassOptions(page, annex, values[0]);
  page.Append("</select></td>\n");

  // Indexed by column number, so entry 0 is never used.
  static constexpr std::string_view kColumns[] = {"",    "c1",  "c2",  "c3",  "c4",  "c5",  "c6",
                                                  "c7",  "c8",  "c9",  "c10", "c11", "c12", "c13",
                                                  "c14", "c15", "c16", "c17", "c18", "c19", "c20"};
  for (int column = 2; column <= kAnnexColumns; ++column) {
    page.Append(InputStart(column));
    append_name(kColumns[column]);
    page.Append("' id='");
    append_name(kColumns[column]);
    page.Append("' value='");
    AppendEscaped(page, values[column - 1]);
    // Every input gets maxlength 10 and size 9, whatever its column.
    page.Append("' maxlength='10' ");
    AppendHandler(page, column, annex_text, row_text);
    page.Append("size='9'></td>\n");
  }
  page.Append("</tr>\n");
}

}  // namespace vordex
