// The consultation page: the layout of the form page as a static document,
// every value of the declaration in bold where the form has its field. It
// carries no script, no field and no button.

#include <string>

#include "declaration/declaration_format.h"
#include "pages/annex_blocks.h"
#include "pages/blank_page.h"
#include "pages/page_generators.h"
#include "pages/page_text.h"

namespace vordex {

namespace {

// Indexed by the period's month minus one, so month 1 gives "Enero". WritePeriod reads it only
// when the month is non-zero.
constexpr std::string_view kMonthNames[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                            "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The style sheet of the form, then rules that set this page smaller.
constexpr std::string_view kPageStart =
    "<html>\n"
    "<link rel='stylesheet' href='res://Vordex7021.exe/#23/#132' type='text/css'>\n"
    "<STYLE>\n"
    "TD.fondo { BACKGROUND-COLOR: #a3c9ff }\n"
    "P { FONT-FAMILY: Verdana; FONT-SIZE: 9px; TEXT-ALIGN: center }\n"
    "TD.izq { TEXT-ALIGN: left }\n"
    "TD.der { TEXT-ALIGN: right }\n"
    "TD.fondoder { BACKGROUND-COLOR: #a3c9ff; TEXT-ALIGN: right }\n"
    "P.izq { FONT-FAMILY: Verdana; FONT-SIZE: 9px; TEXT-ALIGN: left }\n"
    "TD.particular { FONT-FAMILY: Verdana }\n"
    "TD { BACKGROUND-COLOR: #ffffdc; FONT-FAMILY: Verdana; FONT-SIZE: 6pt; TEXT-ALIGN: center }\n"
    "TABLE { cellspacing: 0; FONT-FAMILY: Verdana; WIDTH: 100% }\n"
    "INPUT.lectura { BACKGROUND-COLOR: #ffffdc; FONT-SIZE: 8px; TEXT-ALIGN: right }\n"
    "INPUT.resaltado { BACKGROUND-COLOR: #ffffdc; FONT-FAMILY: Verdana; FONT-SIZE: 10pt; TEXT-ALIGN: right }\n"
    "INPUT.der { TEXT-ALIGN: right; FONT-SIZE: 8px }\n"
    "BODY { FONT-FAMILY: Verdana }\n"
    "TD.fondoizq { BACKGROUND-COLOR: #a3c9ff; TEXT-ALIGN: left }\n"
    "INPUT { FONT-SIZE: 10px }\n"
    "DIV { FONT-FAMILY: Verdana; FONT-SIZE: 7pt }\n"
    "</STYLE>\n"
    "<head>\n"
    "<title>Formulario ZEP-No. 7021</title>\n"
    "</head>\n"
    "<body>\n"
    "<form name='C'>\n";

// Written last by WriteEnd. With kPageStart it frames everything the Write steps append in
// between, so a step that opens an element must close it itself.
constexpr std::string_view kPageEnd =
    "<!-- FIN RECUADRO NO. 2 -->\n"
    "</td></tr></table>\n"
    "</form>\n"
    "</body>\n"
    "</html>\n";

// A blue filler row across seven columns, used to close the tax determination table.
constexpr std::string_view kSpacerRow7 = "<tr><td class='fondo' colspan='7'>&nbsp;</td></tr>\n";
// The sworn statements, left-aligned over the whole width of their table.
constexpr std::string_view kSwornStatementsCellFullWidth = "<td colspan='2' class='izq' width='100%'>";
// The two-column filler row of the rectification table: between its sections, and before and after
// the total to pay.
constexpr std::string_view kSpacerRow2 = "<tr><td class='fondo' width='100%' colspan='2'>&nbsp;</td></tr>\n";

// How a value that is exactly "0" is shown.
enum class Zero {
  kShown,  // as "0"
  kBlank,  // as a non-breaking space
  kEmpty,  // not at all
};

// A soft drink row has three value cells, the boxes rate_box, rate_box + 1 and rate_box + 2. For
// rate_box 160081 that is 160081, 160082 and 160083.
struct SoftDrink {
  std::string_view label;
  int rate_box;  // then the litres and the tax boxes
};
// The rows step by three box codes, so the last row ends at box 160095. The labels are appended as
// they stand, without escaping.
constexpr SoftDrink kSoftDrinks[] = {
    {"Bebidas gaseosas, jarabes y concentrados", 160081},
    {"Bebidas isot\xF3nicas o deportivas", 160084},
    {"Jugos y n\xE9"
     "ctares naturales y jugos artificiales",
     160087},
    {"Bebidas de yogur", 160090},
    {"Agua natural envasada", 160093},
};

// A fixed label and one box, written as a row of a label cell and a value cell.
struct LabelledBox {
  std::string_view label;
  int box;
};
// Boxes 160098 to 160100. WriteValueToPay reads box 160100 again to choose between its two labels.
constexpr LabelledBox kTaxDetermination[] = {
    {"Impuesto total (sumatoria subtotales 1 al 5)", 160098},
    {"(-) Impuesto causado por distribuci\xF3n de bebidas previamente recibidas por devoluci\xF3n "
     "(de clientes)",
     160099},
    {"(=) Impuesto a pagar", 160100},
};
// Boxes 160105 to 160107, written between the value to pay and the balance.
constexpr LabelledBox kPenalties[] = {
    {"(+) Multa", 160105},
    {"(+) Intereses", 160106},
    {"(+) Mora", 160107},
};

// The column widths of the annex tables: the values take less room than the
// form's fields, so the columns share the page's width.
constexpr std::string_view kAnnexColumnWidths[] = {
    "<colgroup><col width='4.04%'><col width='8.48%'><col width='5.63%'><col width='5.90%'><col width='5.63%'>"
    "<col width='5.90%'><col width='6.13%'><col width='4.79%'><col width='4.15%'><col width='4.45%'>"
    "<col width='4.15%'><col width='4.45%'><col width='4.15%'><col width='4.45%'><col width='4.15%'>"
    "<col width='4.45%'><col width='4.74%'><col width='3.52%'><col width='4.74%'><col width='2.30%'>"
    "<col width='3.80%'></colgroup>",
    "<colgroup><col width='4.20%'><col width='6.93%'><col width='5.55%'><col width='5.82%'><col width='5.55%'>"
    "<col width='5.82%'><col width='6.06%'><col width='4.94%'><col width='4.31%'><col width='4.61%'>"
    "<col width='4.31%'><col width='4.61%'><col width='4.31%'><col width='4.61%'><col width='4.31%'>"
    "<col width='4.61%'><col width='4.90%'><col width='3.68%'><col width='4.43%'><col width='2.46%'>"
    "<col width='3.99%'></colgroup>",
    "<colgroup><col width='4.20%'><col width='7.50%'><col width='5.24%'><col width='5.52%'><col width='5.24%'>"
    "<col width='5.52%'><col width='5.77%'><col width='4.94%'><col width='4.31%'><col width='4.61%'>"
    "<col width='4.31%'><col width='4.61%'><col width='4.31%'><col width='4.61%'><col width='4.31%'>"
    "<col width='4.61%'><col width='4.90%'><col width='3.68%'><col width='4.90%'><col width='2.46%'>"
    "<col width='4.45%'></colgroup>",
    "<colgroup><col width='4.20%'><col width='7.83%'><col width='5.27%'><col width='5.55%'><col width='5.27%'>"
    "<col width='5.55%'><col width='5.80%'><col width='4.94%'><col width='4.31%'><col width='4.61%'>"
    "<col width='4.31%'><col width='4.61%'><col width='4.31%'><col width='4.61%'><col width='4.31%'>"
    "<col width='4.61%'><col width='4.90%'><col width='3.68%'><col width='4.90%'><col width='2.46%'>"
    "<col width='3.97%'></colgroup>",
};
// The height of one annex row on this page, with the spacing between rows.
constexpr int kAnnexRowPitch = 20;

// Indexed by annex minus one, so only annexes 1 to 4 have a label. The trailing spaces are written
// as they stand.
constexpr std::string_view kSubtotalLabels[] = {"Sub total 1", "Sub total 2 ", "Sub total 3 ", "Sub total 4 "};

// Writes the page in one pass, each Write step appending its part to page_ in order. It holds
// references only, so the list and the buffer must outlive it.
class ConsultationPage {
 public:
  ConsultationPage(const CXmlElementList& list, PageBuffer& page) : list_(list), page_(page) {}

  // The steps are chained with &&, so the first one that fails stops the rest. The buffer then
  // keeps the partial page written so far, and false is returned.
  bool Write() {
    // Without the clear, a reused buffer would keep the text of an earlier page ahead of this one.
    page_.Clear();
    page_.Append(kPageStart);
    return WriteHeading() && WriteTaxpayer() && WritePeriod() && WriteTaxpayerType() && WriteAnnexes() &&
           WriteSoftDrinks() && WriteTaxDetermination() && WriteRectification() && WriteEnd();
  }

 private:
  // Appends the box's value in bold; false when the declaration lacks the box.
  bool AppendBox(int code, Zero zero) {
    const XmlElement* box = FindBox(list_, code);
    if (box == nullptr) return false;
    // The value is written only once the box is known to exist, so a missing box adds no bold
    // tags.
    AppendBold(box->GetValue(), zero);
    return true;
  }

  // The bold tags are written even when the zero rule leaves the value out, so a "0" under
  // Zero::kEmpty gives "<b></b>".
  void AppendBold(std::string_view value, Zero zero) {
    page_.Append("<b>");
    AppendValue(value, zero);
    page_.Append("</b>");
  }

  void AppendValue(std::string_view value, Zero zero) {
    // Only the exact text "0" counts as zero; "0.00" is escaped and shown as stored. For "0",
    // kShown gives "0", kBlank gives "&nbsp;" and kEmpty gives nothing.
    if (value == "0" && zero != Zero::kShown) {
      if (zero == Zero::kBlank) page_.Append("&nbsp;");
      return;
    }
    AppendEscaped(page_, value);
  }

  // A cell opened by `cell` holding the box's value in bold.
  bool AppendBoxCell(std::string_view cell, int code, Zero zero) {
    // The cell is opened before the box is looked up. If the box is missing, false comes back and
    // the caller stops the page.
    page_.Append(cell);
    if (!AppendBox(code, zero)) return false;
    page_.Append("</td>\n");
    return true;
  }

  // Copies lines of the blank page with LF line ends.
  void AppendBlankLines(std::string_view section) {
    LineReader lines(section);
    std::string_view line;
    while (lines.Next(line)) AppendLine(line);
  }

  void AppendLine(std::string_view line) {
    page_.Append(line);
    page_.Append("\n");
  }

  // The form's heading, with the form number as text where the form numbers itself.
  bool WriteHeading() {
    // Without the FORMULARIO element, no heading is written and the whole page fails.
    const XmlElement* form = list_.FindByName("FORMULARIO");
    if (form == nullptr) return false;
    std::string_view number = form->GetAttributeValue();
    // The first and last characters are dropped whatever they are; a 6-character value keeps its
    // middle 4. A value shorter than two characters is kept as it is.
    if (number.size() >= 2) number = number.substr(1, number.size() - 2);  // the quotes

    // When either marker is missing, the section is empty: no heading lines are written, and the
    // step still returns true.
    LineReader lines(BlankPageSection("<!-- ENCABEZADO -->", "<!-- FINAL ENCABEZADO -->"));
    std::string_view line;
    while (lines.Next(line)) {
      // The test is a substring test, so any line naming field c1 is replaced as a whole by a text
      // cell holding the form number. Every other line is copied.
      if (line.find("name='c1'") == std::string_view::npos) {
        AppendLine(line);
        continue;
      }
      page_.Append(
          "<td class='particular' width='24%' valign='middle' colspan='2'>&nbsp;"
          "<font size='3'>No. &nbsp;</font><b><font size='3'>");
      AppendEscaped(page_, number);
      page_.Append("</font></b></td>\n");
    }
    return true;
  }

  bool WriteTaxpayer() {
    // Both NIT and NOMBRE are required. NOMBRE is looked up only after the NIT cell is written, so
    // a missing name leaves that cell on the page.
    const XmlElement* nit = list_.FindByName("NIT");
    if (nit == nullptr) return false;
    // This box is fixed markup here, not lines copied from the blank page.
    page_.Append(
        "<!-- RECUADRO NO. 0 -->\n"
        "<table cellpadding='1' border='2' width='100%'>\n"
        "<tr>\n"
        "<td class='particular' width='30%'>NIT del contribuyente<br>\n"
        "<b><font size='4'>&nbsp;");
    AppendEscaped(page_, nit->GetValue());
    page_.Append(
        "</font></b></td>\n"
        "<td class='particular' width='70%'>Nombre, raz\xF3n o denominaci\xF3n social del contribuyente<br>\n"
        "<b><font size='3'>&nbsp;");
    const XmlElement* name = list_.FindByName("NOMBRE");
    if (name == nullptr) return false;
    AppendEscaped(page_, name->GetValue());
    page_.Append(
        "</font></b></td>\n"
        "</tr>\n"
        "</table>\n"
        "<!-- FINAL RECUADRO NO. 0 -->\n");
    return true;
  }

  bool WritePeriod() {
    const XmlElement* period_element = list_.FindByName("PERIODO_DESDE");
    if (period_element == nullptr) return false;
    // ReadPeriodStart splits the stored value into month, month_text and year. These feed the two
    // rows below.
    const PeriodStart period = ReadPeriodStart(period_element->GetValue());
    page_.Append(
        "<table cellpadding='1' border='2' width='100%'>\n"
        "<tr><td class='fondo' colspan='7'>&nbsp;</td></tr>\n"
        "<tr>\n"
        "<td class='fondo' width='25%' rowspan='3'>&nbsp;</td>\n"
        "<td width='50%' colspan='5'>PERIODO DE IMPOSICION</td>\n"
        "<td class='fondo' width='25%' rowspan='3'>&nbsp;</td>\n"
        "</tr>\n"
        "<tr>\n"
        "<td width='20%'>Mes</td>\n"
        "<td width='30%' colspan='4'>&nbsp;<b>");
    // A month without a name is shown as stored.
    if (period.month != 0) {
      // Month 1 maps to index 0, "Enero"; month 12 maps to index 11, "Diciembre".
      page_.Append(kMonthNames[period.month - 1]);
    } else {
      // With month zero, the stored month text is written escaped instead of a name.
      AppendEscaped(page_, period.month_text);
    }
    page_.Append(
        "</b></td>\n"
        "</tr>\n"
        "<tr>\n"
        "<td width='20%'>A\xF1o</td>\n"
        "<td width='30%' colspan='4'>&nbsp;<b>");
    // The year is written as stored, escaped, whatever its form.
    AppendEscaped(page_, period.year);
    page_.Append(
        "</b></td>\n"
        "</tr>\n"
        "<tr><td class='fondo' colspan='7'>&nbsp;</td></tr>\n"
        "</table>\n"
        "<!-- FINAL RECUADRO NO. 0 -->\n");
    return true;
  }

  bool WriteTaxpayerType() {
    page_.Append(
        "<table width='100%' border='2' cellpadding='1'>\n"
        "<tr><td class='fondo' colspan='3'>&nbsp;</td></tr>\n"
        "<tr>\n"
        "<td class='fondo' width='25%'>&nbsp;</td>\n"
        "<td width='50%'><center>Tipo de Contribuyente<br>\n");
    // Box 6 holds the taxpayer type; a "0" there shows as a non-breaking space.
    if (!AppendBox(6, Zero::kBlank)) return false;
    page_.Append(
        "</center></td>\n"
        "<td class='fondo' width='25%'>&nbsp;</td>\n"
        "</tr>\n"
        "<tr><td class='fondo' colspan='3'>&nbsp;</td></tr>\n"
        "</table>\n");
    return true;
  }

  bool WriteAnnexes() {
    page_.Append("<!-- RECUADRO NO. 1 -->\n");
    // The annexes run from 1 up to kAnnexCount; the first one that fails ends the page.
    for (int annex = 1; annex <= kAnnexCount; ++annex) {
      if (!WriteAnnex(annex)) return false;
    }
    return true;
  }

  // Lines of the blank page's annex, with this page's column widths.
  void AppendAnnexLines(int annex, std::string_view section) {
    LineReader lines(section);
    std::string_view line;
    while (lines.Next(line)) AppendLine(line.starts_with("<colgroup>") ? kAnnexColumnWidths[annex - 1] : line);
  }

  // The start of every table of the annex: the form's table start tag, this
  // page's column widths.
  static std::string AnnexTableStartHere(int annex) {
    const std::string form = AnnexTableStart(annex);
    // Keeps the form's start text up to and including its first newline, the table tag. With no
    // newline, npos + 1 wraps to 0, and only the colgroup remains.
    std::string start = form.substr(0, form.find('\n') + 1);
    start.append(kAnnexColumnWidths[annex - 1]).append("\n");
    return start;
  }

  // The annex: title and headers as on the form, the declaration's rows (up
  // to the first missing one) in blocks, the subtotals.
  bool WriteAnnex(int annex) {
    // For annex 3 this gives "<div class='anexo' data-anexo='3'>", the line the blank page's annex
    // starts with.
    const std::string annex_start = "<div class='anexo' data-anexo='" + std::to_string(annex) + "'>";
    // Copies the annex's title and headers, up to and including the marker that begins its dynamic
    // rows.
    AppendAnnexLines(annex, BlankPageSection(annex_start, "<!-- RECUADRO DINAMICO -->"));
    const int rows = CountAnnexRows(list_, annex);
    const std::string table_start = AnnexTableStartHere(annex);
    // BeforeRow is called before each row and End once after the last. The blocks take this page's
    // table start and row pitch, not the form's.
    AnnexBlocks blocks(page_, annex, table_start, rows, kAnnexRowPitch);
    for (int row = 1; row <= rows; ++row) {
      blocks.BeforeRow(row);
      if (!WriteAnnexRow(annex, row)) return false;
    }
    blocks.End();
    page_.Append("<!-- FIN RECUADRO DINAMICO -->\n<!-- -->\n");
    page_.Append(table_start);
    // Annex 2 puts its subtotal row in a tfoot; the other annexes put it in a tbody.
    const bool in_footer = annex == 2;  // as on the form
    if (in_footer) page_.Append("<tfoot>\n");
    if (!in_footer) page_.Append("<tbody>\n");
    page_.Append("<tr>\n<td nowrap>");
    page_.Append(kSubtotalLabels[annex - 1]);
    page_.Append("</td>\n<td>&nbsp;</td>\n");
    const int first = AnnexFirstSubtotal(annex);
    // Writes the 17 boxes from first to first + 16, each in its own cell. A blank cell and box
    // first + 17 follow. With the label and its blank cell, that makes 2 + 17 + 1 + 1 = 21 cells,
    // the 21 columns of the colgroup and of the spacer row.
    for (int code = first; code < first + 17; ++code) {
      if (!AppendBoxCell("<td class='der'>", code, Zero::kBlank)) return false;
    }
    page_.Append("<td>&nbsp;</td>\n<td class='der'>");
    if (!AppendBox(first + 17, Zero::kBlank)) return false;
    // The comment goes inside the last cell of annex 2, after its value.
    if (annex == 2) page_.Append("<!--Total impuesto sobre sidras-->");
    page_.Append(
        "</td>\n"
        "</tr>\n"
        "<tr><td class='fondo' width='100%' height='25%' colspan='21'>&nbsp;</td></tr>\n");
    if (in_footer) page_.Append("</tfoot>\n");
    if (!in_footer) page_.Append("</tbody>\n");
    page_.Append("</table>\n</div>\n");
    return true;
  }

  bool WriteAnnexRow(int annex, int row) {
    page_.Append("<tr><td width='3%'>");
    // The first cell holds the row's number counted from 1, not a value from the declaration.
    AppendNumber(page_, row);
    page_.Append("</td>\n");
    // Column 1, the class of beverage, is left-aligned. Columns 2 on are right-aligned. Rows use
    // Zero::kShown, so a "0" stays visible, unlike in the subtotals.
    if (!AppendBoxCell("<td class='izq' width='22%'>", AnnexCellBox(annex, row, 1), Zero::kShown)) return false;
    for (int column = 2; column <= kAnnexColumns; ++column) {
      if (!AppendBoxCell("<td class='der' width='15%'>", AnnexCellBox(annex, row, column), Zero::kShown)) {
        return false;
      }
    }
    page_.Append("</tr>\n");
    return true;
  }

  bool WriteSoftDrinks() {
    page_.Append(
        "<table border='1' cellpadding='2'>\n"
        "<tr><td width='100%' colspan='20'><b>GASEOSAS Y LAS OTRAS BEBIDAS A LAS QUE SE REFIERE EL DECRETO "
        "9-2002</b></td></tr>\n"
        "<tr>\n"
        "<td class='izq' width='40%' colspan='5'>Descripci\xF3n</td>\n"
        "<td width='20%' colspan='2'>Tarifa Q.</td>\n"
        "<td width='20%' colspan='2'>Litros afectos</td>\n"
        "<td width='20%' colspan='2'>Impuesto Q.</td>\n"
        "</tr>\n");
    // One cell opening is shared by the three value columns of every drink and by the subtotal.
    constexpr std::string_view kValueCell = "<td width='20%' colspan='2' class='der'>";
    for (const SoftDrink& drink : kSoftDrinks) {
      page_.Append("<tr>\n<td class='izq' width='40%' colspan='5'>");
      page_.Append(drink.label);
      page_.Append("</td>\n");
      // The three boxes of a drink fill the rate, litres and tax columns, in that order.
      for (int code = drink.rate_box; code < drink.rate_box + 3; ++code) {
        if (!AppendBoxCell(kValueCell, code, Zero::kBlank)) return false;
      }
      page_.Append("</tr>\n");
    }
    page_.Append(
        "<tr>\n"
        "<td class='izq' width='40%' colspan='5'>Sub-total 5</td>\n"
        "<td width='20%' colspan='2'>&nbsp;</td>\n");
    // Because of ||, a missing box 160096 returns at once, and box 160097 is not looked up.
    if (!AppendBoxCell(kValueCell, 160096, Zero::kBlank) || !AppendBoxCell(kValueCell, 160097, Zero::kBlank)) {
      return false;
    }
    page_.Append("</tr>\n</table>\n");
    return true;
  }

  bool WriteTaxDetermination() {
    page_.Append(
        "<table border='1' cellpadding='2'>\n"
        "<tr><td colspan='20'><b>DETERMINACI\xD3N DEL IMPUESTO A PAGAR</b></td></tr>\n");
    // Writes boxes 160098, 160099 and 160100 in order.
    for (const LabelledBox& row : kTaxDetermination) {
      page_.Append("<tr>\n<td class='izq' width='70%' colspan='5'>");
      page_.Append(row.label);
      page_.Append("</td>\n");
      if (!AppendBoxCell("<td width='30%' colspan='2' class='der'>", row.box, Zero::kBlank)) return false;
      page_.Append("</tr>\n");
    }
    page_.Append(kSpacerRow7);
    // The closing marker ends box 1, which WriteAnnexes opened.
    page_.Append("</table>\n<!-- FIN RECUADRO NO. 1 -->\n");
    return true;
  }

  // Opens a row and writes its label cell, without escaping, so callers may pass markup. The
  // caller adds the value cell and the "</tr>".
  void AppendLabelCell(std::string_view label) {
    page_.Append("<tr>\n<td class='izq' width='70%'>");
    page_.Append(label);
    page_.Append("</td>\n");
  }

  // The caller chooses the value cell's opening, so the rectified declaration number can be
  // left-aligned while amounts stay right-aligned.
  bool AppendLabelledBox(std::string_view label, int box, std::string_view value_cell) {
    AppendLabelCell(label);
    if (!AppendBoxCell(value_cell, box, Zero::kBlank)) return false;
    page_.Append("</tr>\n");
    return true;
  }

  bool WriteRectification() {
    constexpr std::string_view kValueCell = "<td width='30%' class='der'>";
    page_.Append(
        "<!-- RECUADRO NO. 2 -->\n"
        "<table cellpadding='1' border='2' width='100%'>\n"
        "<tr><td colspan='2'>RECTIFICACIONES (llenar exclusivamente en caso de ser esta una "
        "rectificaci\xF3n)</td></tr>\n");
    // Writes the rectified declaration number, the amount already paid, then the value to pay or
    // in favour, in that order. The first failure ends the page.
    if (!AppendLabelledBox("No. de declaraci\xF3n que se rectifica", 160101, "<td width='30%' class='izq'>") ||
        !AppendLabelledBox("(-) Valor ingresado (con la declaraci\xF3n que se rectifica)", 160102, kValueCell) ||
        !WriteValueToPay()) {
      return false;
    }
    page_.Append(kSpacerRow2);
    page_.Append("<tr><td colspan='2'>MULTA, INTERESES Y MORA</td></tr>\n");
    for (const LabelledBox& row : kPenalties) {
      if (!AppendLabelledBox(row.label, row.box, kValueCell)) return false;
    }
    if (!WriteBalance()) return false;
    page_.Append(kSpacerRow2);
    AppendLabelCell("<b><font size='2'>(=) TOTAL A PAGAR</font></b>");
    page_.Append("<td width='30%' class='der'><b><font size='4'>");
    // Box 160110 is required. Zero::kEmpty leaves a "0" total as an empty cell inside the bold and
    // font tags.
    const XmlElement* total = FindBox(list_, 160110);
    if (total == nullptr) return false;
    AppendValue(total->GetValue(), Zero::kEmpty);
    page_.Append("</font></b></td>\n</tr>\n");
    page_.Append(kSpacerRow2);
    return true;
  }

  // Tax to pay less the amount already paid, compared in single precision:
  // what is left to pay (box 160103) or the amount in the taxpayer's favour (box 160104).
  bool WriteValueToPay() {
    const XmlElement* tax = FindBox(list_, 160100);
    const XmlElement* paid = FindBox(list_, 160102);
    if (tax == nullptr || paid == nullptr) return false;
    const float difference = static_cast<float>(ReadLeadingNumber(tax->GetValue())) -
                             static_cast<float>(ReadLeadingNumber(paid->GetValue()));
    // With tax "200" and paid "200", the difference is 0, so the row is to pay and shows box
    // 160103. With tax "150" and paid "200", it is -50, so the row is in favour and shows box
    // 160104. Only the chosen box must exist.
    const bool to_pay = difference >= 0;
    AppendLabelCell(to_pay ? "<div id='lyr2'>(=) Valor a ingresar (impuesto a pagar menos valor ingresado)&nbsp;</div>"
                           : "<div id='lyr2'>(=) Valor a favor del contribuyente</div>");
    if (!AppendBoxCell("<td width='30%' class='der'>", to_pay ? 160103 : 160104, Zero::kBlank)) return false;
    page_.Append("</tr>\n");
    return true;
  }

  // The balance to pay (box 160108), unless there is one in the taxpayer's favour (box 160109).
  bool WriteBalance() {
    const XmlElement* to_pay = FindBox(list_, 160108);
    const XmlElement* in_favour = FindBox(list_, 160109);
    if (to_pay == nullptr || in_favour == nullptr) return false;
    // Only the exact text "0" in box 160109 selects the balance to pay. Both boxes must exist even
    // though only one is shown.
    const bool nothing_in_favour = std::string_view(in_favour->GetValue()) == "0";
    AppendLabelCell(
        nothing_in_favour
            ? "<div id='lyr3'>(=) Saldo a pagar (valor a ingresar m\xE1s multa, intereses y mora)&nbsp;</div>"
            : "<div id='lyr3'>(=) Saldo favor del contribuyente</div>");
    page_.Append("<td width='30%' class='der'>");
    // Zero::kShown, so a chosen balance of "0" is written as "0".
    AppendBold((nothing_in_favour ? to_pay : in_favour)->GetValue(), Zero::kShown);
    page_.Append("</td>\n</tr>\n");
    return true;
  }

  // The sworn statements as on the form, left-aligned, and the end of the page.
  bool WriteEnd() {
    // The section starts at the sworn-statements cell, not at its row, hence the "<tr>" written
    // here. If the cell is missing, only that "<tr>" is written.
    LineReader lines(BlankPageSection(kSwornStatementsCell, "</tr>"));
    std::string_view line;
    page_.Append("<tr>\n");
    while (lines.Next(line)) {
      // The blank page's right-aligned opening is swapped for the full-width left-aligned one, and
      // the rest of the line is kept.
      if (line.starts_with(kSwornStatementsCell)) {
        page_.Append(kSwornStatementsCellFullWidth);
        line.remove_prefix(kSwornStatementsCell.size());
      }
      AppendLine(line);
    }
    // Closes the rectification table opened in WriteRectification.
    page_.Append("</table>\n");
    page_.Append(kPageEnd);
    return true;
  }

  const CXmlElementList& list_;
  PageBuffer& page_;
};

}  // namespace

// Builds the whole consultation page into page. It returns false as soon as a required element or
// box is missing, leaving in page what was written up to then.
bool GeneraPaginaConsulta(const CXmlElementList& list, PageBuffer& page) {
  return ConsultationPage(list, page).Write();
}

}  // namespace vordex
